// The preset bar: its menu read as a tree of ids and texts, the menu's result fed to
// its callback directly, the dialogs and file reveals each command leads to, and the
// product's bar painted with and without a current preset.

#include <gtest/gtest.h>

#include "editor/PlatformActions.h"
#include "editor/presets/PresetBar.h"
#include "editor/presets/PresetDialogs.h"
#include "tests/editor/presets/PresetTestSupport.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using tarnello::test::click;
using tarnello::test::PresetContents;
using tarnello::test::PresetFixture;

// The menu as indented lines: "[id] text" for items, "-" for separators, "# text" for
// section headers, "> text" for sub-menus; "(off)" marks a greyed item.
void describe (const juce::PopupMenu& menu, int depth, juce::StringArray& lines)
{
    // Walks the items of one menu level in order and recurses into each sub-menu right after its
    // own line, so children appear below their parent indented two spaces deeper.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        juce::String line = juce::String::repeatedString ("  ", depth);
        if (item.isSeparator)
            line << "-";
        else if (item.isSectionHeader)
            line << "# " << item.text;
        else if (item.subMenu != nullptr)
            line << "> " << item.text;
        else
            line << "[" << item.itemID << "] " << item.text;
        // Only items that can be picked get "(off)"; separators and headers carry no enabled state
        // worth checking.
        if (! item.isSeparator && ! item.isSectionHeader && ! item.isEnabled)
            line << " (off)";
        lines.add (line);
        if (item.subMenu != nullptr)
            describe (*item.subMenu, depth + 1, lines);
    }
}

juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    describe (menu, 0, lines);
    return lines.joinIntoString ("\n");
}

// Builds the expected tail of every menu. p disables the items that need a current preset and g
// the ones that need a group, so commandsPart (false, true) marks Update, Rename and Remove
// "(off)" while Rename Group and Delete Group stay enabled.
juce::String commandsPart (bool presetIsCurrent, bool anyGroup)
{
    const juce::String p = presetIsCurrent ? "" : " (off)";
    const juce::String g = anyGroup ? "" : " (off)";
    return "-\n"
           "> Save Preset\n"
           "  [1] Save New Preset\n"
           "  [4] Update Current Preset"
           + p
           + "\n"
             "  [2] Rename Current Preset"
           + p
           + "\n"
             "  -\n"
             "  [3] Remove Preset"
           + p
           + "\n"
             "> Preset Groups\n"
             "  [5] Create New Group\n"
             "  [6] Rename Group"
           + g
           + "\n"
             "  [7] Delete Group"
           + g
           + "\n"
             "  -\n"
             "  [12] Reveal Presets Folder\n"
             "-\n"
             "[11] Save As Default\n"
             "[10] Reset To Default";
}

// Stores every command the bar sends, as an int and in call order, so a test can compare the whole
// sequence.
struct RecordingListener : PresetBar::Listener
{
    void presetBarChanged (PresetBar::PresetCommands command) override { commands.push_back ((int) command); }
    std::vector<int> commands;
};

// Records reveals and opened addresses in place of the platform, so no file browser or web page is
// opened; openWebAddress always reports success.
struct RecordingPlatform : PlatformActions
{
    void revealToUser (const juce::File& file) override { revealed.add (file.getFullPathName()); }
    bool openWebAddress (const juce::URL& address) override
    {
        opened.add (address.toString (true));
        return true;
    }
    juce::StringArray revealed, opened;
};

class PresetBarTest : public PresetFixture
{
protected:
    RecordingListener listener;
    RecordingPlatform platform;
    // Declared after platform, so platform is built first and is destroyed only after the override
    // has let go of it.
    PlatformActions::ScopedOverride platformOverride { platform };
    std::unique_ptr<GlobalPresetBar> bar;

    void SetUp() override
    {
        PresetFixture::SetUp();
        makeBar();
    }

    // Replaces any earlier bar and falls back to the fixture's listener when none is given; x =
    // 786 / 2 - 110 = 283 centres the 220-wide bar about x 393.
    void makeBar (PresetBar::Listener* barListener = nullptr)
    {
        bar = std::make_unique<GlobalPresetBar> (barListener != nullptr ? barListener : &listener, &store);
        host.addAndMakeVisible (*bar);
        bar->setBounds (786 / 2 - 110, 4, 220, 30);
    }

