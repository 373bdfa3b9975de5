// Files read from our folders: only regular files of bounded size, never a FIFO, a
// device or a link to one, and never more than the file held when it was opened. A
// read that blocks is caught by a watchdog, which frees it by opening the FIFO's
// other end, so that a fault fails the test instead of hanging the suite.

#include "framework/RegularFile.h"
#include "framework/PlainXml.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class Folder
{
public:
    Folder() { root.createDirectory(); }
    ~Folder() { root.deleteRecursively(); }

    juce::File file (const juce::String& name, const std::string& content) const
    {
        auto f = root.getChildFile (name);
        // JUCE deletes a file it is to fill with nothing.
        EXPECT_TRUE (content.empty() ? f.create().wasOk() : f.replaceWithData (content.data(), content.size()));
        return f;
    }

    juce::File fifo (const juce::String& name) const
    {
        auto f = root.getChildFile (name);
        EXPECT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0);
        return f;
    }

    juce::File link (const juce::String& name, const juce::String& target) const
    {
        auto f = root.getChildFile (name);
        EXPECT_EQ (::symlink (target.toRawUTF8(), f.getFullPathName().toRawUTF8()), 0);
        return f;
    }

    juce::File child (const juce::String& name) const { return root.getChildFile (name); }

private:
    // Inside this process's own HOME: ctest runs these tests in processes side by side,
    // and a shared temporary folder would be deleted under one by another.
    juce::File root { juce::File (tarnello::test::privateHome().string()).getNonexistentChildFile ("regular-file", "") };
};

// Runs `read` on another thread; when it is still blocked after a while, opens the
// writing end of `fifo` (which frees a reader blocked in open) and reports the hang.
template <typename Read>
auto readWithWatchdog (const juce::File& fifo, Read read) -> decltype (read())
{
    auto pending = std::async (std::launch::async, read);
    if (pending.wait_for (std::chrono::seconds (10)) == std::future_status::timeout)
    {
        ADD_FAILURE() << "reading " << fifo.getFullPathName() << " blocked";
        const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close (fd);
    }
    return pending.get();
}
} // namespace

TEST (RegularFile, ReadsARegularFileOrALinkToOneUpToItsLimit)
{
    const Folder folder;
    const auto file = folder.file ("a.presets", "<Group name=\"A\"/>");
    const auto link = folder.link ("b.presets", file.getFullPathName());

    for (const auto& f : { file, link })
    {
        const auto bytes = RegularFile::read (f, 17);
        ASSERT_TRUE (bytes.has_value()) << f.getFullPathName();
        EXPECT_EQ (bytes->toString(), "<Group name=\"A\"/>");
        EXPECT_TRUE (RegularFile::isRegular (f));
    }
    const auto empty = RegularFile::read (folder.file ("empty", ""), 0);
    ASSERT_TRUE (empty.has_value());
    EXPECT_EQ (empty->getSize(), 0u);
}

TEST (RegularFile, AnythingElseIsLikeAMissingFile)
{
    const Folder folder;
    struct Case
    {
        const char* what;
        juce::File file;
        bool regular;
    };
    const Case cases[] = {
        { "a missing file", folder.child ("missing"), false },
        { "a file one byte over the limit", folder.file ("large", std::string (1025, 'x')), true },
        { "a folder", folder.child (""), false },
        { "a FIFO", folder.fifo ("fifo"), false },
        { "a link to a FIFO", folder.link ("fifo-link", folder.child ("fifo").getFullPathName()), false },
        { "a link to /dev/zero", folder.link ("zero", "/dev/zero"), false },
        { "a link to /dev/urandom", folder.link ("random", "/dev/urandom"), false },
        { "a dangling link", folder.link ("dangling", folder.child ("nowhere").getFullPathName()), false },
        { "a link to itself", folder.link ("loop", folder.child ("loop").getFullPathName()), false },
        { "/dev/null", juce::File ("/dev/null"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bytes = readWithWatchdog (c.file, [&] { return RegularFile::read (c.file, 1024); });
        EXPECT_FALSE (bytes.has_value());
        EXPECT_EQ (readWithWatchdog (c.file, [&] { return RegularFile::open (c.file, 1024); }), nullptr);
        EXPECT_EQ (RegularFile::isRegular (c.file), c.regular);
    }
}

TEST (RegularFile, AStreamEndsWhereTheFileEndedWhenItWasOpened)
{
    const Folder folder;
    const auto file = folder.file ("growing", "12345");
    const auto in = RegularFile::open (file, 100);
    ASSERT_NE (in, nullptr);
    EXPECT_EQ (in->getTotalLength(), 5);

    // Written after the check: it is not read, however far the file grows.
    ASSERT_TRUE (file.appendText (std::string (200, 'x')));
    char buffer[300] {};
    EXPECT_EQ (in->read (buffer, (int) sizeof (buffer)), 5);
    EXPECT_EQ (std::string (buffer), "12345");
    EXPECT_TRUE (in->isExhausted());
    EXPECT_EQ (in->read (buffer, 10), 0);

    ASSERT_TRUE (in->setPosition (2));
    EXPECT_EQ (in->readString(), "345");
}

TEST (RegularFile, TheXmlGateReadsFilesThroughIt)
{
    const Folder folder;
    const auto good = folder.file ("good.presets", "<Group name=\"G\"/>");
    const auto fifo = folder.fifo ("fifo.presets");
    const auto zero = folder.link ("zero.presets", "/dev/zero");
    std::string large = "<Group name=\"L\"/><!--";
    large += std::string (PlainXml::maxSettingsFileBytes, ' ') + "-->";
    const auto tooLarge = folder.file ("large.settings", large);

    EXPECT_NE (PlainXml::parse (good, PlainXml::Source::groupFile), nullptr);
    EXPECT_NE (PlainXml::parse (tooLarge, PlainXml::Source::groupFile), nullptr) << "within a group file's bounds";
    EXPECT_EQ (PlainXml::parse (tooLarge, PlainXml::Source::settingsFile), nullptr);
    EXPECT_EQ (readWithWatchdog (fifo, [&] { return PlainXml::parse (fifo, PlainXml::Source::groupFile); }), nullptr);
    EXPECT_EQ (readWithWatchdog (fifo, [&] { return PlainXml::parse (fifo); }), nullptr);
    EXPECT_EQ (PlainXml::parse (zero, PlainXml::Source::groupFile), nullptr);
    EXPECT_EQ (PlainXml::parse (zero), nullptr);
}
