// The user settings file: where it lies, what a fresh account reads, that JUCE's own
// reader and ours understand each other's files, what bytes that are no settings file
// read as, and that instances changing it at once, in one process or two, keep each
// other's keys.

#include <gtest/gtest.h>

#include "framework/PluginPaths.h"
#include "framework/UserFilesLock.h"
#include "framework/UserSettings.h"
#include "tests/support/TestEnvironment.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Each test starts with no settings file and with its folder in place, and removes the file
// afterwards, so keys from an earlier test or run never leak in. All tests share this one path,
// which the product code also uses.
class UserSettingsFile : public ::testing::Test
{
protected:
    // The folder and the name are joined as plain strings, so this relies on getPropertiesDir
    // ending in a separator; the first test checks that the product resolves the same path.
    juce::File settingsFile { PluginPaths::getPropertiesDir() + "Tarnello.settings" };

    // Deleting first clears a file left behind by a test that failed before its TearDown, and
    // creating the folder gives the writers and the lock file a place to go.
    void SetUp() override
    {
        settingsFile.deleteFile();
        settingsFile.getParentDirectory().createDirectory();
    }
    void TearDown() override { settingsFile.deleteFile(); }

    // The text goes in as a pointer and a length rather than as a C string, so an embedded zero
    // byte (the "a zero byte" case) reaches the parser.
    static UserSettings::Values parseText (const std::string& text)
    {
        return UserSettings::parse (text.data(), text.size());
    }
};
} // namespace

TEST_F (UserSettingsFile, IsTarnelloDotSettingsInThePerUserFolder)
{
    // XML storage and case-sensitive key names are what let JUCE's PropertiesFile and UserSettings
    // read each other's files, as the round-trip test below checks.
    const auto options = PluginPaths::getSettingsOptions();
    EXPECT_EQ (options.getDefaultFile(), settingsFile);
    EXPECT_EQ (UserSettings().getFile(), settingsFile);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
}

TEST_F (UserSettingsFile, AFreshAccountReadsTheDefaultsAndReadingWritesNothing)
{
    // SetUp removed the file, so each getter here falls back to its default.
    const UserSettings settings;
    EXPECT_TRUE (settings.getInlineHelp());
    EXPECT_DOUBLE_EQ (settings.getUiScale(), 1.0);
    EXPECT_EQ (settings.getOversampling(), 0);
    EXPECT_EQ (settings.getOversamplingType(), "IIR");
    EXPECT_TRUE (settings.getDefaultState().isEmpty());
    // The fallbacks are the caller's.
    EXPECT_FALSE (settings.getInlineHelp (false));
    EXPECT_DOUBLE_EQ (settings.getUiScale (1.5), 1.5);
    // Only reading happened, and it must not create the file.
    EXPECT_FALSE (settingsFile.exists());
}

// JUCE writes first, then UserSettings changes four keys, then JUCE reads the result. Keys that
// UserSettings does not know, including one stored as an element, must survive its rewrite.
TEST_F (UserSettingsFile, WhatWeWriteJuceReadsAndWhatJuceWroteWeRead)
{
    {
        // An older or newer version's key, and one whose value JUCE stores as an element.
        juce::PropertiesFile juceFile (PluginPaths::getSettingsOptions());
        juceFile.setValue ("fromAnotherVersion", "kept");
        juce::XmlElement window ("WINDOW");
        window.setAttribute ("x", 10);
        // An XmlElement value is stored as a child element of VALUE, not in its val attribute, so
        // the rewrite has to carry child markup as well as attributes.
        juceFile.setValue ("window", &window);
        juceFile.setValue (SettingsKeys::uiScale, 1.25);
        ASSERT_TRUE (juceFile.saveIfNeeded());
    }

    UserSettings settings;
    EXPECT_DOUBLE_EQ (settings.getUiScale(), 1.25);
    ASSERT_TRUE (settings.setInlineHelp (false).wasOk());
    ASSERT_TRUE (settings.setOversampling (0, "IIR").wasOk());
    ASSERT_TRUE (settings.setDefaultState ("12.ABCDEFGHIJKLMNOP").wasOk());
    ASSERT_TRUE (settings.setUiScale (1.5).wasOk());

    const auto text = settingsFile.loadFileAsString();
    // The file must begin with the same declaration, blank line and root that JUCE's writer
    // produces, CRLF line ends included.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>")) << text;

    juce::PropertiesFile juceFile (PluginPaths::getSettingsOptions());
    EXPECT_FALSE (juceFile.getBoolValue (SettingsKeys::inlineHelp, true));
    EXPECT_DOUBLE_EQ (juceFile.getDoubleValue (SettingsKeys::uiScale), 1.5);
    EXPECT_EQ (juceFile.getIntValue (SettingsKeys::oversampling, -1), 0);
    EXPECT_EQ (juceFile.getValue (SettingsKeys::oversamplingType), "IIR");
    EXPECT_EQ (juceFile.getValue (SettingsKeys::defaultState), "12.ABCDEFGHIJKLMNOP");
    EXPECT_EQ (juceFile.getValue ("fromAnotherVersion"), "kept");
    // The element value comes back as XML after going through our writer, not as flattened text.
    const auto windowBack = juceFile.getXmlValue ("window");
    ASSERT_NE (windowBack, nullptr);
    EXPECT_EQ (windowBack->getIntAttribute ("x"), 10);
    // Key names are matched exactly.
    EXPECT_TRUE (juceFile.getValue ("INLINEHELP").isEmpty());
    // read() returns a map keyed by exact names, so a lookup in upper case finds nothing.
    EXPECT_TRUE (settings.read().count ("INLINEHELP") == 0);
}

