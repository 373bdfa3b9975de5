// The product's GUI object through the loaded bundle in real X windows: opening
// and closing many times, two windows at once, closing while audio plays, and
// nothing left behind when the bundle goes.

#include "tests/aax/bundle/BundleEditorSupport.h"

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using namespace tarnello::test;

// The largest resident size the process has had so far (VmHWM).
long peakResidentKilobytes()
{
    // Reads the kernel's status file for this process and returns the VmHWM value in kilobytes, or
    // 0 when the file cannot be read or has no such line. rfind with position 0 tests the prefix,
    // substr (6) drops "VmHWM:", and stol skips the leading blanks and stops at " kB", so "VmHWM:
    // 81234 kB" gives 81234.
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmHWM:", 0) == 0)
            return std::stol (line.substr (6));
    return 0;
}

// Each of the twelve rounds makes a new GUI object and a new host window on the same instance, and
// drops both when the round ends. The X error count taken before the loop must be the same after
// it, so an X error raised in any round fails the test.
TEST_F (BundleEditor, OpensInARealWindowAndClosesAnyNumberOfTimes)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no X display";
    auto* instance = newInstance();
    ASSERT_NE (instance, nullptr);
    const int errorsBefore = EditorWindow::errorCount();

    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE (round);
        auto view = openView (*instance);
        auto& gui = view.gui;
        auto& window = view.window;
        ASSERT_NE (window, nullptr);
        // Waits rather than checks once, because the editor's child window becomes viewable only
        // after the X server has passed the map events round.
        EXPECT_TRUE (idleUntil (*gui, window.get(), [&] { return window->childIsViewable(); }));
        // Exactly one child under the host's window, which is the editor's own window.
        EXPECT_EQ (window->numChildWindows(), 1);
        ASSERT_NE (gui->container(), nullptr);
        // The width the GUI reported before the window was made, and used for the host window,
        // must be the width the container ends up holding.
        EXPECT_EQ (gui->container()->viewSize().horz, static_cast<float> (view.width))
            << "the plug-in told the host its size";

        // Closes while the host window is still alive; the window and the GUI object are destroyed
        // only when the round's scope ends, so the child has to go through close alone.
        EXPECT_EQ (gui->close(), ACF_OK);
        EXPECT_TRUE (idleUntil (*gui, window.get(), [&] { return window->numChildWindows() == 0; }))
            << "the editor's window outlived the view";
    }
    EXPECT_EQ (EditorWindow::errorCount(), errorsBefore) << EditorWindow::lastError();
}

TEST_F (BundleEditor, AHostResizePastTheLimitsIsTakenBackToThem)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no X display";
    auto* instance = newInstance();
    ASSERT_NE (instance, nullptr);
    auto view = openView (*instance);
    auto& gui = view.gui;
    auto& window = view.window;
    const int width = view.width, height = view.height;
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (idleUntil (*gui, window.get(), [&] { return window->childIsViewable(); }));

    // The host makes its window, and the view in it, 12000 x 12000: the editor keeps
    // to four times its size and tells the host so, without ever painting the rest.
    const auto peakBefore = peakResidentKilobytes();
    window->resize (12000, 12000, true);
    // Reads the container afresh on each poll and counts a null container as not grown.
    const auto grown = [&] {
        const auto* container = gui->container();
        return container != nullptr && container->viewSize().horz > (float) width;
    };
    EXPECT_TRUE (idleUntil (*gui, window.get(), grown)) << "the editor never took the host's new size";
    // What else the new size sets off runs too before the peak is read.
    idle (*gui, window.get(), std::chrono::milliseconds (300));
    // 256 * 1024 kB is 256 MiB. At four bytes a pixel, 12000 x 12000 is 144 million pixels or
    // 576,000,000 bytes, so a peak rise below the limit shows that the full surface was never
    // allocated.
    EXPECT_LT (peakResidentKilobytes() - peakBefore, 256 * 1024)
        << "12000 x 12000 pixels are more than half a gigabyte";
    ASSERT_NE (gui->container(), nullptr);
    const auto size = gui->container()->viewSize();
    EXPECT_LE (size.horz, 4.0f * (float) width);
    EXPECT_LE (size.vert, 4.0f * (float) height);
    // Together with the two bounds above, the width must land between three and four times the
    // start: a 600-pixel editor ends between 1800 and 2400 wide.
    EXPECT_GE (size.horz, 3.0f * (float) width) << "the editor grew as far as its limits let it";
    int reportedWidth = 0, reportedHeight = 0;
    ASSERT_TRUE (gui->viewSize (reportedWidth, reportedHeight));
    // After the clamp, the size the host is told must equal the container's size exactly.
    EXPECT_EQ ((float) reportedWidth, size.horz);
    EXPECT_EQ ((float) reportedHeight, size.vert);
    EXPECT_EQ (gui->close(), ACF_OK);
}

// Two GUI objects of one instance, each opened into its own host window at the size the first one
// reports.
TEST_F (BundleEditor, TwoWindowsOnOneInstanceAtOnce)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no X display";
    auto* instance = newInstance();
    ASSERT_NE (instance, nullptr);

    auto first = newGUI (*instance);
    auto second = newGUI (*instance);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE (first->viewSize (width, height));
    auto window1 = newWindow (width, height);
    auto window2 = newWindow (width, height);
    ASSERT_EQ (openIn (*first, *window1), ACF_OK);
    ASSERT_EQ (openIn (*second, *window2), ACF_OK);
    EXPECT_TRUE (idleUntil (*first, window1.get(), [&] { return window1->childIsViewable(); }));
    EXPECT_TRUE (idleUntil (*second, window2.get(), [&] { return window2->childIsViewable(); }));
    EXPECT_EQ (window1->numChildWindows(), 1);
    EXPECT_EQ (window2->numChildWindows(), 1);

    // Closing the first leaves the second working.
    first.reset();
    // Only the second GUI is idled while the first's child is waited out, so the second keeps
    // running its idle loop while the first tears down.
    EXPECT_TRUE (idleUntil (*second, window2.get(), [&] { return window1->numChildWindows() == 0; }));
    EXPECT_TRUE (window2->childIsViewable());
}

// The audio thread calls processBlock on the instance without pause while five views are opened
// and destroyed on this thread.
TEST_F (BundleEditor, ClosesWhileAudioPlaysOnAnotherThread)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no X display";
    auto* instance = newInstance();
    ASSERT_NE (instance, nullptr);

    std::atomic<bool> playing { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        std::vector<float> left (256, 0.1f), right (256, -0.1f);
        std::vector<float> outLeft (256), outRight (256);
        const float* inputs[] = { left.data(), right.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        while (playing.load())
        {
            // fetch_add returns the old count, so block n starts at sample 256 n and the first
            // starts at 0.
            instance->processBlock (inputs, outputs, 256, 256 * static_cast<int64_t> (blocks.fetch_add (1)));
        }
    });

    for (int round = 0; round < 5; ++round)
    {
        auto view = openView (*instance);
        auto& gui = view.gui;
        auto& window = view.window;
        ASSERT_NE (window, nullptr);
        idle (*gui, window.get(), std::chrono::milliseconds (40));
        gui.reset(); // closes, uninitialises and releases while the audio thread runs
    }
    // Stops the loop and joins before the test returns, since the thread captures the instance,
    // the flag and the counter by reference.
    playing = false;
    audio.join();
    // Shows that processing ran while the rounds did.
    EXPECT_GT (blocks.load(), 0);
}
} // namespace