    // The dialog the host's panel holds right now, or null when it holds none.
    juce::Component* shownDialog() { return host.getPanel().getDialog(); }
};

//==============================================================================
TEST_F (PresetBarTest, MenuWithNoPresetFileAtAll)
{
    // With no group and no preset, the list has only a greyed placeholder that uses the first
    // preset id, 1000, and every command that needs a preset or a group is greyed.
    EXPECT_EQ (describe (bar->buildMenu()), "# Presets\n"
                                            "[1000] No presets found (off)\n"
                                                + commandsPart (false, false));
}

TEST_F (PresetBarTest, MenuWithGroupsButNoPresetsShowsNoGroupSubMenus)
{
    addGroup ("Alpha", 1);
    addGroup ("Beta", 2);
    // Groups with no presets still leave the list empty, yet they enable the group commands.
    EXPECT_EQ (describe (bar->buildMenu()), "# Presets\n"
                                            "[1000] No presets found (off)\n"
                                                + commandsPart (false, true));
}

TEST_F (PresetBarTest, MenuListsEveryGroupWithGlobalPresetIdsAndRevealIds)
{
    addGroup ("Alpha", 1);
    addGroup ("Beta", 2);
    addGroup ("Empty", 3);
    addPreset ("Alpha", "Two", 0.2);
    addPreset ("Alpha", "One", 0.1); // new presets go first in their file
    addPreset ("Beta", "Three", 0.3);
    // Making Three current enables the commands that act on the current preset.
    pick ("Three", "Beta");

    // Preset ids count on from 1000 across groups in menu order (One 1000, Two 1001, Three 1002),
    // reveal ids are 100000 plus the group's position, and an empty group shows as a greyed
    // sub-menu.
    EXPECT_EQ (describe (bar->buildMenu()), "# Presets\n"
                                            "> Alpha\n"
                                            "  [1000] One\n"
                                            "  [1001] Two\n"
                                            "  -\n"
                                            "  [100000] Reveal preset group file\n"
                                            "> Beta\n"
                                            "  [1002] Three\n"
                                            "  -\n"
                                            "  [100001] Reveal preset group file\n"
                                            "> Empty (off)\n"
                                                + commandsPart (true, true));
}

TEST_F (PresetBarTest, MenuRereadsTheFolderAfterAWrite)
{
    addGroup ("Alpha", 1);
    EXPECT_TRUE (describe (bar->buildMenu()).contains ("No presets found"));
    addPreset ("Alpha", "Fresh", 0.4);
    // A second build of the menu lists the preset added after the first build, with no explicit
    // reparse in between.
    EXPECT_TRUE (describe (bar->buildMenu()).contains ("[1000] Fresh"));
}

//==============================================================================
TEST_F (PresetBarTest, PicksAndTheDefaultGoToTheListenerAtOnce)
{
    addGroup ("Alpha", 1);
    addPreset ("Alpha", "One", 0.1);
    store.parsePresets();

    // Preset-range ids go straight to the listener without a check that the preset exists (only
    // one preset is present, yet 1002 and 99999 pass), and 10, reset to default, needs no
    // confirmation.
    for (int result : { 1000, 1002, 99999, 10 })
        PresetBar::menuCallback (result, bar.get());
    EXPECT_EQ (listener.commands, (std::vector<int> { 1000, 1002, 99999, 10 }));
    EXPECT_EQ (shownDialog(), nullptr);

    // Dismissed, unknown and unused commands do nothing, nor does a bar that is gone.
    listener.commands.clear();
    // 0 is a dismissed menu, -1, 8, 9 and 13 have no command, and 999 lies below the preset range;
    // a null bar is ignored even for 5, which would otherwise open a dialog.
    for (int result : { 0, -1, 8, 9, 13, 999 })
        PresetBar::menuCallback (result, bar.get());
    PresetBar::menuCallback (1000, nullptr);
    PresetBar::menuCallback (5, nullptr);
    EXPECT_TRUE (listener.commands.empty());
    EXPECT_EQ (shownDialog(), nullptr);
    EXPECT_TRUE (platform.revealed.isEmpty());
}

