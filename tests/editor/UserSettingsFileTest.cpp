// The user settings file as the product's instances share it: what one instance
// stores survives another's change, a change that cannot be written leaves the file
// as it was and tells the user, and a file that is no settings file gives the
// defaults, at once, and is not written over.

#include "tests/support/gui/ProductEditorFixture.h"

#include "framework/AtomicFileWriter.h"
#include "framework/UserFilesLock.h"
#include "framework/UserSettings.h"

#include "tests/support/FifoWatchdog.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/gui/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace tarnello::test;

// Another instance of the product beside the fixture's, with its editor open.
struct SecondInstance
{
    // The processor is declared first, so it is built before the editor that createEditor makes
    // for it.
    std::unique_ptr<TarnelloAudioProcessor> processor { static_cast<TarnelloAudioProcessor*> (createPluginFilter()) };
    std::unique_ptr<ScaledPluginEditor> window { static_cast<ScaledPluginEditor*> (processor->createEditor()) };

    // The window is destroyed before the processor it refers to.
    ~SecondInstance() { window.reset(); }

    // Assumes the inner editor is a PluginEditor; the reference would be invalid otherwise.
    PluginEditor& editor() { return *dynamic_cast<PluginEditor*> (window->getInnerEditor()); }
};

// Points the per-user folder of the instances made meanwhile somewhere else.
struct ScopedConfigHome
{
    // Keeps the previous value and restores it in the destructor. Meanwhile the settings path
    // follows the new folder, as the test below checks with isAChildOf.
    explicit ScopedConfigHome (const juce::File& folder)
    {
        if (const char* old = std::getenv ("XDG_CONFIG_HOME"))
            previous = old;
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedConfigHome() { ::setenv ("XDG_CONFIG_HOME", previous.c_str(), 1); }

    std::string previous;
};

// Loads the whole file, so tests can compare it byte for byte.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// An empty string means no alert is showing: either the panel is hidden or its dialog is not an
// AlertBoxDialog.
juce::String alertShownBy (DovrethEditor& shown)
{
    auto* alert = dynamic_cast<AlertBoxDialog*> (shown.modalPanel->getDialog());
    return alert != nullptr && shown.modalPanel->isVisible() ? alert->getMessage() : juce::String();
}

// Worked out anew on each call, so it follows the current XDG_CONFIG_HOME.
juce::File settingsFileNow()
{
    return PluginPaths::getSettingsOptions().getDefaultFile();
}

TEST_F (ProductEditorTest, WhatOneInstanceStoresSurvivesAnotherInstancesChange)
{
    openEditor();
    SecondInstance other;

    // The first instance stores a default state.
    editor->presetBarChanged (PresetBar::saveAsDefault);
    const auto stored = settingsFile.get (SettingsKeys::defaultState);
    ASSERT_TRUE (stored.has_value());

    int none = 0;
    // The second instance turns tooltips off while the first instance's default state is in the
    // file.
    other.editor().sideMenuAction (SideMenu::EnableTooltips, &none);
    command (SideMenu::SaveOversampling);

    // Each write must merge into the keys already in the file, not replace the file with one
    // instance's own view of it.
    EXPECT_EQ (settingsFile.get (SettingsKeys::defaultState), stored) << "the other instance dropped the default state";
    EXPECT_EQ (settingsFile.get (SettingsKeys::inlineHelp), juce::String ("0"));
    EXPECT_EQ (settingsFile.get (SettingsKeys::oversamplingType), juce::String ("IIR"));
    EXPECT_EQ (settingsFile.get (SettingsKeys::oversampling), juce::String ("0"));
}

TEST_F (ProductEditorTest, ASettingThatCannotBeWrittenLeavesTheFileAsItWasAndTellsTheUser)
{
    // A 128 KiB disk; the test is skipped where it can't be mounted.
    SmallDisk disk (privateHome() / "small-disk-settings", 128 * 1024);
    if (! disk.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    const ScopedConfigHome configHome (disk.folder());

    // Remade after the folder changed, so the new processor uses the file on the small disk.
    processor.reset (static_cast<TarnelloAudioProcessor*> (createPluginFilter()));
    const auto settings = settingsFileNow();
    ASSERT_TRUE (settings.isAChildOf (disk.folder()));
    {
        // As the user has it: a scale, a default state, and a key of another version.
        juce::PropertiesFile file (PluginPaths::getSettingsOptions());
        file.setValue (SettingsKeys::uiScale, 1.25);
        // 3200 characters of default state and 3000 of notes make the file larger than 4096 bytes.
        file.setValue (SettingsKeys::defaultState, juce::String::repeatedString ("QUJD", 800));
        file.setValue ("notes", juce::String::repeatedString ("n", 3000));
        ASSERT_TRUE (file.saveIfNeeded());
    }
    const auto before = bytesOf (settings);
    // The file must be larger than 4096 bytes, the amount passed to disk.fill below.
    ASSERT_GT (before.getSize(), 4096u);
    // The folder's entries, counted again later to show that no temporary file stayed behind.
    const auto namesBefore = settings.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false);

    openEditor();
    disk.fill (4096);
    command (SideMenu::EnableTooltips);

    // A failed write leaves every byte of the file as it was.
    EXPECT_EQ (bytesOf (settings), before);
    EXPECT_TRUE (alertShownBy (*editor).startsWith ("The settings could not be saved")) << alertShownBy (*editor);
    EXPECT_EQ (settings.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false).size(),
               namesBefore.size())
        << "a temporary file was left";

