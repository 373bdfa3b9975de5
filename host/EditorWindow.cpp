/*
 * Opens a top-level X11 window on the host's own display connection, keeps it and the plug-in
 * views inside it sized, and reads its pixels back into a Picture that writePng saves as a PNG.
 * open connects on a detached thread under a time limit, installs a process-wide handler that
 * counts X errors, interns the window-manager atoms and then creates the window. Native holds the
 * display and window and remembers the sizes the host asked for, so that handleEvents can tell the
 * user's resizes apart and make the views follow. The error counters and the count of connection
 * attempts are shared by every window in the process.
 */
#include "host/EditorWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <png.h>

#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace tarnello::host
{
namespace
{
// Written by the error handler for every connection in the process, so they are atomics that any
// thread may read.
std::atomic<int> sErrors { 0 };
std::atomic<int> sLastError { 0 };

// Xlib's own handler ends the process on any protocol error, the plug-in's
// connection included; a host stays up and lets the call fail instead.
int countError (Display*, XErrorEvent* event)
{
    sErrors.fetch_add (1);
    // Packs three byte-sized codes into one int, which lastError unpacks: error 3 in request 4.0
    // is stored as 0x030400.
    sLastError.store ((event->error_code << 16) | (event->request_code << 8) | event->minor_code);
    return 0;
}

// The window-manager atoms exist only once some client has made them. Without
// a window manager (a bare X server) a toolkit that merely looks them up gets
// none and its property calls fail; the host makes them, as a window manager would.
const char* const kWindowManagerAtoms[] = {
    "WM_PROTOCOLS",
    "WM_TAKE_FOCUS",
    "WM_DELETE_WINDOW",
    "WM_STATE",
    "WM_CHANGE_STATE",
    "_NET_WM_PING",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_ALLOWED_ACTIONS",
    "_NET_FRAME_EXTENTS",
    "_NET_WORKAREA",
    "_MOTIF_WM_HINTS",
};

// Counts the zero bits below a colour mask's lowest set bit; for example, 0xF800 gives 11. A zero
// mask gives 0.
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a channel of any bit width to 0..255, rounding to the nearest value. With mask 0xF800 the
// maximum is 31, so a value of 31 gives 255 and a value of 16 gives (4080 + 15) / 31 = 132.
uint32_t channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> shiftOf (mask);
    const unsigned long maximum = mask >> shiftOf (mask);
    return static_cast<uint32_t> ((value * 255 + maximum / 2) / maximum);
}

// Connection attempts whose thread is still inside Xlib.
std::atomic<int> sConnectionsUnderway { 0 };

// One connection attempt, shared by the thread that makes it and the caller, which
// may stop waiting for it.
struct Connection
{
    std::mutex lock;
    Display* display = nullptr;
    bool done = false;
    bool abandoned = false;
};

// A server that accepts the connection and never answers holds XOpenDisplay for ever,
// and Xlib offers no time limit: the attempt runs on a thread of its own, which is
// left to the process's end when it does not come back in time or a stop is asked.
Display* connect (const volatile std::sig_atomic_t* stopRequested, bool& answered)
{
    // Shared so that the record outlives whichever side leaves first: a caller that gave up, or a
    // thread that never returns.
    auto connection = std::make_shared<Connection>();
    sConnectionsUnderway.fetch_add (1);
    std::thread ([connection] {
        Display* display = XOpenDisplay (nullptr);
        {
            const std::lock_guard<std::mutex> hold (connection->lock);
            connection->display = display;
            connection->done = true;
            // The lock decides who owns the display. If the caller had already abandoned the
            // attempt, nobody will take the display, so the thread closes it itself.
            if (connection->abandoned && display != nullptr)
                XCloseDisplay (display);
        }
        sConnectionsUnderway.fetch_sub (1);
    }).detach();

    const auto deadline = std::chrono::steady_clock::now()
                          + std::chrono::seconds (EditorWindow::connectTimeLimitSeconds);
    for (;;)
    {
        {
            const std::lock_guard<std::mutex> hold (connection->lock);
            if (connection->done)
                return connection->display;
            // Stop and deadline are checked every 10 ms under the same lock that the thread uses
            // to publish its result, so a display is either returned or closed, never both.
            const bool stopped = stopRequested != nullptr && *stopRequested != 0;
            if (stopped || std::chrono::steady_clock::now() >= deadline)
            {
                connection->abandoned = true;
                answered = false;
                return nullptr;
            }
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}
} // namespace

struct EditorWindow::Native
{
    Display* display = nullptr;
    Window window = 0;
    Atom deleteWindow = 0;

    // Sizes this window asked for, which come back later as configure events;
    // any other size is the user's.
    std::deque<std::pair<int, int>> requestedSizes;
    // Set by userSize and consumed by handleEvents after the queue is drained, so a burst of
    // configure events leads to a single resize, to the last size seen.
    bool pendingUserResize = false;
    int userWidth = 0, userHeight = 0;

    void requested (int width, int height)
    {
        requestedSizes.emplace_back (width, height);
        // Only the 16 most recent requests are kept, so the list cannot grow without bound while
        // configure events lag behind.
        if (requestedSizes.size() > 16)
            requestedSizes.pop_front();
    }

    // A size that matches any remembered request is taken as the echo of the host's own resize and
    // ignored.
    void userSize (int width, int height)
    {
        for (const auto& size : requestedSizes)
            if (size.first == width && size.second == height)
                return;
        pendingUserResize = true;
        userWidth = width;
        userHeight = height;
    }

    // The window is destroyed before the connection closes, and XSync makes the server handle that
    // first.
    ~Native()
    {
        if (display == nullptr)
            return;
        if (window != 0)
            XDestroyWindow (display, window);
        XSync (display, False);
        XCloseDisplay (display);
    }
};

EditorWindow::EditorWindow (std::unique_ptr<Native> native, int width, int height)
    : mNative (std::move (native)), mWidth (width), mHeight (height)
{
}

EditorWindow::~EditorWindow() = default;

std::unique_ptr<EditorWindow> EditorWindow::open (const std::string& title, int width, int height, std::string& error,
                                                  const volatile std::sig_atomic_t* stopRequested)
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
    {
        error = "no display: DISPLAY is not set";
        return nullptr;
    }

    // Before any other Xlib call in the process, so that every connection may be used from any thread.
    static const bool threadsReady = XInitThreads() != 0;
    (void) threadsReady;

    auto native = std::make_unique<Native>();
    // Stays true when XOpenDisplay itself returned null. connect sets it to false only on a stop
    // or a timeout.
    bool answered = true;
    native->display = connect (stopRequested, answered);
    if (native->display == nullptr)
    {
        // The stop is checked first because a stop also leaves `answered` false.
        if (stopRequested != nullptr && *stopRequested != 0)
            error = std::string ("stopped while connecting to the display \"") + name + "\"";
        else if (! answered)
            error = std::string ("no display: \"") + name + "\" does not answer (waited "
                    + std::to_string (connectTimeLimitSeconds) + " s)";
        else
            error = std::string ("no display: cannot open \"") + name + "\"";
        return nullptr;
    }
    // Installed only once a connection exists. The handler is process-wide, so it also counts
    // errors on the plug-in's own connections.
    XSetErrorHandler (countError);

    Display* display = native->display;
    // With False, XInternAtom creates each atom if it is absent; the returned values are not
    // needed.
    for (const char* atom : kWindowManagerAtoms)
        XInternAtom (display, atom, False);

    const int screen = DefaultScreen (display);
    native->window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, static_cast<unsigned> (width),
                                          static_cast<unsigned> (height), 0, BlackPixel (display, screen),
                                          BlackPixel (display, screen));
    // StructureNotify delivers the ConfigureNotify and DestroyNotify events that handleEvents
    // reads.
    XSelectInput (display, native->window, StructureNotifyMask | ExposureMask);
    // The first size is recorded so that its configure event is not taken as the user's resize.
    native->requested (width, height);

    XStoreName (display, native->window, title.c_str());
    XChangeProperty (display, native->window, XInternAtom (display, "_NET_WM_NAME", False),
                     XInternAtom (display, "UTF8_STRING", False), 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (title.c_str()), static_cast<int> (title.size()));
    XClassHint classHint;
    // XClassHint holds non-const char pointers, so the names live in strings whose buffers outlast
    // the call.
    std::string resName = "tarnello-host", resClass = "Tarnello";
    classHint.res_name = resName.data();
    classHint.res_class = resClass.data();
    XSetClassHint (display, native->window, &classHint);

    native->deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    // With WM_DELETE_WINDOW registered, a window manager asks to close by sending a client
    // message, which handleEvents turns into closed.
    XSetWMProtocols (display, native->window, &native->deleteWindow, 1);
    // Sends every request and lets any resulting errors reach the handler before open returns.
    XSync (display, False);

    return std::unique_ptr<EditorWindow> (new EditorWindow (std::move (native), width, height));
}

