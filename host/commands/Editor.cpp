// tarnello-host editor: opens the plug-in's editor in a real top-level X window,
// through the GUI object the bundle registered, for a person to use or to take
// its picture.
//
//   tarnello-host editor [--png OUT.png] [--scale S] [--set NAME=VALUE]... [--state FILE]
//                        [--save-state FILE] [--bundle PATH]

#include "host/EditorWindow.h"
#include "host/commands/Commands.h"
#include "host/commands/NumberText.h"
#include "host/commands/RenderFiles.h"
#include "host/commands/RenderTarget.h"
#include "host/runtime/PluginGUI.h"
#include "host/runtime/RuntimeObjects.h"

#include "aax/acf/AAXViewTypes.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace tarnello::host;
using tarnello::render::argumentFile;
using tarnello::render::BadInput;
using tarnello::render::isSameFile;
using tarnello::render::PendingFile;

// Exit code 2 covers bad input: usage, option values, unreadable files and a missing display. Exit
// code 1 covers the plug-in or the window failing.
constexpr int exitBadInput = 2;
constexpr int exitFailure = 1;
// Bounds for --scale, checked in parseArguments; e.g. 0.5 and 5 are rejected, while 2 is accepted.
constexpr double smallestScale = 0.75, largestScale = 4.0;
constexpr double sampleRate = 48000.0;
// Every turn of either loop is followed by this sleep, so the editor gets its idle calls about a
// hundred times a second at most.
constexpr auto idlePeriod = std::chrono::milliseconds (10);
// A picture is taken once the editor has had this long to paint, and when two
// looks in a row agree; never later than the limit.
constexpr auto settleTime = std::chrono::milliseconds (300);
constexpr auto captureLimit = std::chrono::seconds (10);

// Printed on --help and appended to the error for an unknown option.
const char* const usage =
    "usage: tarnello-host editor [--png OUT.png] [--scale S] [--set NAME=VALUE]... [--state FILE]\n"
    "                            [--save-state FILE] [--bundle PATH]\n";

// Written only by requestStop and read by the loops; volatile sig_atomic_t makes the handler's
// writes visible to them. EditorWindow::open also gets the address of sStopRequested.
volatile std::sig_atomic_t sStopRequested = 0;
volatile std::sig_atomic_t sStopSignal = 0;

// The handler only stores flags. runEditor installs it for SIGINT and SIGTERM, and the loops and
// dieOfStopSignal act on the flags.
void requestStop (int signalNumber)
{
    sStopSignal = signalNumber;
    sStopRequested = 1;
}

// A run stopped before it had anything to close ends as the signal would have ended it.
[[noreturn]] void dieOfStopSignal()
{
    // Restores the default action and raises the signal again, so the parent sees a death by that
    // signal. If raise returns, the exit code follows the shell's 128 + signal rule, e.g. 130 for
    // SIGINT.
    std::signal (sStopSignal, SIG_DFL);
    std::raise (sStopSignal);
    std::_Exit (128 + sStopSignal);
}

// Options shared with the renderer, such as state, save-state, settings and bundle, come from
// InstanceOptions; parseArguments offers each option to take() first.
struct EditorOptions : tarnello::render::InstanceOptions
{
    juce::File png;
    bool hasPng = false;
    double scale = 1.0;
};

// readOptions hands each option to the lambda together with a callable that fetches the option's
// value. Any BadInput thrown here ends runEditor with exit code 2.
EditorOptions parseArguments (const juce::StringArray& args)
{
    EditorOptions o;
    tarnello::render::readOptions (args, [&o] (const juce::String& option, const auto& value) {
        if (o.take (option, value))
            return;
        if (option == "--png")
        {
            o.png = argumentFile (value());
            o.hasPng = true;
        }
        else if (option == "--scale")
        {
            const auto text = value();
            if (! parseNumber (text, o.scale) || o.scale < smallestScale || o.scale > largestScale)
                throw BadInput { "--scale takes a factor from 0.75 to 4, not \"" + text + "\"" };
        }
        else
        {
            throw BadInput { "unknown option \"" + option + "\"\n" + usage };
        }
    });

    // The same file under another name, through a link, is still the same file.
    if (o.hasPng && o.hasSaveState && isSameFile (o.png, o.saveState))
        throw BadInput { "--save-state must name a file of its own" };
    // The three pairwise checks run after all options are read, so the order of the options on the
    // command line does not matter.
    if (o.hasState && o.hasPng && isSameFile (o.png, o.state))
        throw BadInput { "--png would overwrite the state file " + o.state.getFullPathName() };
    if (o.hasState && o.hasSaveState && isSameFile (o.saveState, o.state))
        throw BadInput { "--save-state must name a file of its own" };
    // Each output file that was given is checked before anything is loaded or opened.
    for (const auto& [file, given, option] :
         { std::make_tuple (o.png, o.hasPng, "--png"), std::make_tuple (o.saveState, o.hasSaveState, "--save-state") })
        if (given)
            tarnello::render::checkOutputPath (file, option);
    return o;
}