    command (SideMenu::SaveOversampling);
    EXPECT_EQ (bytesOf (settings), before);
    EXPECT_TRUE (alertShownBy (*editor).startsWith ("The settings could not be saved")) << alertShownBy (*editor);

    // Nor on the way out.
    closeEditor();
    processor.reset();
    EXPECT_EQ (bytesOf (settings), before);
}

TEST_F (ProductEditorTest, AScaleThatCannotBeSavedAfterAResizeIsToldOnceUntilASaveSucceeds)
{
    // A disk that takes no byte, without needing a small disk of our own.
    struct FullDisk : AtomicFileWriter::Io
    {
        ssize_t write (int, const void*, std::size_t) override
        {
            errno = ENOSPC;
            return -1;
        }
    } full;

    openEditor();
    // A drag in a few steps, then the quiet period after which the window stores its scale.
    const auto drag = [this] (std::initializer_list<int> widths) {
        for (const int width : widths)
        {
            window->setSize (width, width * 304 / 786);
            static_cast<juce::Timer&> (*window).timerCallback();
        }
        static_cast<juce::Timer&> (*window).timerCallback();
    };
    const auto dismiss = [this] {
        if (auto* alert = dynamic_cast<AlertBoxDialog*> (editor->modalPanel->getDialog()))
            tarnello::test::click (alert->getOkButton());
    };

    {
        // While this lives, writes through AtomicFileWriter fail.
        const AtomicFileWriter::ScopedIoForTesting failing (full);
        drag ({ 830, 900, 983 });
        EXPECT_EQ (alertShownBy (*editor), "The settings could not be saved.\n\nNo space left on device.");
        // Snapshots of the alert at scale 1 and 2.
        for (const float scale : { 1.0f, 2.0f })
            tarnello::test::snapshot (*editor, scale, {}, "ui-scale-not-saved");
        dismiss();

        // The same failure again is no news.
        drag ({ 1000, 1179 });
        EXPECT_EQ (alertShownBy (*editor), "");
        EXPECT_FALSE (settingsFile.get (SettingsKeys::uiScale).has_value());
    }

    // With writes working again, 983 stores 1.25 and shows no alert.
    drag ({ 983 });
    EXPECT_EQ (alertShownBy (*editor), "");
    EXPECT_EQ (settingsFile.get (SettingsKeys::uiScale), juce::String ("1.25"));

    // After a save that worked, a new failure is told again.
    const AtomicFileWriter::ScopedIoForTesting failing (full);
    // The previous save succeeded, so this failure is shown again and the file keeps 1.25.
    drag ({ 1179 });
    EXPECT_EQ (alertShownBy (*editor), "The settings could not be saved.\n\nNo space left on device.");
    EXPECT_EQ (settingsFile.get (SettingsKeys::uiScale), juce::String ("1.25"));
}