TEST_F (PresetBarTest, RevealIdsShowTheGroupFileAndTheFolderInTheFileBrowser)
{
    const auto alpha = addGroup ("Alpha", 1);
    const auto beta = addGroup ("Beta", 2);
    addPreset ("Beta", "One", 0.1);
    store.parsePresets();

    // 100001 reveals Beta's file and 100000 reveals Alpha's, 100002 names no group and reveals
    // nothing, and 12 reveals the folder; the list expected below keeps this call order.
    PresetBar::menuCallback (100001, bar.get());
    PresetBar::menuCallback (100000, bar.get());
    PresetBar::menuCallback (100002, bar.get()); // no such group
    PresetBar::menuCallback (12, bar.get());

    EXPECT_EQ (platform.revealed,
               (juce::StringArray { beta.getFullPathName(), alpha.getFullPathName(), folder.getFullPathName() }));
    EXPECT_TRUE (listener.commands.empty());
}

TEST_F (PresetBarTest, EachCommandOpensItsDialogCentredAtTop15)
{
    addGroup ("Alpha", 1);
    addPreset ("Alpha", "One", 0.1);
    pick ("One", "Alpha");

    struct Case
    {
        int command;
        const char* title;
        int height;
    };
    // Dialogs that show a group box (save, rename group, delete group) are 270 high and the others
    // 200; x 193 centres a 400-wide dialog in 786.
    for (const auto& c :
         { Case { 1, "Save Preset", 270 }, Case { 2, "Rename Preset", 200 }, Case { 3, "Remove Preset", 200 },
           Case { 4, "Update Preset", 200 }, Case { 5, "Create New Group", 200 }, Case { 6, "Rename Group", 270 },
           Case { 7, "Delete Group", 270 }, Case { 11, "Save as Default", 200 } })
    {
        PresetBar::menuCallback (c.command, bar.get());
        auto* dialog = dynamic_cast<BasicDialog*> (shownDialog());
        ASSERT_NE (dialog, nullptr) << c.command;
        EXPECT_EQ (dialog->getTitle(), c.title) << c.command;
        EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (193, 15, 400, c.height)) << c.command;
        // Showing a dialog also makes the host's panel visible.
        EXPECT_TRUE (host.getPanel().isVisible());
    }
    // Opening a dialog sends nothing; a command reaches the listener only once a dialog is
    // confirmed.
    EXPECT_TRUE (listener.commands.empty());
}

TEST_F (PresetBarTest, SaveWithoutAnyGroupWarnsInsteadOfOpeningTheSaveDialog)
{
    // With no group to save into, Save gives a warning with only an OK button in place of the save
    // dialog.
    PresetBar::menuCallback (1, bar.get());

    auto* alert = dynamic_cast<AlertBoxDialog*> (shownDialog());
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getTitle(), "Save Preset");
    EXPECT_EQ (alert->getMessage(), "WARNING: You must first create a Preset Group");
    EXPECT_EQ (alert->getBounds(), juce::Rectangle<int> (193, 15, 400, 200));
    EXPECT_FALSE (alert->getCancelButton().isVisible());

    click (alert->getOkButton());
    EXPECT_EQ (shownDialog(), nullptr);
    // Confirming the warning creates no group file and sends no command.
    EXPECT_TRUE (groupFiles().isEmpty());
    EXPECT_TRUE (listener.commands.empty());
}

TEST_F (PresetBarTest, SaveAsDefaultActsOnlyAfterTheConfirmationsSave)
{
    // Unlike reset (10), Save As Default asks first and sends 11 only on OK.
    PresetBar::menuCallback (11, bar.get());
    auto* confirm = dynamic_cast<OkCancelDialog*> (shownDialog());
    ASSERT_NE (confirm, nullptr);
    EXPECT_EQ (confirm->getMessage(), "Are you sure you want to save current state as Default?");
    EXPECT_EQ (confirm->getOkButton().getButtonText(), "Save");
    EXPECT_TRUE (listener.commands.empty());

    // Cancel closes the confirmation and sends nothing.
    click (confirm->getCancelButton());
    EXPECT_TRUE (listener.commands.empty());
    EXPECT_EQ (shownDialog(), nullptr);

    PresetBar::menuCallback (11, bar.get());
    click (dynamic_cast<OkCancelDialog*> (shownDialog())->getOkButton());
    EXPECT_EQ (listener.commands, std::vector<int> { 11 });
    EXPECT_EQ (shownDialog(), nullptr);
}