// Each case is raw text and the exact key map it must parse to. A later duplicate wins; a VALUE
// with no name or an empty name is skipped; a name without val gives an empty value; an element
// value becomes its markup. Any broken or hostile input gives an empty map, even when a complete
// key comes before the fault, as in the zero-byte case.
TEST_F (UserSettingsFile, BytesReadAsTheKeysTheyHoldOrAsNone)
{
    struct Case
    {
        const char* what;
        std::string text;
        UserSettings::Values expected;
    };
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const Case cases[] = {
        { "JUCE's file", header + "<PROPERTIES><VALUE name=\"uiScale\" val=\"1.5\"/><VALUE name=\"inlineHelp\" val=\"0\"/></PROPERTIES>",
          { { "uiScale", "1.5" }, { "inlineHelp", "0" } } },
        { "a later key of one name wins", "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"a\" val=\"2\"/></PROPERTIES>",
          { { "a", "2" } } },
        { "nameless and other elements are skipped",
          "<PROPERTIES><VALUE val=\"1\"/><VALUE name=\"\" val=\"2\"/><OTHER name=\"b\" val=\"3\"/><VALUE name=\"c\"/></PROPERTIES>",
          { { "c", "" } } },
        { "a value held as an element", "<PROPERTIES><VALUE name=\"w\"><WINDOW x=\"10\"/></VALUE></PROPERTIES>",
          { { "w", "<WINDOW x=\"10\"/>" } } },
        { "another root", "<properties><VALUE name=\"a\" val=\"1\"/></properties>", {} },
        { "not XML", "inlineHelp=0", {} },
        { "cut short", "<PROPERTIES><VALUE name=\"a\" val=\"1", {} },
        { "a zero byte", [] { const char text[] = "<PROPERTIES><VALUE name=\"a\" val=\"1\"/>\0</PROPERTIES>"; return std::string (text, sizeof (text) - 1); }(), {} },
        { "a self-referencing entity", "<!DOCTYPE PROPERTIES [<!ENTITY a \"x&a;\">]><PROPERTIES><VALUE name=\"k\" val=\"&a;\"/></PROPERTIES>", {} },
        { "nested 40000 deep", "<PROPERTIES><VALUE name=\"a\" val=\"1\"/>" + [] { std::string s; for (int i = 0; i < 40000; ++i) s += "<a>"; return s; }(), {} },
        { "empty", "", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseText (c.text), c.expected) << c.what;
}

// Bytes that are no settings file leave every getter at its default. The third content is four
// bytes built with an explicit length so that its zero byte is kept. Streaming the size names the
// failing case.
TEST_F (UserSettingsFile, AFileThatIsNoSettingsFileReadsAsTheDefaults)
{
    for (const std::string& content : { std::string ("not xml at all"), std::string ("<PROPERTIES><VALUE name="),
                                        std::string ("\x01\x02\0\xff", 4) })
    {
        ASSERT_TRUE (settingsFile.replaceWithData (content.data(), content.size()));
        const UserSettings settings;
        EXPECT_TRUE (settings.getInlineHelp()) << content.size();
        EXPECT_DOUBLE_EQ (settings.getUiScale(), 1.0) << content.size();
        EXPECT_TRUE (settings.getDefaultState().isEmpty()) << content.size();
    }
}

// mine writes defaultState, theirs writes inlineHelp, then mine writes uiScale. All three keys end
// up in the file, so each change must reread the file instead of writing back the object's own
// earlier view.
TEST_F (UserSettingsFile, AChangeKeepsEveryOtherKeyAsTheFileHasItThen)
{
    UserSettings mine, theirs;
    ASSERT_TRUE (mine.setDefaultState ("3.QUJD").wasOk());
    // The other object never read the file before its change.
    ASSERT_TRUE (theirs.setInlineHelp (false).wasOk());
    ASSERT_TRUE (mine.setUiScale (0.8).wasOk());

    const auto values = UserSettings().read();
    EXPECT_EQ (values,
               (UserSettings::Values { { "defaultState", "3.QUJD" }, { "inlineHelp", "0" }, { "uiScale", "0.8" } }));
}

// Four threads, each with its own UserSettings and its own key, make 25 changes each. A lost
// update would show as a missing key or as a value below 25.
TEST_F (UserSettingsFile, InstancesChangingAtOnceInOneProcessKeepEachOthersKeys)
{
    constexpr int instances = 4, changes = 25;
    std::vector<std::thread> threads;
    threads.reserve (instances);
    for (int t = 0; t < instances; ++t)
        threads.emplace_back ([t] {
            UserSettings settings;
            for (int i = 1; i <= changes; ++i)
                ASSERT_TRUE (settings.change ({ { "instance" + juce::String (t), juce::String (i) } }).wasOk());
        });
    for (auto& thread : threads)
        thread.join();

    // Exactly four keys: no thread wrote another's key, and nothing else was added.
    const auto values = UserSettings().read();
    ASSERT_EQ (values.size(), (size_t) instances);
    for (int t = 0; t < instances; ++t)
        EXPECT_EQ (values.at ("instance" + juce::String (t)), juce::String (changes)) << t;
}

// Parent and child each change their own key 100 times. After each change, a process rereads the
// file and fails if its own latest value is gone, which would mean the other process overwrote it
// with a stale copy.
TEST_F (UserSettingsFile, InstancesChangingAtOnceInTwoProcessesKeepEachOthersKeys)
{
    // Once a change is in, the other process's changes keep it: it reads the file only
    // after the change is written.
    constexpr int changes = 100;
    const auto changeOwnKey = [] (const char* key) {
        UserSettings settings;
        for (int i = 1; i <= changes; ++i)
        {
            if (settings.change ({ { key, juce::String (i) } }).failed())
                return false;
            const auto values = settings.read();
            if (values.count (key) == 0 || values.at (key) != juce::String (i))
                return false;
        }
        return true;
    };

    // The forked child reports through its exit code. _exit skips the atexit handlers and static
    // destructors it shares with the parent's test runner.
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
        ::_exit (changeOwnKey ("child") ? 0 : 1);

    const bool parentOk = changeOwnKey ("parent");
    int status = 0;
    // Reaping the child before reading the final file ensures that both processes have finished
    // writing.
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
    EXPECT_TRUE (parentOk);

    const auto values = UserSettings().read();
    EXPECT_EQ (values,
               (UserSettings::Values { { "child", juce::String (changes) }, { "parent", juce::String (changes) } }));
}

namespace
{
// A value as it stands in an attribute of a file written by hand or by another tool:
// characters beyond ASCII as they are, markup escaped.
juce::String asAttributeText (const juce::String& value)
{
    // The ampersand is replaced first, so the ampersands brought in by the later entities are not
    // escaped a second time.
    return value.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
}

// Comparing these joined strings checks the two key sets while printing only the names on failure,
// not the megabytes of values.
juce::String keysOf (const UserSettings::Values& values)
{
    juce::StringArray keys;
    for (const auto& entry : values)
        keys.add (entry.first);
    return keys.joinIntoString (", ");
}

// For example, count 2 gives <list><item n="0"/><item n="1"/></list>.
juce::String markupOfElements (int count)
{
    juce::String text = "<list>";
    for (int i = 0; i < count; ++i)
        text << "<item n=\"" << i << "\"/>";
    return text + "</list>";
}
} // namespace

// A hand-written file holds our keys, a key from another version and a foreign value. After two
// changes, the foreign value survives only if the rewritten file still lies within the bounds the
// reader accepts; otherwise only it is dropped, and the rest is kept.
TEST_F (UserSettingsFile, AChangeNeverWritesAFileItWouldNotReadAgainAndKeepsTheProductsKeys)
{
    struct Case
    {
        const char* what;
        juce::String foreignValue;
        bool foreignKept;
    };
    const Case cases[] = {
        // 800 KB as UTF-8; JUCE writes each as "&#233;", which would make 2.4 MB.
        { "400,000 accented letters", juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 400000),
          false },
        // Text, never elements: as elements these would be past the file's 1,024.
        { "text that is markup of 1,100 elements", markupOfElements (1100), true },
    };
    const UserSettings::Values ours { { SettingsKeys::inlineHelp, "0" },
                                      { SettingsKeys::oversampling, "0" },
                                      { SettingsKeys::oversamplingType, "IIR" },
                                      { SettingsKeys::defaultState, "3.QUJD" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The file is built by hand the way another tool would write it: UTF-8 as it is,
        // attributes escaped, and no JUCE writer involved.
        juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
        for (const auto& [name, value] : ours)
            text << "  <VALUE name=\"" << name << "\" val=\"" << value << "\"/>\n";
        text << "  <VALUE name=\"fromAnotherVersion\" val=\"kept\"/>\n";
        text << "  <VALUE name=\"foreign\" val=\"" << asAttributeText (c.foreignValue) << "\"/>\n</PROPERTIES>\n";
        ASSERT_TRUE (settingsFile.replaceWithText (text));
        // Six keys (our four, fromAnotherVersion and foreign) show that the starting file parses,
        // so any key lost later was lost by the change.
        ASSERT_EQ (UserSettings().read().size(), ours.size() + 2) << "the file is within its bounds to start with";

        UserSettings settings;
        ASSERT_TRUE (settings.setUiScale (1.25).wasOk());
        ASSERT_TRUE (settings.setInlineHelp (true).wasOk());

        // The two changes flip inlineHelp to "1" and add uiScale; every other key must keep the
        // value it had in the file.
        auto expected = ours;
        expected[SettingsKeys::inlineHelp] = "1";
        expected[SettingsKeys::uiScale] = "1.25";
        expected["fromAnotherVersion"] = "kept";
        if (c.foreignKept)
            expected["foreign"] = c.foreignValue;
        // Compared key by key: the values are too long to print whole.
        const auto values = UserSettings().read();
        EXPECT_EQ (keysOf (values), keysOf (expected));
        for (const auto& [name, value] : expected)
            EXPECT_TRUE (values.count (name) != 0 && values.at (name) == value) << name;

        // JUCE's own reader agrees.
        juce::PropertiesFile juceFile (PluginPaths::getSettingsOptions());
        // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print both long values.
        EXPECT_TRUE (juceFile.getValue ("foreign") == (c.foreignKept ? c.foreignValue : juce::String()));
        EXPECT_EQ (juceFile.getValue (SettingsKeys::defaultState), "3.QUJD");
    }
}

// Each case plants something at the lock file's path that is not a regular file of the user's. The
// change must then fail with a message saying why, and leave the settings file, the link target
// and the planted thing as they were.
TEST_F (UserSettingsFile, ALockFileThatIsNoLockOfTheUsersIsNeverFollowedAndFailsTheChange)
{
    ASSERT_TRUE (UserSettings().setInlineHelp (false).wasOk());
    const auto before = settingsFile.loadFileAsString();
    const auto lock = UserFilesLock::getLockFile();
    ASSERT_EQ (lock.getParentDirectory(), juce::File (PluginPaths::getPropertiesDir())) << "the user's own folder";
    // The first link points at this file; it still reading "mine" shows that the lock path was not
    // followed.
    const auto elsewhere = juce::File (juce::String ((tarnello::test::privateHome() / "elsewhere.txt").string()));
    ASSERT_TRUE (elsewhere.replaceWithText ("mine"));
    const auto path = lock.getFullPathName();

    struct Case
    {
        const char* what;
        std::function<bool()> plant;
        const char* says;
        // Handing a file to another owner with chown needs privileges, so that case runs only as
        // root and is skipped otherwise.
        bool needsRoot = false;
    };
    const Case cases[] = {
        { "a link to a file of the user's", [&] { return ::symlink (elsewhere.getFullPathName().toRawUTF8(), path.toRawUTF8()) == 0; }, "is a link" },
        { "a link that leads nowhere", [&] { return ::symlink ("missing", path.toRawUTF8()) == 0; }, "is a link" },
        { "a FIFO", [&] { return ::mkfifo (path.toRawUTF8(), 0600) == 0; }, "is no regular file" },
        { "a folder", [&] { return lock.createDirectory().wasOk(); }, "is no regular file" },
        // Planted by another user where they may write: mode 0600, so that nobody else may open it.
        { "a file of another user", [&] { return lock.replaceWithText ({}) && ::chown (path.toRawUTF8(), 65534, 65534) == 0
                                                 && ::chmod (path.toRawUTF8(), 0600) == 0; },
          "belongs to another user", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        // Planting fails if the previous case left its thing behind, which the removal at the end
        // of each pass prevents.
        ASSERT_TRUE (c.plant());

        const auto changed = UserSettings().setUiScale (2.0);
        EXPECT_TRUE (changed.failed());
        EXPECT_TRUE (changed.getErrorMessage().contains (c.says)) << changed.getErrorMessage();
        EXPECT_EQ (settingsFile.loadFileAsString(), before);
        EXPECT_EQ (elsewhere.loadFileAsString(), "mine");
        EXPECT_TRUE (lock.isSymbolicLink() || lock.exists()) << "what was planted is the user's to remove";

        // remove deletes a link itself rather than its target, and also a FIFO, an empty folder or
        // a file, so the next case starts with the path free.
        ASSERT_EQ (::remove (path.toRawUTF8()), 0);
    }

    // Nothing planted: the change goes through and leaves no lock file behind.
    ASSERT_TRUE (UserSettings().setUiScale (2.0).wasOk());
    EXPECT_EQ (UserSettings().getUiScale(), 2.0);
    // After a successful change, the lock file is removed again.
    EXPECT_FALSE (lock.exists() || lock.isSymbolicLink());
}

// The child holds the lock while the parent tries a change. One pipe tells the parent that the
// child took the lock; the other tells the child when to let it go.
TEST_F (UserSettingsFile, WhileAnotherProcessHoldsTheLockAChangeFailsAndSaysSo)
{
    ASSERT_TRUE (UserSettings().setInlineHelp (false).wasOk());
    const auto before = settingsFile.loadFileAsString();

    int held[2], release[2];
    ASSERT_EQ (::pipe (held), 0);
    ASSERT_EQ (::pipe (release), 0);
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        // The child holds the lock until it exits.
        const UserFilesLock lock;
        char answer = lock.isHeld() ? 'y' : 'n';
        const bool told = ::write (held[1], &answer, 1) == 1;
        // This blocks until the parent writes to the release pipe, so the lock is held throughout
        // the parent's attempt.
        const bool released = ::read (release[0], &answer, 1) == 1;
        ::_exit (told && released ? 0 : 1);
    }

    char answer = 0;
    ASSERT_EQ (::read (held[0], &answer, 1), 1);
    ASSERT_EQ (answer, 'y');
    {
        // A short wait for the lock while this scope lasts, so the blocked change fails quickly
        // instead of waiting the full time.
        const UserFilesLock::ScopedTimeoutForTesting briefly (100);
        const auto changed = UserSettings().setUiScale (2.0);
        EXPECT_TRUE (changed.failed());
        EXPECT_TRUE (changed.getErrorMessage().startsWith ("Another instance keeps the lock file"))
            << changed.getErrorMessage();
        EXPECT_EQ (settingsFile.loadFileAsString(), before);
    }

    // Releasing the child lets it exit, which frees the lock.
    ASSERT_EQ (::write (release[1], "r", 1), 1);
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    for (int fd : { held[0], held[1], release[0], release[1] })
        ::close (fd);

    // With the child gone, the same change now succeeds, so the earlier failure came only from the
    // held lock.
    ASSERT_TRUE (UserSettings().setUiScale (2.0).wasOk());
    EXPECT_EQ (UserSettings().getUiScale(), 2.0);
}
