// The checked writer of the user's files: a file is replaced whole or left byte for
// byte as it was, whichever system call fails, and nothing is left beside it.

#include <gtest/gtest.h>

#include "framework/AtomicFileWriter.h"
#include "tests/support/TestEnvironment.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// Passes every call on to the system and fails the one it is told to, with the error
// a full disk or a broken medium gives.
struct FailingIo : AtomicFileWriter::Io
{
    // Each step names the system call made to fail. none passes everything on, and laterWrite lets
    // the first write through, then fails every one after it.
    enum class Step
    {
        none,
        open,
        firstWrite,
        laterWrite,
        fsync,
        close,
        rename,
        link
    };

    Step failAt = Step::none;
    int error = ENOSPC;
    std::size_t writeLimit = 0; // when not 0, no write takes more bytes than this
    // Counts every write call, failing ones too.
    int writes = 0;
    // Every path open was asked for, in order, whether the open failed or not.
    std::vector<juce::String> opened;

    // Sets errno and returns -1 as a failing system call does, so the writer's error message comes
    // from the chosen error.
    int fail()
    {
        errno = error;
        return -1;
    }

    int open (const char* path, int flags, mode_t mode) override
    {
        opened.push_back (juce::String (path));
        return failAt == Step::open ? fail() : Io::open (path, flags, mode);
    }

    ssize_t write (int fd, const void* data, std::size_t size) override
    {
        ++writes;
        if (failAt == Step::firstWrite || (failAt == Step::laterWrite && writes > 1))
            return fail();
        // Taking at most writeLimit bytes gives short writes, which the writer must continue. With
        // 4096, a 12305-byte text takes writes of 4096, 4096, 4096 and 17.
        return Io::write (fd, data, writeLimit > 0 ? std::min (size, writeLimit) : size);
    }

    int fsync (int fd) override { return failAt == Step::fsync ? fail() : Io::fsync (fd); }

    int close (int fd) override
    {
        // A close that reports an earlier write's error has still closed the file.
        const int closed = Io::close (fd);
        // The real close always runs first, so a failed close leaves no open descriptor behind.
        return failAt == Step::close ? fail() : closed;
    }

    int rename (const char* from, const char* to) override
    {
        return failAt == Step::rename ? fail() : Io::rename (from, to);
    }
    int link (const char* from, const char* to) override { return failAt == Step::link ? fail() : Io::link (from, to); }
};

// Each test works in its own folder, named after the test, under the private test home; the folder
// is emptied before and removed after.
class AtomicWrites : public ::testing::Test
{
protected:
    juce::File folder;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = juce::File (juce::String ((tarnello::test::privateHome() / "atomic").string()))
                     .getChildFile (juce::String (info->name()));
        // Deleting first leaves nothing from an earlier run to confuse the name checks.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Every name in the folder, hidden ones too, sorted.
    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            result.add (f.getFileName());
        // Sorting makes the comparison independent of the order in which the folder lists its
        // entries.
        result.sort (false);
        return result;
    }

    static std::string contentOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        // A missing file leaves bytes empty, so its content reads as an empty string.
        file.loadFileAsData (bytes);
        return bytes.toString().toStdString();
    }

    static mode_t modeOf (const juce::File& file)
    {
        struct stat info
        {
        };
        // Only the permission bits are kept, not the file type, and a failed stat gives 0. stat
        // follows links, so a link reports the mode of the file it leads to.
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // Several pages of text that differ from a file of `seed`'s.
    static juce::String pages (char seed)
    {
        // 3 * 4096 + 17 is 12305 characters, more than three pages, so under a write limit it
        // takes several writes.
        return juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) seed), 3 * 4096 + 17);
    }
};
} // namespace

TEST_F (AtomicWrites, ReplacesTheFileWholeKeepsItsModeAndLeavesNothingBeside)
{
    const auto target = folder.getChildFile ("a.presets");

    ASSERT_TRUE (AtomicFileWriter::replace (target, pages ('a')).wasOk());
    EXPECT_EQ (contentOf (target), pages ('a').toStdString());

    // With mode 0640 set by hand, a shorter replacement must keep the mode and leave none of the
    // old text's tail.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE (AtomicFileWriter::replace (target, "short").wasOk());
    EXPECT_EQ (contentOf (target), "short");
    EXPECT_EQ (modeOf (target), 0640u);

    // An empty text gives an empty file, and nothing else ever appears in the folder.
    ASSERT_TRUE (AtomicFileWriter::replace (target, juce::String()).wasOk());
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (names(), juce::StringArray ("a.presets"));
}

