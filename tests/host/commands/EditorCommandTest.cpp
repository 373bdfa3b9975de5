// tarnello-host editor without a display: what it says and what it refuses.

#include "tests/host/commands/SilentDisplay.h"
#include "tests/support/HostRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace
{
using namespace tarnello::test;

TEST (EditorCommand, WithoutADisplayExitsTwoAndSaysSo)
{
    // Removing the picture first lets the check at the end of each pass show that the run wrote
    // nothing.
    const auto out = artifact ("no-display.png");
    std::filesystem::remove (out);
    // The first pass unsets DISPLAY and the second sets it to :987. Both must fail with exit 2 and
    // say "no display".
    for (const std::string environment : { "env -u DISPLAY", "env DISPLAY=:987" })
    {
        SCOPED_TRACE (environment);
        const auto run = runHost ("editor --png '" + out.string() + "' " + bundleOption, environment);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_NE (run.output.find ("no display"), std::string::npos) << run.output;
        EXPECT_FALSE (std::filesystem::exists (out));
    }
}

TEST (EditorCommand, RefusesBadOptionsBeforeOpeningAnything)
{
    // Every case must end with exit 2 and print its message. No bundle or display is involved.
    const struct
    {
        const char* arguments;
        const char* message;
    } cases[] = {
        { "editor --scale 0", "--scale takes a factor from 0.75 to 4" },
        { "editor --scale 4.5", "--scale takes a factor from 0.75 to 4" },
        { "editor --scale nan", "--scale takes a factor from 0.75 to 4" },
        { "editor --set Time", "--set takes NAME=VALUE" },
        { "editor --png", "--png needs a value" },
        { "editor --png /no/such/folder/x.png", "no folder /no/such/folder" },
        { "editor --wobble", "unknown option \"--wobble\"" },
        { "editor --png /dev/null", "--png /dev/null is a device" },
        { "editor --save-state /dev/null", "--save-state /dev/null is a device" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments);
        const auto run = runHost (c.arguments);
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_NE (run.output.find (c.message), std::string::npos) << run.output;
    }
}

TEST (EditorCommand, NeverWritesOverTheStateFileUnderAnotherName)
{
    const auto folder = artifact ("editor-links");
    std::filesystem::remove_all (folder);
    std::filesystem::create_directories (folder);
    const auto state = folder / "saved.state";
    const auto link = folder / "picture.png";
    {
        // "<state/>" is 8 bytes, which the size check after each pass expects to find unchanged.
        std::FILE* f = std::fopen (state.c_str(), "w");
        ASSERT_NE (f, nullptr);
        std::fputs ("<state/>", f);
        std::fclose (f);
    }
    // The link points at the state file. Giving it to --png or --save-state names the state file
    // under another name, which must be refused.
    std::filesystem::create_symlink (state, link);

    for (const std::string option : { "--png", "--save-state" })
    {
        SCOPED_TRACE (option);
        const auto run = runHost ("editor --state '" + state.string() + "' " + option + " '" + link.string() + "'");
        EXPECT_EQ (run.exitCode, 2) << run.output;
        // Either refusal message passes. The state must keep its 8 bytes and the link must still
        // be a link.
        EXPECT_TRUE (run.output.find ("would overwrite the state file") != std::string::npos
                     || run.output.find ("must name a file of its own") != std::string::npos)
            << run.output;
        EXPECT_EQ (std::filesystem::file_size (state), 8u);
        EXPECT_TRUE (std::filesystem::is_symlink (link));
    }
}

TEST (EditorCommand, ADisplayThatNeverAnswersEndsTheRunWithinItsTimeLimit)
{
    const SilentDisplay display;
    // The test goes on only if the silent display could be opened.
    ASSERT_TRUE (display.isOpen());
    const auto out = artifact ("silent-display.png");
    std::filesystem::remove (out);

    // Given far longer than the limit: a run that hangs is stopped there and fails.
    const auto run = runHost ("editor --png '" + out.string() + "' " + bundleOption, "env DISPLAY=" + display.name(),
                              30.0);
    // Exit 2 with "does not answer" means the editor gave up on its own. A run killed at the 30
    // second limit would report -2 instead.
    EXPECT_EQ (run.exitCode, 2) << run.output;
    EXPECT_NE (run.output.find ("does not answer"), std::string::npos) << run.output;
    // At least one connection taken shows that the editor did reach the display before giving up.
    EXPECT_GE (display.connectionsTaken(), 1);
    EXPECT_FALSE (std::filesystem::exists (out));

    // The commands that need no display never wait for it.
    for (const std::string& command :
         { "describe " + bundleOption,
           "render --out '" + artifact ("silent-display.wav").string() + "' " + bundleOption })
    {
        SCOPED_TRACE (command);
        // describe and render get the same DISPLAY and the same 30 seconds. Both must still end
        // with exit 0.
        const auto other = runHost (command, "env DISPLAY=" + display.name(), 30.0);
        EXPECT_EQ (other.exitCode, 0) << other.output;
    }
}

TEST (EditorCommand, TermEndsARunStillConnectingToTheDisplay)
{
    const SilentDisplay display;
    ASSERT_TRUE (display.isOpen());
    // The host is started from an argument list through /usr/bin/env rather than through runHost's
    // shell line. That keeps a handle the test can signal while the run goes on.
    Program host ({ "/usr/bin/env", "DISPLAY=" + display.name(), TARNELLO_HOST_PROGRAM, "editor", "--bundle",
                    TARNELLO_PRODUCT_BUNDLE },
                  privateHome() / "host-runs");
    ASSERT_TRUE (host.running());

    // The loop checks every 10 ms, for at most 20 seconds, until the display has taken a
    // connection. The signal is sent only once the editor is known to be connecting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (display.connectionsTaken() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    ASSERT_GE (display.connectionsTaken(), 1) << "the editor never connected";

    host.signal (SIGTERM);
    // Not the time limit's end (status 2), nor a hang (-2): the signal's.
    const auto result = host.finish (20.0);
    // The status is 128 plus the signal number, for example 143 where SIGTERM is 15.
    EXPECT_EQ (result.status, 128 + SIGTERM) << result.out << result.err;
}

} // namespace