TEST_F (ProductEditorTest, ALockThatCannotBeTakenIsASettingNotSavedAndToldToTheUser)
{
    openEditor();
    command (SideMenu::EnableTooltips);
    const auto before = bytesOf (settingsFileNow());
    const auto lock = UserFilesLock::getLockFile();
    // A short wait for the lock, so the case where another instance holds it fails fast.
    const UserFilesLock::ScopedTimeoutForTesting briefly (50);

    struct Case
    {
        const char* what;
        juce::String told;
    };
    const Case cases[] = {
        { "a link in the lock file's place", "The lock file " + lock.getFullPathName() + " is a link." },
        { "another instance holding the lock",
          "Another instance keeps the lock file " + lock.getFullPathName() + " locked." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The first case is the link case, found by comparing addresses.
        const bool link = &c == &cases[0];
        std::atomic<bool> held { false }, done { false };
        std::thread holder;
        if (link)
        {
            // A symbolic link stands in the lock file's place.
            ASSERT_EQ (::symlink ("somewhere else", lock.getFullPathName().toRawUTF8()), 0);
        }
        else
        {
            // Takes the lock on another thread and keeps it until `done` is set. The main thread
            // waits for `held` so the command runs while the lock is taken.
            holder = std::thread ([&] {
                const UserFilesLock other;
                held = other.isHeld();
                while (! done)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            });
            while (! held)
                std::this_thread::yield();
        }

        command (SideMenu::EnableTooltips);
        EXPECT_EQ (alertShownBy (*editor), "The settings could not be saved.\n\n" + c.told);
        // The file is unchanged whichever way the lock failed.
        EXPECT_TRUE (bytesOf (settingsFileNow()) == before);
        for (const float scale : { 1.0f, 2.0f })
            tarnello::test::snapshot (*editor, scale, {}, link ? "settings-lock-is-a-link" : "settings-lock-held");

        // Releases the holder and removes the link, so the next case and later tests find the lock
        // file free.
        done = true;
        if (holder.joinable())
            holder.join();
        if (link)
        {
            ASSERT_EQ (::unlink (lock.getFullPathName().toRawUTF8()), 0);
        }
    }
}

TEST_F (ProductEditorTest, ASettingsFileThatIsNoSettingsFileGivesTheDefaultsAndIsNotWrittenOver)
{
    const auto settings = settingsFileNow();
    // Values the defaults don't have: help off and scale 1.5. If the file were used, help would
    // read false and the scale 1.5; the defaults (help on, scale 1) show it was not used.
    const juce::String helpOffScaled = "<VALUE name=\"inlineHelp\" val=\"0\"/><VALUE name=\"uiScale\" val=\"1.5\"/>";
    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

    struct Case
    {
        const char* what;
        std::function<void()> make;
        // Marks the case whose content must not be read beforehand, because opening a FIFO for
        // reading would block.
        bool isFifo = false;
    };
    const Case cases[] = {
        { "nested 40000 deep", [&] { settings.replaceWithText (header + "<PROPERTIES>" + helpOffScaled
                                                               + juce::String::repeatedString ("<a>", 40000)); } },
        { "a self-referencing entity", [&] { settings.replaceWithText (
              "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY a \"x&a;\">]><PROPERTIES>" + helpOffScaled
              + "<VALUE name=\"k\" val=\"&a;\"/></PROPERTIES>"); } },
        { "a FIFO", [&] { ASSERT_EQ (::mkfifo (settings.getFullPathName().toRawUTF8(), 0644), 0); }, true },
        { "a link to /dev/zero", [&] { ASSERT_EQ (::symlink ("/dev/zero", settings.getFullPathName().toRawUTF8()), 0); } },
        { "a link to /dev/urandom", [&] { ASSERT_EQ (::symlink ("/dev/urandom", settings.getFullPathName().toRawUTF8()), 0); } },
        { "3 GB", [&] {
              settings.replaceWithText (header + "<PROPERTIES>" + helpOffScaled + "</PROPERTIES>");
              // Extends the small file to 3 GiB (3 << 30) without writing it.
              ASSERT_EQ (::truncate (settings.getFullPathName().toRawUTF8(), (off_t) 3 << 30), 0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Nothing is open while the file is made, so no instance writes over it meanwhile.
        closeEditor();
        processor.reset();
        settings.deleteFile();
        settings.getParentDirectory().createDirectory();
        c.make();

        struct stat before
        {
        };
        ASSERT_EQ (::lstat (settings.getFullPathName().toRawUTF8(), &before), 0);
        // Content is read only from a regular file of up to 1 MiB. A FIFO would block, a link
        // would read its device, and the 3 GiB file is too large.
        const auto contentBefore = c.isFifo || S_ISLNK (before.st_mode) || before.st_size > (1 << 20)
                                       ? juce::MemoryBlock()
                                       : bytesOf (settings);
        {
            // Watches the path while an instance opens and closes, to tell whether the file was
            // read as a FIFO.
            const FifoWatchdog watchdog ({ settings });
            processor.reset (static_cast<TarnelloAudioProcessor*> (createPluginFilter()));
            openEditor();
            EXPECT_TRUE (processor->inlineHelp);
            EXPECT_FLOAT_EQ (processor->uiScale, 1.0f);
            // The default module must load even though the settings are unreadable.
            EXPECT_NE (panel(), nullptr) << "the default module is missing";
            closeEditor();
            processor.reset();
            EXPECT_FALSE (watchdog.fired()) << "the settings were read from a FIFO";
        }

        struct stat after
        {
        };
        ASSERT_EQ (::lstat (settings.getFullPathName().toRawUTF8(), &after), 0);
        // lstat doesn't follow links, so unchanged mode, size and modification time show the entry
        // itself was neither written nor replaced.
        EXPECT_EQ (after.st_mode, before.st_mode);
        EXPECT_EQ (after.st_size, before.st_size);
        EXPECT_EQ (after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ (after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        if (contentBefore.getSize() > 0)
        {
            EXPECT_EQ (bytesOf (settings), contentBefore);
        }

        // Gone before the fixture's own reader looks at the file.
        settings.deleteFile();
    }
}

TEST_F (ProductEditorTest, ASettingsFileWithTooManyKeysGivesTheDefaultsQuickly)
{
    // What a careless tool could leave behind: every key distinct, the product's own
    // among them. JUCE's parser would pool the names in quadratic time; past the
    // settings file's bounds the file reads as the defaults at once.
    juce::MemoryOutputStream text;
    // 50000 distinct keys, with the product's help switched off last. The help is expected on, so
    // none of it was used.
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    for (int i = 0; i < 50000; ++i)
        text << "  <VALUE name=\"key" << i << "\" val=\"" << i << "\"/>\n";
    text << "  <VALUE name=\"inlineHelp\" val=\"0\"/>\n</PROPERTIES>\n";
    const auto settings = settingsFileNow();
    ASSERT_TRUE (settings.replaceWithText (text.toString()));
    const auto before = bytesOf (settings);

    processor.reset (static_cast<TarnelloAudioProcessor*> (createPluginFilter()));
    openEditor();
    EXPECT_TRUE (processor->inlineHelp);
    EXPECT_EQ (bytesOf (settings), before) << "read, never rewritten";

    // The user's own change makes it a settings file of ours again.
    command (SideMenu::EnableTooltips);
    // After the user's change the file holds only the product's key: the 50000 foreign keys are
    // gone.
    const auto values = UserSettings (settings).read();
    EXPECT_EQ (values.size(), 1u);
    EXPECT_EQ (values.at (SettingsKeys::inlineHelp), "0");

    // Closes and removes the file so the next test starts without it.
    closeEditor();
    processor.reset();
    settings.deleteFile();
}
} // namespace