TEST_F (PresetBarTest, BarWithoutAListenerIgnoresPicksAndTheDefault)
{
    // The old bar is destroyed before its replacement is built, so a bar with no listener is the
    // only one in the host.
    bar.reset();
    bar = std::make_unique<GlobalPresetBar> (nullptr, &store);
    host.addAndMakeVisible (*bar);

    // Without a listener the picks and the reset are dropped, yet 11 still opens its confirmation,
    // and OK must close it without anything to notify.
    PresetBar::menuCallback (1000, bar.get());
    PresetBar::menuCallback (10, bar.get());
    PresetBar::menuCallback (11, bar.get());
    click (dynamic_cast<OkCancelDialog*> (shownDialog())->getOkButton());
    EXPECT_EQ (shownDialog(), nullptr);
}

TEST_F (PresetBarTest, BarOutsideAnEditorShowsNoDialog)
{
    // This bar was never added to the host, so it has no panel to show a dialog in, and neither
    // command shows one.
    GlobalPresetBar loose (&listener, &store);
    loose.presetActions (5);
    loose.presetActions (11);
    EXPECT_EQ (shownDialog(), nullptr);
}

//==============================================================================
TEST_F (PresetBarTest, DialogResultsReachTheListenerAndTheBarFollowsTheStore)
{
    addGroup ("Alpha", 1);
    addPreset ("Alpha", "Old", 0.6);
    pick ("Old", "Alpha");
    // The bar is rebuilt after the pick so it starts with the current preset's names.
    makeBar();
    EXPECT_EQ (bar->getPresetName(), "Old");
    EXPECT_EQ (bar->getGroupName(), "Alpha");

    PresetBar::menuCallback (2, bar.get());
    auto* rename = dynamic_cast<RenamePresetDialog*> (shownDialog());
    ASSERT_NE (rename, nullptr);
    rename->getNameField().setText ("New");
    click (rename->getOkButton());
    // A rename sends 0, which only refreshes, and the bar then shows the store's new name.
    EXPECT_EQ (listener.commands, std::vector<int> { 0 });
    EXPECT_EQ (bar->getPresetName(), "New");

    PresetBar::menuCallback (6, bar.get());
    auto* renameGroup = dynamic_cast<RenameGroupDialog*> (shownDialog());
    ASSERT_NE (renameGroup, nullptr);
    renameGroup->getNameField().setText ("Renamed");
    click (renameGroup->getOkButton());
    EXPECT_EQ (bar->getGroupName(), "Renamed");

    setGain (1.1);
    PresetBar::menuCallback (4, bar.get());
    click (dynamic_cast<UpdatePresetDialog*> (shownDialog())->getOkButton());
    // Update writes the current gain under the renamed preset, in the file of the renamed group.
    EXPECT_EQ (presetsIn (fileOf ("Renamed")), (PresetContents { { "New", 1.1 } }));

    PresetBar::menuCallback (3, bar.get());
    click (dynamic_cast<DeletePresetDialog*> (shownDialog())->getOkButton());
    EXPECT_EQ (presetsIn (fileOf ("Renamed")), PresetContents {});
    // Rename and group rename each send 0, update sends 4 and remove sends 3, in that order.
    EXPECT_EQ (listener.commands, (std::vector<int> { 0, 0, 4, 3 }));
}