bool EditorWindow::isConnectionUnderway() noexcept
{
    return sConnectionsUnderway.load() > 0;
}

unsigned long EditorWindow::windowId() const noexcept
{
    return mNative->window;
}

int EditorWindow::errorCount() noexcept
{
    return sErrors.load();
}

std::string EditorWindow::lastError()
{
    const int last = sLastError.load();
    return last == 0 ? std::string()
                     : "X error " + std::to_string (last >> 16) + " in request " + std::to_string ((last >> 8) & 0xFF)
                           + "." + std::to_string (last & 0xFF);
}

bool EditorWindow::show()
{
    Display* display = mNative->display;
    XMapRaised (display, mNative->window);
    XFlush (display);

    // Waits at most five seconds, handling events meanwhile so that configure events are consumed
    // while the window is mapped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes (display, mNative->window, &attributes) != 0 && attributes.map_state == IsViewable)
            return true;
        handleEvents();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return false;
}

void EditorWindow::resize (int width, int height, bool resizeView)
{
    // A size below one pixel is ignored, so mWidth and mHeight stay at least 1.
    if (width < 1 || height < 1)
        return;
    Display* display = mNative->display;
    mWidth = width;
    mHeight = height;
    // Recorded before the request so that the configure event it causes is recognised as the
    // host's own.
    mNative->requested (width, height);
    XResizeWindow (display, mNative->window, static_cast<unsigned> (width), static_cast<unsigned> (height));

    if (resizeView)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // Every child window, each being a plug-in view, is given the full size of the window.
        if (XQueryTree (display, mNative->window, &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
                XResizeWindow (display, children[i], static_cast<unsigned> (width), static_cast<unsigned> (height));
            if (children != nullptr)
                XFree (children);
        }
    }
    XFlush (display);
}