bool samePicture (const Picture& a, const Picture& b)
{
    // Compares the sizes and the whole pixel vector, so a single changed pixel keeps the capture
    // loop going.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// The plug-in, its GUI object and the window, released in the reverse order.
class EditorSession
{
public:
    // Keeps only a reference, so the options must outlive the session; runEditor keeps both in one
    // scope.
    explicit EditorSession (const EditorOptions& o) : options (o) {}

    ~EditorSession()
    {
        // The GUI object is opened inside the window and made from the target's instance, so it
        // goes first and the window goes last.
        gui.reset();
        target.reset();
        window.reset();
    }

    int run()
    {
        std::string error;
        // The display first: without one nothing else is worth loading.
        window = EditorWindow::open ("Tarnello", 1, 1, error, &sStopRequested);
        // A null window while a stop is pending means the signal interrupted the opening, so the
        // process ends as that signal.
        if (window == nullptr && sStopRequested != 0)
            dieOfStopSignal();
        if (window == nullptr)
        {
            const auto message = juce::String (error)
                                 + "; the editor needs an X display (run it under xvfb-run without one)";
            // A connection still waiting inside Xlib: no exit handlers may run under it.
            if (EditorWindow::isConnectionUnderway())
            {
                // std::_Exit flushes no stdio buffers, so standard output is flushed by hand;
                // std::endl flushes the error line.
                std::cout.flush();
                std::cerr << "tarnello-host editor: " << message << std::endl;
                std::_Exit (exitBadInput);
            }
            // A missing display counts as bad input and gives exit code 2.
            throw BadInput { message };
        }

        // The state file is read before the bundle loads, so a missing or oversized file fails
        // early; readSmallFile refuses anything above largestStateFile.
        juce::MemoryBlock stateChunk;
        if (options.hasState)
            stateChunk = tarnello::render::readSmallFile (options.state, tarnello::render::largestStateFile,
                                                          "state file");

        // The plug-in made and set exactly as the renderer makes and sets it.
        target = createBundleRenderTarget (options.bundle, error);
        // Failures from here on are the plug-in's and give exit code 1, while problems with the
        // user's files or settings throw BadInput for exit code 2.
        if (target == nullptr)
            return fail (error);
        if (auto message = target->setLayout (2, 2); message.isNotEmpty())
            return fail (message.toStdString());
        if (auto message = target->prepare (sampleRate, 512, tarnello::host::kSessionTempo); message.isNotEmpty())
            return fail ("the plug-in could not be created: " + message.toStdString());
        // The state is loaded before the --set values, so each setting overrides what the state
        // holds.
        if (options.hasState)
            if (auto message = target->loadState (stateChunk); message.isNotEmpty())
                throw BadInput { options.state.getFullPathName() + ": " + message };
        for (const auto& [name, value] : options.settings)
            if (auto message = target->setParameter (name, value); message.isNotEmpty())
                throw BadInput { "--set " + name + "=" + value + ": " + message };

        gui = target->createGUI (error);
        if (gui == nullptr)
            return fail (error);
        int width = 0, height = 0;
        if (! gui->viewSize (width, height))
            return fail ("the GUI object reports no editor size");

        // The window takes the editor's own size before it is shown and the view is opened in it.
        // Scaling comes afterwards: e.g. 600 x 400 at --scale 1.5 gives 900 x 600.
        window->resize (width, height, false);
        if (! window->show())
            return fail ("the X server does not show the window");
        if (const ACFRESULT result = gui->open (AAX_eViewContainer_Type_XWindow,
                                                AAX::ViewPointerFromXWindow (window->windowId()));
            result != ACF_OK)
            return fail ("the GUI object refused the window: " + std::to_string (result));

        if (options.scale != 1.0)
            window->resize (static_cast<int> (std::lround (width * options.scale)),
                            static_cast<int> (std::lround (height * options.scale)), true);

        // Either path must end with 0 before the view is closed and the state saved; a failure
        // returns its code at once.
        const int result = options.hasPng ? takePicture() : runUntilClosed();
        if (result != 0)
            return result;

        // The view is closed before the state is read, and the state is saved only after a normal
        // end.
        gui->close();
        if (options.hasSaveState)
            saveState();
        return 0;
    }

private:
    int fail (const std::string& message)
    {
        std::cerr << "tarnello-host editor: " << message << std::endl;
        return exitFailure;
    }

    // One turn of the host's loop: the window's events, the plug-in's idle calls,
    // and the window following the size the plug-in asks for.
    bool turn()
    {
        // handleEvents answers false once the window is closed, and runUntilClosed uses that as
        // its stop condition.
        const bool open = window->handleEvents();
        gui->idle();
        if (auto* container = gui->container())
        {
            const auto size = container->viewSize();
            const int w = static_cast<int> (size.horz), h = static_cast<int> (size.vert);
            // The window follows the size the plug-in's container reports only when both sides are
            // positive and the size differs, so a zero size from the container is ignored.
            if (w > 0 && h > 0 && (w != window->width() || h != window->height()))
                window->resize (w, h, false);
        }
        return open;
    }

    int takePicture()
    {
        // Looks first once the child window is viewable and settleTime has passed, then compares
        // each capture with the one before. A mismatch keeps the new capture and runs five more
        // turns, about 50 ms, before the next look. Two equal captures in a row end the loop, e.g.
        // looks near 300 ms and 360 ms that agree. With no match before captureLimit, the run
        // fails.
        const auto started = std::chrono::steady_clock::now();
        Picture previous, current;
        std::string error;
        bool stable = false;
        while (std::chrono::steady_clock::now() - started < captureLimit)
        {
            turn();
            std::this_thread::sleep_for (idlePeriod);
            if (! window->childIsViewable() || std::chrono::steady_clock::now() - started < settleTime)
                continue;
            if (! window->capture (current, error))
                return fail (error);
            if (samePicture (previous, current))
            {
                stable = true;
                break;
            }
            // The capture is moved into previous and current is reset, so the next capture starts
            // from an empty picture.
            previous = std::move (current);
            current = {};
            for (int i = 0; i < 5; ++i)
            {
                turn();
                std::this_thread::sleep_for (idlePeriod);
            }
        }
        if (! stable)
            return fail ("the editor never showed in the window");

        // The PNG goes to the PendingFile's temporary file and is committed only after writePng
        // succeeds.
        PendingFile png (options.png);
        if (! writePng (png.getTemporary().getFullPathName().toStdString(), current, error))
            throw BadInput { "cannot write " + options.png.getFullPathName() };
        png.commit();
        std::cout << options.png.getFullPathName() << ": " << current.width << " x " << current.height << std::endl;
        return 0;
    }

    // Ends when the window is closed or when SIGINT or SIGTERM arrives; either way it returns 0,
    // so the state is still saved.
    int runUntilClosed()
    {
        while (sStopRequested == 0 && turn())
            std::this_thread::sleep_for (idlePeriod);
        return 0;
    }

    void saveState()
    {
        const auto chunk = target->saveState();
        // An empty chunk is refused rather than written as an empty state file.
        if (chunk.isEmpty())
            throw BadInput { "the plug-in gave no state to save" };
        PendingFile file (options.saveState);
        tarnello::render::writeData (file, chunk);
        file.commit();
    }

    const EditorOptions& options;
    std::unique_ptr<EditorWindow> window;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<PluginGUI> gui;
};
} // namespace

// The arguments are taken as UTF-8. A leading "editor" is dropped so that readOptions sees only
// options, and --help or -h anywhere prints the usage and exits with 0.
int runEditor (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 0; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));
    if (! args.isEmpty() && args[0] == "editor")
        args.remove (0);

    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usage;
        return 0;
    }

    // sa_flags stays zero, and the handler only sets the flags the loops poll.
    struct sigaction action
    {
    };
    action.sa_handler = requestStop;
    sigemptyset (&action.sa_mask);
    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);

    // Only BadInput is caught here and mapped to exit code 2; other exceptions leave runEditor.
    try
    {
        const auto options = parseArguments (args);
        EditorSession session (options);
        return session.run();
    }
    catch (const BadInput& e)
    {
        std::cerr << "tarnello-host editor: " << e.message << std::endl;
        return exitBadInput;
    }
}