TEST_F (AtomicWrites, AFailureAtAnyStepLeavesTheFileByteForByteAndNoTemporaryFile)
{
    const auto target = folder.getChildFile ("a.presets");
    ASSERT_TRUE (target.replaceWithText (pages ('o')));
    const auto before = contentOf (target);

    struct Case
    {
        const char* what;
        FailingIo::Step step;
        int error;
    };
    // One case per step, each with the error a real failure there would give. The message must be
    // the generic category's text for that error.
    const Case cases[] = {
        { "the temporary file cannot be made", FailingIo::Step::open, EACCES },
        { "the first write fails", FailingIo::Step::firstWrite, ENOSPC },
        { "a later write fails", FailingIo::Step::laterWrite, ENOSPC },
        { "the fsync fails", FailingIo::Step::fsync, EIO },
        { "the close fails", FailingIo::Step::close, EDQUOT },
        { "the rename fails", FailingIo::Step::rename, EXDEV },
    };

    for (const auto& c : cases)
    {
        FailingIo io;
        io.failAt = c.step;
        io.error = c.error;
        // Short writes, so that "a later write" comes after some bytes went in.
        io.writeLimit = 4096;
        // For as long as scoped lives, io stands in for the system calls.
        const AtomicFileWriter::ScopedIoForTesting scoped (io);

        const auto result = AtomicFileWriter::replace (target, pages ('n'));

        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_EQ (result.getErrorMessage(), juce::String (std::error_code (c.error, std::generic_category()).message()))
            << c.what;
        // Whatever step fails, the old text stays and the folder again holds only the target.
        EXPECT_EQ (contentOf (target), before) << c.what;
        EXPECT_EQ (names(), juce::StringArray ("a.presets")) << c.what;
    }
}

TEST_F (AtomicWrites, WritesThatTakeFewerBytesAreContinuedUntilAllAreIn)
{
    const auto target = folder.getChildFile ("a.presets");
    FailingIo io;
    io.writeLimit = 1000;
    const AtomicFileWriter::ScopedIoForTesting scoped (io);

    ASSERT_TRUE (AtomicFileWriter::replace (target, pages ('s')).wasOk());
    EXPECT_EQ (contentOf (target), pages ('s').toStdString());
    // With 1000 bytes per write, 12305 characters take 13 writes, hence more than 12.
    EXPECT_GT (io.writes, 12);
}