bool EditorWindow::handleEvents()
{
    Display* display = mNative->display;
    // Drains the whole queue without blocking; XPending returns 0 once it is empty.
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
        const bool closed = (event.type == ClientMessage
                             && static_cast<Atom> (event.xclient.data.l[0]) == mNative->deleteWindow)
                            || (event.type == DestroyNotify && event.xdestroywindow.window == mNative->window);
        if (closed)
            mClosed = true;
        else if (event.type == ConfigureNotify && event.xconfigure.window == mNative->window)
            mNative->userSize (event.xconfigure.width, event.xconfigure.height);
    }
    // The user (or a window manager) resized the window: the view follows.
    if (mNative->pendingUserResize)
    {
        mNative->pendingUserResize = false;
        // Skipped when the user's size already equals the current one, so a size the window
        // already has causes no new request.
        if (mNative->userWidth != mWidth || mNative->userHeight != mHeight)
            resize (mNative->userWidth, mNative->userHeight, true);
    }
    // Once mClosed is set it stays set, so every later call also returns false.
    return ! mClosed;
}

int EditorWindow::numChildWindows() const
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // When the query fails, the count reads as 0. The child list is freed at once because only its
    // length is used.
    if (XQueryTree (mNative->display, mNative->window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree (children);
    return static_cast<int> (count);
}

bool EditorWindow::childIsViewable() const
{
    Display* display = mNative->display;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, mNative->window, &root, &parent, &children, &count) == 0)
        return false;
    bool viewable = false;
    // True when at least one child is mapped and viewable; the query does not stop at the first
    // one found.
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            viewable = true;
    }
    if (children != nullptr)
        XFree (children);
    return viewable;
}