TEST_F (PresetBarTest, RemovingTheCurrentPresetLoadsTheDefaultThroughTheEditor)
{
    // The listener does what the main editor does with code 3.
    struct EditorLike : PresetBar::Listener
    {
        PresetsManager* store = nullptr;
        std::vector<int> commands;
        void presetBarChanged (PresetBar::PresetCommands command) override
        {
            commands.push_back ((int) command);
            if (command == PresetBar::removePreset || command == PresetBar::resetToDefault)
            {
                // The default state is loaded before the current preset is cleared, so the bar
                // shows no name once the listener returns.
                store->stateManager->loadDefaultState();
                store->currentPreset.reset();
            }
        }
    } editor;
    editor.store = &store;
    makeBar (&editor);

    addGroup ("Alpha", 1);
    addPreset ("Alpha", "Loud", 1.9);
    pick ("Loud", "Alpha");
    ASSERT_DOUBLE_EQ (gain(), 1.9);

    PresetBar::menuCallback (3, bar.get());
    click (dynamic_cast<DeletePresetDialog*> (shownDialog())->getOkButton());
    EXPECT_EQ (editor.commands, std::vector<int> { 3 });
    // 1.0 is the gain that the default state restores.
    EXPECT_DOUBLE_EQ (gain(), 1.0) << "the default state";
    EXPECT_EQ (bar->getPresetName(), "");
    EXPECT_EQ (presetsIn (fileOf ("Alpha")), PresetContents {});
}

TEST_F (PresetBarTest, RemovingAPresetAnotherInstanceRemovedSaysSoAndTheBarNamesNoPresetWhileUpdatingStoresItAgain)
{
    addGroup ("Alpha", 1);
    // Gives the message of a visible alert, or an empty string when the panel shows none.
    const auto alertShown = [this] {
        auto* alert = dynamic_cast<AlertBoxDialog*> (shownDialog());
        return alert != nullptr && host.getPanel().isVisible() ? alert->getMessage() : juce::String();
    };

    // One fixture runs both commands, so each pass adds Gone and Kept again and rebuilds the bar
    // on a fresh pick of Gone.
    for (const int command : { PresetBar::removePreset, PresetBar::updateCurrentPreset })
    {
        const bool removing = command == PresetBar::removePreset;
        SCOPED_TRACE (removing ? "remove" : "update");
        addPreset ("Alpha", "Gone", 0.6);
        addPreset ("Alpha", "Kept", 0.8);
        pick ("Gone", "Alpha");
        makeBar();
        ASSERT_EQ (bar->getPresetName(), "Gone");
        {
            // Another instance removes it.
            tarnello::test::TestProcessor other;
            auto& otherStore = *other.presetsManager;
            otherStore.presetsFolder = folder.getFullPathName();
            otherStore.parsed = false;
            otherStore.parsePresets();
            // The position of Gone in the list depends on file order, so the name at index 1 is
            // checked rather than assumed.
            otherStore.loadStateFromPreset (otherStore.presets[1]->name == "Gone" ? 1 : 0);
            ASSERT_EQ (otherStore.currentPreset.name, "Gone");
            ASSERT_TRUE (otherStore.removePreset());
        }

        // The gain is changed after the removal, so any reset to the default state would show up
        // as 1.0.
        setGain (1.4);
        listener.commands.clear();
        PresetBar::menuCallback (command, bar.get());
        // Both dialogs derive from BasePresetDialog, which gives one way to reach OK for either
        // command.
        click (dynamic_cast<BasePresetDialog*> (shownDialog())->getOkButton());
        EXPECT_DOUBLE_EQ (gain(), 1.4) << "the sound stays as the user made it";

        if (removing)
        {
            EXPECT_EQ (alertShown(), "The preset could not be removed.\n\nThe preset is no longer in its group.");
            EXPECT_EQ (presetsIn (fileOf ("Alpha")), (PresetContents { { "Kept", 0.8 } }));
            EXPECT_EQ (bar->getPresetName(), "");
            // Only 0 is sent, never 3, so an editor like the one above does not throw the user's
            // sound away for the default.
            EXPECT_EQ (listener.commands, std::vector<int> { 0 }) << "only the bar is refreshed";
            for (const float scale : { 1.0f, 2.0f })
                tarnello::test::snapshot (host, scale, {}, "preset-no-longer-in-its-group");
        }
        else
        {
            // The update stores the sound under the name the bar shows.
            EXPECT_EQ (alertShown(), "");
            // Update writes the preset back under the name the bar shows, so the file holds Gone
            // with the new gain once more.
            EXPECT_EQ (presetsIn (fileOf ("Alpha")), (PresetContents { { "Gone", 1.4 }, { "Kept", 0.8 } }));
            EXPECT_EQ (bar->getPresetName(), "Gone");
            EXPECT_EQ (listener.commands, std::vector<int> { 4 });
        }
    }
}

