// The user settings file: where it lies, what a fresh account reads, that JUCE's own
// reader and ours understand each other's files, what bytes that are no settings file
// read as, and that instances changing it at once, in one process or two, keep each
// other's keys.

#include <gtest/gtest.h>

#include "framework/PluginPaths.h"
#include "framework/UserSettings.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
class UserSettingsFile : public ::testing::Test
{
protected:
    juce::File settingsFile { PluginPaths::getPropertiesDir() + "Tarnello.settings" };

    void SetUp() override
    {
        settingsFile.deleteFile();
        settingsFile.getParentDirectory().createDirectory();
    }
    void TearDown() override { settingsFile.deleteFile(); }

    static UserSettings::Values parseText (const std::string& text)
    {
        return UserSettings::parse (text.data(), text.size());
    }
};
} // namespace

TEST_F (UserSettingsFile, IsTarnelloDotSettingsInThePerUserFolder)
{
    const auto options = PluginPaths::getSettingsOptions();
    EXPECT_EQ (options.getDefaultFile(), settingsFile);
    EXPECT_EQ (UserSettings().getFile(), settingsFile);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
}

TEST_F (UserSettingsFile, AFreshAccountReadsTheDefaultsAndReadingWritesNothing)
{
    const UserSettings settings;
    EXPECT_TRUE (settings.getInlineHelp());
    EXPECT_DOUBLE_EQ (settings.getUiScale(), 1.0);
    EXPECT_EQ (settings.getOversampling(), 0);
    EXPECT_EQ (settings.getOversamplingType(), "IIR");
    EXPECT_TRUE (settings.getDefaultState().isEmpty());
    // The fallbacks are the caller's.
    EXPECT_FALSE (settings.getInlineHelp (false));
    EXPECT_DOUBLE_EQ (settings.getUiScale (1.5), 1.5);
    EXPECT_FALSE (settingsFile.exists());
}

TEST_F (UserSettingsFile, WhatWeWriteJuceReadsAndWhatJuceWroteWeRead)
{
    {
        // An older or newer version's key, and one whose value JUCE stores as an element.
        juce::PropertiesFile juceFile (PluginPaths::getSettingsOptions());
        juceFile.setValue ("fromAnotherVersion", "kept");
        juce::XmlElement window ("WINDOW");
        window.setAttribute ("x", 10);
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
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>")) << text;

    juce::PropertiesFile juceFile (PluginPaths::getSettingsOptions());
    EXPECT_FALSE (juceFile.getBoolValue (SettingsKeys::inlineHelp, true));
    EXPECT_DOUBLE_EQ (juceFile.getDoubleValue (SettingsKeys::uiScale), 1.5);
    EXPECT_EQ (juceFile.getIntValue (SettingsKeys::oversampling, -1), 0);
    EXPECT_EQ (juceFile.getValue (SettingsKeys::oversamplingType), "IIR");
    EXPECT_EQ (juceFile.getValue (SettingsKeys::defaultState), "12.ABCDEFGHIJKLMNOP");
    EXPECT_EQ (juceFile.getValue ("fromAnotherVersion"), "kept");
    const auto windowBack = juceFile.getXmlValue ("window");
    ASSERT_NE (windowBack, nullptr);
    EXPECT_EQ (windowBack->getIntAttribute ("x"), 10);
    // Key names are matched exactly.
    EXPECT_TRUE (juceFile.getValue ("INLINEHELP").isEmpty());
    EXPECT_TRUE (settings.read().count ("INLINEHELP") == 0);
}

TEST_F (UserSettingsFile, BytesReadAsTheKeysTheyHoldOrAsNone)
{
    struct Case { const char* what; std::string text; UserSettings::Values expected; };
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

TEST_F (UserSettingsFile, AChangeKeepsEveryOtherKeyAsTheFileHasItThen)
{
    UserSettings mine, theirs;
    ASSERT_TRUE (mine.setDefaultState ("3.QUJD").wasOk());
    // The other object never read the file before its change.
    ASSERT_TRUE (theirs.setInlineHelp (false).wasOk());
    ASSERT_TRUE (mine.setUiScale (0.8).wasOk());

    const auto values = UserSettings().read();
    EXPECT_EQ (values, (UserSettings::Values { { "defaultState", "3.QUJD" }, { "inlineHelp", "0" }, { "uiScale", "0.8" } }));
}

TEST_F (UserSettingsFile, InstancesChangingAtOnceInOneProcessKeepEachOthersKeys)
{
    constexpr int instances = 4, changes = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < instances; ++t)
        threads.emplace_back ([t]
                              {
                                  UserSettings settings;
                                  for (int i = 1; i <= changes; ++i)
                                      ASSERT_TRUE (settings.change ({ { "instance" + juce::String (t), juce::String (i) } }).wasOk());
                              });
    for (auto& thread : threads)
        thread.join();

    const auto values = UserSettings().read();
    ASSERT_EQ (values.size(), (size_t) instances);
    for (int t = 0; t < instances; ++t)
        EXPECT_EQ (values.at ("instance" + juce::String (t)), juce::String (changes)) << t;
}

TEST_F (UserSettingsFile, InstancesChangingAtOnceInTwoProcessesKeepEachOthersKeys)
{
    // Once a change is in, the other process's changes keep it: it reads the file only
    // after the change is written.
    constexpr int changes = 100;
    const auto changeOwnKey = [] (const char* key)
    {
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

    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
        ::_exit (changeOwnKey ("child") ? 0 : 1);

    const bool parentOk = changeOwnKey ("parent");
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
    EXPECT_TRUE (parentOk);

    const auto values = UserSettings().read();
    EXPECT_EQ (values, (UserSettings::Values { { "child", juce::String (changes) }, { "parent", juce::String (changes) } }));
}