bool EditorWindow::movePointer (int x, int y)
{
    Display* display = mNative->display;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // The test extension is checked on every call; without it nothing is sent and the call returns
    // false.
    if (! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
        return false;
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Window coordinates are turned into root coordinates, because the fake motion event is given
    // in screen terms.
    XTranslateCoordinates (display, mNative->window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (display, DefaultScreen (display), rootX, rootY, CurrentTime);
    XFlush (display);
    return true;
}

bool EditorWindow::setButton (bool down)
{
    Display* display = mNative->display;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
        return false;
    // Button 1, sent at CurrentTime; it goes to whichever window is under the pointer.
    XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
    XFlush (display);
    return true;
}

bool EditorWindow::capture (Picture& picture, std::string& error) const
{
    Display* display = mNative->display;
    // Lets pending drawing requests reach the server before its pixels are read.
    XSync (display, False);

    XWindowAttributes attributes;
    if (XGetWindowAttributes (display, mNative->window, &attributes) == 0 || attributes.map_state != IsViewable)
    {
        error = "the window is not shown";
        return false;
    }
    // The server keeps no pixels for what lies off its screen.
    const int screenWidth = WidthOfScreen (attributes.screen), screenHeight = HeightOfScreen (attributes.screen);
    // Any part of the window beyond the screen edge fails the capture instead of returning
    // undefined pixels.
    if (attributes.x < 0 || attributes.y < 0 || attributes.x + attributes.width > screenWidth
        || attributes.y + attributes.height > screenHeight)
    {
        error = "the window (" + std::to_string (attributes.width) + " x " + std::to_string (attributes.height)
                + ") does not fit on the screen (" + std::to_string (screenWidth) + " x "
                + std::to_string (screenHeight) + ")";
        return false;
    }

    XImage* image = XGetImage (display, mNative->window, 0, 0, static_cast<unsigned> (attributes.width),
                               static_cast<unsigned> (attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
    {
        error = "the X server gave no pixels for the window";
        return false;
    }

    picture.width = attributes.width;
    picture.height = attributes.height;
    // Each X pixel is split through the image's own colour masks and rescaled to 8 bits, with
    // alpha forced to 0xFF.
    picture.pixels.resize (static_cast<size_t> (picture.width) * static_cast<size_t> (picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned long pixel = XGetPixel (image, x, y);
            picture.pixels[static_cast<size_t> (y) * static_cast<size_t> (picture.width) + static_cast<size_t> (x)] =
                0xFF000000u | (channel (pixel, image->red_mask) << 16) | (channel (pixel, image->green_mask) << 8)
                | channel (pixel, image->blue_mask);
        }
    XDestroyImage (image);
    return true;
}

//==============================================================================
namespace
{
// Owns the file and the libpng structures, so every return path, including the one through setjmp,
// frees them and closes the file.
struct PngWriteState
{
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~PngWriteState()
    {
        if (png != nullptr)
            png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
        if (file != nullptr)
            std::fclose (file);
    }
};
} // namespace

bool writePng (const std::string& path, const Picture& picture, std::string& error)
{
    // Rejects an empty picture and one whose pixel count does not equal width × height, before any
    // file is created.
    if (picture.width < 1 || picture.height < 1
        || picture.pixels.size() != static_cast<size_t> (picture.width) * static_cast<size_t> (picture.height))
    {
        error = "no picture to write";
        return false;
    }

    // Packs the picture into rows of width × 3 bytes, R, G and B taken from bits 16, 8 and 0, with
    // alpha dropped.
    std::vector<png_byte> rows (static_cast<size_t> (picture.width) * 3u * static_cast<size_t> (picture.height));
    for (size_t i = 0; i < picture.pixels.size(); ++i)
    {
        rows[i * 3 + 0] = static_cast<png_byte> (picture.pixels[i] >> 16);
        rows[i * 3 + 1] = static_cast<png_byte> (picture.pixels[i] >> 8);
        rows[i * 3 + 2] = static_cast<png_byte> (picture.pixels[i]);
    }
    // Each row pointer points into `rows`, which must stay alive and unchanged until
    // png_write_image returns.
    std::vector<png_bytep> rowPointers (static_cast<size_t> (picture.height));
    for (size_t y = 0; y < rowPointers.size(); ++y)
        rowPointers[y] = rows.data() + y * static_cast<size_t> (picture.width) * 3u;

    PngWriteState state;
    state.file = std::fopen (path.c_str(), "wb");
    if (state.file == nullptr)
    {
        error = "cannot write " + path;
        return false;
    }
    state.png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    state.info = state.png != nullptr ? png_create_info_struct (state.png) : nullptr;
    if (state.png == nullptr || state.info == nullptr)
    {
        error = "cannot write " + path;
        return false;
    }
    // libpng reports a write error by jumping back here with a nonzero value. The state's
    // destructor then cleans up on return.
    if (setjmp (png_jmpbuf (state.png)))
    {
        error = "cannot write " + path;
        return false;
    }
    png_init_io (state.png, state.file);
    png_set_IHDR (state.png, state.info, static_cast<png_uint_32> (picture.width),
                  static_cast<png_uint_32> (picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (state.png, state.info);
    png_write_image (state.png, rowPointers.data());
    png_write_end (state.png, nullptr);

    // Flushing catches buffered write errors here. The close in the destructor does not report
    // failure.
    if (std::fflush (state.file) != 0)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
} // namespace tarnello::host