//==============================================================================
TEST_F (PresetBarTest, ProductBarShowsThePresetNameOrDefault)
{
    // Painted with no current preset, the image has the bar's own 220 by 30 size.
    const auto withoutPreset = tarnello::test::snapshot (*bar, 1.0f, {}, "preset-bar-default");
    ASSERT_EQ (withoutPreset.getWidth(), 220);
    ASSERT_EQ (withoutPreset.getHeight(), 30);

    // Sample points: (110, 2) is inside the box at its fill colour, (0, 0) lies outside the
    // rounded corner and is transparent, and the leftmost 40 pixels of the text area are empty
    // because the name is centred.
    EXPECT_EQ (withoutPreset.getPixelAt (110, 2), juce::Colour (0xFF2B2B2B)) << "the box";
    EXPECT_EQ (withoutPreset.getPixelAt (0, 0).getAlpha(), 0) << "a rounded corner outside the box";
    EXPECT_GT (tarnello::test::countLightPixels (withoutPreset, { 6, 3, 208, 26 }), 30) << "a name is drawn";
    EXPECT_EQ (tarnello::test::countLightPixels (withoutPreset, { 6, 3, 40, 26 }), 0) << "centred";

    // The arguments are group then preset; an empty group with the preset name "Default" must draw
    // the same as no preset at all.
    bar->setDisplayedNames ("", "Default");
    const auto namedDefault = tarnello::test::snapshot (*bar, 1.0f, {}, "preset-bar-named-default");
    bar->setDisplayedNames ("Alpha", "Warm Echo");
    const auto named = tarnello::test::snapshot (*bar, 1.0f, {}, "preset-bar-warm-echo");

    // Compares pixel by pixel and relies on both images having the same size, which they do as
    // shots of the same bar.
    auto samePixels = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE (samePixels (withoutPreset, namedDefault)) << "no preset reads \"Default\"";
    EXPECT_FALSE (samePixels (withoutPreset, named));
}