TEST_F (AtomicWrites, TemporaryFilesAreHiddenBesideTheTargetAndNeverTakeItsExtension)
{
    FailingIo io;
    // Each replace opens one temporary file and then fails at the rename, so io.opened holds
    // exactly one temporary path per name.
    io.failAt = FailingIo::Step::rename;
    const AtomicFileWriter::ScopedIoForTesting scoped (io);

    // The names cover a numbered preset file, a settings file and a name with no extension.
    for (const char* name : { "tarnello-202645957.presets", "Tarnello.settings", "a" })
        EXPECT_TRUE (AtomicFileWriter::replace (folder.getChildFile (name), "x").failed());

    ASSERT_EQ (io.opened.size(), 3u);
    for (const auto& path : io.opened)
    {
        const juce::File temporary (path);
        // Temporary files sit in the target's own folder, start with a dot and end in neither
        // target extension, so a listing by extension never sees them.
        EXPECT_EQ (temporary.getParentDirectory(), folder) << path;
        EXPECT_TRUE (AtomicFileWriter::isTemporaryName (temporary.getFileName())) << path;
        EXPECT_TRUE (temporary.getFileName().startsWithChar ('.')) << path;
        EXPECT_FALSE (temporary.getFileName().matchesWildcard ("*.presets", true)) << path;
        EXPECT_FALSE (temporary.getFileName().matchesWildcard ("*.settings", true)) << path;
    }
    // The real names are never taken for temporary ones.
    EXPECT_FALSE (AtomicFileWriter::isTemporaryName ("tarnello-202645957.presets"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryName ("Tarnello.settings"));
}

TEST_F (AtomicWrites, ALinkIsWrittenThroughToItsFileAndStaysALink)
{
    // The real file lives in a subfolder, reached by a relative link and by an absolute link to
    // that link.
    const auto real = folder.getChildFile ("store/real.presets");
    ASSERT_TRUE (real.getParentDirectory().createDirectory());
    ASSERT_TRUE (real.replaceWithText ("old"));
    // A relative link, and a link to that link.
    const auto link = folder.getChildFile ("link.presets");
    const auto chain = folder.getChildFile ("chain.presets");
    ASSERT_EQ (::symlink ("store/real.presets", link.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (link.getFullPathName().toRawUTF8(), chain.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (AtomicFileWriter::replace (link, "through the link").wasOk());
    EXPECT_EQ (contentOf (real), "through the link");
    ASSERT_TRUE (AtomicFileWriter::replace (chain, "through the chain").wasOk());
    EXPECT_EQ (contentOf (real), "through the chain");

    // After both writes the links are still links, and the real file holds the last text.
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (chain.isSymbolicLink());
    EXPECT_EQ (names(), (juce::StringArray { "chain.presets", "link.presets", "store" }));
    // store holds only real.presets, so no temporary file was left beside the file the links lead
    // to.
    EXPECT_EQ (real.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

TEST_F (AtomicWrites, WhatIsNoFileToReplaceIsRefusedAndLeftAlone)
{
    const auto readOnly = folder.getChildFile ("read-only.presets");
    ASSERT_TRUE (readOnly.replaceWithText ("keep"));
    ASSERT_EQ (::chmod (readOnly.getFullPathName().toRawUTF8(), 0444), 0);
    const auto toNowhere = folder.getChildFile ("nowhere.presets");
    ASSERT_EQ (::symlink ("missing.presets", toNowhere.getFullPathName().toRawUTF8()), 0);
    const auto toDevice = folder.getChildFile ("null.presets");
    ASSERT_EQ (::symlink ("/dev/null", toDevice.getFullPathName().toRawUTF8()), 0);
    const auto aFolder = folder.getChildFile ("folder.presets");
    ASSERT_TRUE (aFolder.createDirectory());

    struct Case
    {
        const char* what;
        juce::File target;
        const char* reason;
    };
    // Each refusal has its own message.
    const Case cases[] = {
        { "a read-only file", readOnly, "The file is read-only" },
        { "a link that leads nowhere", toNowhere, "The file is a link that leads nowhere" },
        { "a link to a device", toDevice, "The file is a link to something that is no file" },
        { "a folder", aFolder, "A folder has the file's name" },
    };
    const auto namesBefore = names();

    for (const auto& c : cases)
    {
        const auto result = AtomicFileWriter::replace (c.target, "new");
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_EQ (result.getErrorMessage(), c.reason) << c.what;
    }

    // The read-only file keeps its text and mode, the broken link makes no missing.presets, the
    // device link stays a link, and the folder lists the same names.
    EXPECT_EQ (contentOf (readOnly), "keep");
    EXPECT_EQ (modeOf (readOnly), 0444u);
    EXPECT_FALSE (folder.getChildFile ("missing.presets").exists());
    EXPECT_TRUE (toDevice.isSymbolicLink());
    EXPECT_EQ (names(), namesBefore);
}

TEST_F (AtomicWrites, CreateNeverWritesOverAFileThatIsThere)
{
    const auto target = folder.getChildFile ("tarnello-1.presets");
    ASSERT_TRUE (AtomicFileWriter::create (target, "first").wasOk());
    EXPECT_EQ (contentOf (target), "first");

    // create refuses a name that is already taken, and the first text stays.
    const auto again = AtomicFileWriter::create (target, "second");
    EXPECT_TRUE (again.failed());
    EXPECT_EQ (contentOf (target), "first");

    // Another writer that takes the name between the look and the write loses nothing either.
    FailingIo io;
    // A link failing with EEXIST stands for another writer that took the name first. create must
    // fail and leave neither that file nor a temporary one.
    io.failAt = FailingIo::Step::link;
    io.error = EEXIST;
    const AtomicFileWriter::ScopedIoForTesting scoped (io);
    EXPECT_TRUE (AtomicFileWriter::create (folder.getChildFile ("tarnello-2.presets"), "x").failed());
    EXPECT_EQ (names(), juce::StringArray ("tarnello-1.presets"));
}

TEST_F (AtomicWrites, ARelativeLinkReachedThroughAFolderLinkIsWrittenWhereItLeads)
{
    // "presets" is a link to the folder real/sub, which holds a link to "../shared.presets":
    // through "presets", that is real/shared.presets, never a shared.presets beside "presets".
    const auto sub = folder.getChildFile ("real/sub");
    ASSERT_TRUE (sub.createDirectory());
    const auto shared = folder.getChildFile ("real/shared.presets");
    // Both links are relative: presets leads to real/sub from the test folder, and group.presets
    // leads to ../shared.presets from real/sub.
    ASSERT_EQ (::symlink ("real/sub", folder.getChildFile ("presets").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("../shared.presets", sub.getChildFile ("group.presets").getFullPathName().toRawUTF8()), 0);
    const auto throughFolderLink = folder.getChildFile ("presets/group.presets");
    const auto besideFolderLink = folder.getChildFile ("shared.presets");

    for (const bool besideIsThere : { true, false })
    {
        SCOPED_TRACE (besideIsThere ? "another shared.presets beside the folder link"
                                    : "nothing beside the folder link");
        ASSERT_TRUE (shared.replaceWithText ("old"));
        // The || skips the write in the round where nothing should be beside the folder link.
        ASSERT_TRUE (! besideIsThere || besideFolderLink.replaceWithText ("someone else's"));

        const auto written = AtomicFileWriter::replace (throughFolderLink, "new");
        EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
        EXPECT_EQ (contentOf (shared), "new");
        // A missing file reads as empty, so the empty string here means nothing was written beside
        // the folder link, which the exists check confirms.
        EXPECT_EQ (contentOf (besideFolderLink), besideIsThere ? "someone else's" : "");
        EXPECT_EQ (besideFolderLink.exists(), besideIsThere);
        EXPECT_TRUE (sub.getChildFile ("group.presets").isSymbolicLink());
        // findFiles counts files only, so the sub folder is not counted, and 1 means only
        // shared.presets is in real.
        EXPECT_EQ (shared.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1)
            << "a temporary file was left";

        // Removed so the next round starts with nothing beside the folder link.
        besideFolderLink.deleteFile();
    }
}

TEST_F (AtomicWrites, ANewFileIsMadeAsJuceMakesItsFilesAndAReplacedOneKeepsItsMode)
{
    struct Case
    {
        mode_t umask;
        mode_t expected;
    };
    // umask is set per process, so the old mask is kept and put back at the end.
    const auto previous = ::umask (022);
    // New files get 0644 with the umask's bits cleared: 022 gives 0644, 0 still gives 0644 and not
    // 0666, and 077 gives 0600. replace and create both follow this.
    for (const auto& c : { Case { 022, 0644 }, Case { 0, 0644 }, Case { 077, 0600 } })
    {
        SCOPED_TRACE (c.umask);
        ::umask (c.umask);
        const auto made = folder.getChildFile ("made.presets");
        const auto created = folder.getChildFile ("created.presets");
        made.deleteFile();
        created.deleteFile();

        ASSERT_TRUE (AtomicFileWriter::replace (made, "new").wasOk());
        ASSERT_TRUE (AtomicFileWriter::create (created, "new").wasOk());
        EXPECT_EQ (modeOf (made), c.expected);
        EXPECT_EQ (modeOf (created), c.expected);

        // Whatever the umask, a file that is there keeps the bits it has.
        ASSERT_EQ (::chmod (made.getFullPathName().toRawUTF8(), 0664), 0);
        ASSERT_TRUE (AtomicFileWriter::replace (made, "again").wasOk());
        // 0664 survives even under umask 077, so an existing file's mode is kept rather than
        // derived from the mask.
        EXPECT_EQ (modeOf (made), 0664u);
    }
    ::umask (previous);
}