TEST_F (PresetBarTest, TwoLineBarPutsTheGroupAboveThePresetName)
{
    // The third argument asks for the two-line form.
    GlobalPresetBar twoLines (&listener, &store, true);
    twoLines.setSize (220, 40);
    twoLines.setDisplayedNames ("Alpha", "Warm Echo");
    const auto image = tarnello::test::snapshot (twoLines, 1.0f, {}, "preset-bar-two-lines");

    // Both lines start at the left; the right half of the bar stays empty.
    EXPECT_GT (tarnello::test::countLightPixels (image, { 6, 3, 60, 15 }), 10);
    // The second line starts lower down, at y 22.
    EXPECT_GT (tarnello::test::countLightPixels (image, { 6, 22, 60, 16 }), 10);
    // The right-hand area from x 150 stays empty on both lines.
    EXPECT_EQ (tarnello::test::countLightPixels (image, { 150, 3, 60, 34 }), 0);
}
//==============================================================================
TEST_F (PresetBarTest, PresetIdsNeverReachTheRevealIdsAndTheMenuSaysWhatItLeftOut)
{
    // More presets than ids below the reveal ids: listed as read, without the files.
    store.parsePresets();
    // The group and its presets go into the store by hand with no file behind them, which gives
    // more presets than the menu has ids for.
    store.groups.add ({ "Huge", folder.getChildFile ("huge.presets").getFullPathName() });
    // room is the number of ids between the first preset id and the first reveal id; two more
    // presets than that are added.
    const int room = PresetBar::firstGroupFileId - PresetBar::firstPresetId;
    for (int i = 0; i < room + 2; ++i)
    {
        auto* preset = new Preset();
        preset->name = "P" + juce::String (i);
        preset->index = i;
        preset->groupName = "Huge";
        preset->groupIndex = 0;
        store.presets.add (preset);
    }
    // The list is marked as parsed, so the menu works from this hand-built list as it stands.
    store.parsed = true;

    const auto menu = bar->buildMenu();
    int presetItems = 0, highestPresetId = 0, revealItems = 0;
    juce::StringArray notes;
    // The true argument makes the iterator descend into sub-menus, so items inside the group's
    // sub-menu are counted.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator || item.isSectionHeader || item.subMenu != nullptr)
            continue;
        // Preset items are known by their "P" plus digits text; the highest id among them must
        // stay below the reveal range.
        if (item.text.startsWith ("P") && item.text.substring (1).containsOnly ("0123456789"))
        {
            ++presetItems;
            highestPresetId = juce::jmax (highestPresetId, item.itemID);
        }
        else if (item.text == "Reveal preset group file")
        {
            ++revealItems;
            // The single group is group 0, so its reveal item has exactly the first reveal id.
            EXPECT_EQ (item.itemID, PresetBar::firstGroupFileId);
        }
        else if (! item.isEnabled && item.itemID != PresetBar::firstPresetId && item.itemID >= PresetBar::firstPresetId)
        {
            ADD_FAILURE() << "a disabled item with a preset's id: " << item.text;
        }
        else if (! item.isEnabled)
        {
            // Any other greyed item is a note about what the menu left out.
            notes.add (item.text);
        }
    }

    EXPECT_EQ (presetItems, room);
    EXPECT_LT (highestPresetId, PresetBar::firstGroupFileId);
    EXPECT_EQ (revealItems, 1);
    // The note must include the count of presets that were listed.
    EXPECT_TRUE (notes.joinIntoString ("|").contains (juce::String (room))) << notes.joinIntoString ("|");

    // A pick at the top of the range loads, it does not reveal.
    PresetBar::menuCallback (highestPresetId, bar.get());
    // The highest preset id reaches the listener as a pick and triggers no reveal.
    EXPECT_EQ (listener.commands, std::vector<int> { highestPresetId });
    EXPECT_TRUE (platform.revealed.isEmpty());
}

//==============================================================================
TEST_F (PresetBarTest, AHostRestoringStatesRacesNeitherTheBarNorTheDialogsReadingTheCurrentPreset)
{
    addGroup ("Alpha", 1);
    addPreset ("Alpha", "Mine", 0.4);

    // Two chunks whose preset and group names belong together.
    std::vector<juce::MemoryBlock> chunks;
    for (const char* suffix : { "A", "B" })
    {
        // Each chunk stores a matching preset and group name pair taken from the processor's
        // state.
        store.currentPreset.name = juce::String ("Preset ") + suffix;
        store.currentPreset.groupName = juce::String ("Group ") + suffix;
        chunks.push_back (tarnello::test::stateChunk (processor));
    }

    std::atomic<bool> stop { false };
    // The host thread keeps restoring the two chunks in turn until stop is set.
    std::thread hostThread ([&] {
        for (size_t i = 0; ! stop.load(); ++i)
        {
            const auto& chunk = chunks[i % chunks.size()];
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
    });

    // In 300 rounds the bar must always show a matching group and preset pair, never a mix of the
    // two chunks, while the menu and the dialogs that read the current preset are built on the
    // same thread.
    for (int i = 0; i < 300; ++i)
    {
        bar->updateFromCurrentPreset();
        const auto shown = bar->getGroupName() + "/" + bar->getPresetName();
        EXPECT_TRUE (shown == "Group A/Preset A" || shown == "Group B/Preset B") << shown;
        bar->buildMenu();
        // Each dialog is built and destroyed at once, only to run its constructor's read of the
        // current preset during the race.
        delete new DeletePresetDialog (&store, {});
        delete new UpdatePresetDialog (&store, {});
        delete new RenamePresetDialog (&store, {});
    }

    // The loop is stopped before the join, so the host thread ends and the chunks it reads outlive
    // it.
    stop = true;
    hostThread.join();
}
} // namespace
