// The seven preset and group dialogs, each confirmed through its own OK button (or
// Return in its name field) on real group files in a folder of their own, through
// the processor's real preset store.

#include <gtest/gtest.h>

#include "editor/presets/PresetDialogs.h"
#include "tests/editor/presets/PresetTestSupport.h"
#include "tests/support/SmallDisk.h"

#include <sys/stat.h>

namespace
{
using tarnello::test::click;
using tarnello::test::PresetContents;
using tarnello::test::PresetFixture;
using juce::Rectangle;

// Each test starts with Alpha (holding Clean and Dirty) and Beta (holding Wide) on disk, the store
// parsed, and no current preset.
class PresetDialogs : public PresetFixture
{
protected:
    juce::File alpha, beta;

    void SetUp() override
    {
        PresetFixture::SetUp();
        alpha = addGroup ("Alpha", 1);
        beta = addGroup ("Beta", 2);
        addPreset ("Alpha", "Clean", 0.5);
        addPreset ("Alpha", "Dirty", 0.7);
        addPreset ("Beta", "Wide", 1.2);
        // The current preset is cleared so that no test starts with one unless it picks one.
        store.currentPreset.reset();
        store.parsePresets();
    }

    // The SafePointer becomes null once the dialog is deleted, and a closed dialog also leaves the
    // panel empty and hidden.
    void expectClosed (const juce::Component::SafePointer<juce::Component>& dialog)
    {
        EXPECT_EQ (dialog, nullptr);
        EXPECT_EQ (host.getPanel().getDialog(), nullptr);
        EXPECT_FALSE (host.getPanel().isVisible());
    }

    // The message of the alert the panel shows now, or nothing when it shows none.
    juce::String alertShown()
    {
        auto* alert = dynamic_cast<AlertBoxDialog*> (host.getPanel().getDialog());
        return alert != nullptr && host.getPanel().isVisible() ? alert->getMessage() : juce::String();
    }

    // Raw bytes are compared, so even a rewrite with the same text shows up as a change.
    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }
};

//==============================================================================
TEST_F (PresetDialogs, SaveListsTheGroupsInOrderWithTheFirstSelected)
{
    // The group box lists the groups in order, with ids 1 and 2, and the first one is selected.
    auto* dialog = show (new SavePresetDialog (&store, recordResults()));
    auto& box = dialog->getGroupBox();

    EXPECT_EQ (box.getName(), "group");
    EXPECT_EQ (dialog->getNameField().getName(), "name");
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (0), "Alpha");
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemText (1), "Beta");
    EXPECT_EQ (box.getItemId (1), 2);
    EXPECT_EQ (box.getSelectedId(), 1);
}

TEST_F (PresetDialogs, SaveStoresTheTrimmedNameInTheSelectedGroup)
{
    auto* dialog = show (new SavePresetDialog (&store, recordResults()));
    const juce::Component::SafePointer<juce::Component> alive (dialog);
    // The leading spaces and the trailing space and tab are trimmed before the save.
    dialog->getNameField().setText ("  Warm Echo \t");
    dialog->getGroupBox().setSelectedId (2);
    setGain (1.5);

    click (dialog->getOkButton());

    // The new preset goes first in Beta, and Alpha stays as it was.
    EXPECT_EQ (presetsIn (beta), (PresetContents { { "Warm Echo", 1.5 }, { "Wide", 1.2 } }));
    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Dirty", 0.7 }, { "Clean", 0.5 } }));
    EXPECT_EQ (store.currentPreset.name, "Warm Echo");
    EXPECT_EQ (store.currentPreset.groupName, "Beta");
    EXPECT_EQ (results, std::vector<int> { 0 });
    expectClosed (alive);
}

TEST_F (PresetDialogs, SaveUnderANameTakenInTheGroupReplacesThatPreset)
{
    auto* dialog = show (new SavePresetDialog (&store, recordResults()));
    dialog->getNameField().setText ("Clean");
    setGain (1.9);
    click (dialog->getOkButton());

    // Saving under a taken name replaces that preset in place: Clean keeps its position after
    // Dirty and gets the new gain.
    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Dirty", 0.7 }, { "Clean", 1.9 } }));
}

TEST_F (PresetDialogs, NameDialogsWithAnEmptyNameChangeNothingReportZeroAndClose)
{
    pick ("Dirty", "Alpha");
    const auto alphaText = alpha.loadFileAsString();
    const auto betaText = beta.loadFileAsString();

    using Make = std::function<SavePresetDialog*()>;
    // All four dialogs are made through a SavePresetDialog pointer, so each of them derives from
    // it.
    const std::pair<const char*, Make> dialogs[] = {
        { "save", [this] { return new SavePresetDialog (&store, recordResults()); } },
        { "rename preset", [this] { return new RenamePresetDialog (&store, recordResults()); } },
        { "create group", [this] { return new CreateGroupDialog (&store, recordResults()); } },
        { "rename group", [this] { return new RenameGroupDialog (&store, recordResults()); } },
    };

    for (const auto& [what, make] : dialogs)
    {
        // Empty, spaces only and mixed whitespace all count as blank.
        for (const char* blank : { "", "   ", " \t\n " })
        {
            results.clear();
            auto* dialog = show (make());
            const juce::Component::SafePointer<juce::Component> alive (dialog);
            dialog->getNameField().setText (blank);
            click (dialog->getOkButton());

            // Each blank confirm still reports 0 and closes the dialog.
            EXPECT_EQ (results, std::vector<int> { 0 }) << what;
            EXPECT_EQ (alive, nullptr) << what;
        }
    }

    // After all twelve confirms, no file is added or changed and the current preset stays.
    EXPECT_EQ (groupFiles().size(), 2);
    EXPECT_EQ (alpha.loadFileAsString(), alphaText);
    EXPECT_EQ (beta.loadFileAsString(), betaText);
    EXPECT_EQ (store.currentPreset.name, "Dirty");
}

TEST_F (PresetDialogs, NameFieldTakesAtMostFortyCharacters)
{
    auto* dialog = show (new SavePresetDialog (&store, recordResults()));
    auto& field = dialog->getNameField();

    // 41 key presses cycle a to z, so the first 40 are 26 letters plus a to n, and the 41st is
    // dropped.
    for (int i = 0; i < 41; ++i)
        field.keyPressed (juce::KeyPress ('a' + i % 26, {}, (juce::juce_wchar) ('a' + i % 26)));

    EXPECT_EQ (field.getText().length(), 40);
    EXPECT_EQ (field.getText(), "abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
}

TEST_F (PresetDialogs, ReturnInTheNameFieldSavesAndClosesEscapeOnlyCloses)
{
    {
        auto* dialog = show (new SavePresetDialog (&store, recordResults()));
        const juce::Component::SafePointer<juce::Component> alive (dialog);
        auto& field = dialog->getNameField();
        field.setText ("Keyboard");
        setGain (0.25);

        // Return closes (deletes) the dialog and the field while the field's own
        // action list runs.
        EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        expectClosed (alive);
        EXPECT_EQ (presetsIn (alpha).front(), (std::pair<juce::String, double> ("Keyboard", 0.25)));
        EXPECT_EQ (results, std::vector<int> { 0 });
    }
    {
        results.clear();
        const auto before = alpha.loadFileAsString();
        auto* dialog = show (new SavePresetDialog (&store, recordResults()));
        const juce::Component::SafePointer<juce::Component> alive (dialog);
        dialog->getNameField().setText ("Never");
        // Escape closes the dialog but neither writes nor reports anything.
        EXPECT_TRUE (dialog->getNameField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        expectClosed (alive);
        EXPECT_EQ (alpha.loadFileAsString(), before);
        EXPECT_TRUE (results.empty());
    }
}

TEST_F (PresetDialogs, CancelAndTheCloseButtonChangeNothingAndReportNothing)
{
    const auto before = alpha.loadFileAsString();
    for (bool useCloseButton : { false, true })
    {
        auto* dialog = show (new SavePresetDialog (&store, recordResults()));
        const juce::Component::SafePointer<juce::Component> alive (dialog);
        dialog->getNameField().setText ("Never");
        if (useCloseButton)
        {
            // The title bar's close button is driven through mouseDown, the event it acts on.
            auto& closeButton = dialog->getTitleBar().getCloseButton();
            closeButton.mouseDown (tarnello::test::mouseEvent (closeButton, {}));
        }
        else
        {
            click (dialog->getCancelButton());
        }
        expectClosed (alive);
    }
    EXPECT_EQ (alpha.loadFileAsString(), before);
    EXPECT_TRUE (results.empty());
}

TEST_F (PresetDialogs, SaveIntoAGroupDeletedMeanwhileWritesNowhere)
{
    auto* dialog = show (new SavePresetDialog (&store, recordResults()));
    dialog->getGroupBox().setSelectedId (2);
    dialog->getNameField().setText ("Lost");

    // Another window of the plug-in removes Beta while the dialog is open.
    ASSERT_TRUE (beta.deleteFile());
    store.parsed = false;
    const auto alphaText = alpha.loadFileAsString();

    // The save goes nowhere: it does not write into Alpha and does not recreate Beta, and it still
    // reports 0.
    click (dialog->getOkButton());
    EXPECT_EQ (alpha.loadFileAsString(), alphaText);
    EXPECT_EQ (groupFiles().size(), 1);
    EXPECT_EQ (results, std::vector<int> { 0 });
}

//==============================================================================
TEST_F (PresetDialogs, RenamePresetOffersTheCurrentNameAndRenamesItInTheFileAndTheStore)
{
    pick ("Dirty", "Alpha");
    // Rename offers the current name and hides the group box.
    auto* dialog = show (new RenamePresetDialog (&store, recordResults()), 400, 200);
    EXPECT_EQ (dialog->getNameField().getText(), "Dirty");
    EXPECT_FALSE (dialog->getGroupBox().isVisible());

    dialog->getNameField().setText ("  Crunchy ");
    click (dialog->getOkButton());

    // The renamed preset keeps its value and its place in the file.
    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Crunchy", 0.7 }, { "Clean", 0.5 } }));
    EXPECT_EQ (store.currentPreset.name, "Crunchy");
    EXPECT_EQ (results, std::vector<int> { 0 });

    // Update afterwards overwrites the renamed preset and makes no copy of the old one.
    setGain (0.9);
    auto* update = show (new UpdatePresetDialog (&store, recordResults()), 400, 200);
    click (update->getOkButton());
    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Crunchy", 0.9 }, { "Clean", 0.5 } }));
}

TEST_F (PresetDialogs, RemoveReportsThreeOnlyAfterARealRemoval)
{
    pick ("Clean", "Alpha");
    auto* dialog = show (new DeletePresetDialog (&store, recordResults()), 400, 200);
    // The message names the current preset, with no question mark.
    EXPECT_EQ (dialog->getMessage(), "Are you sure you want to remove Clean");
    click (dialog->getOkButton());

    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Dirty", 0.7 } }));
    // 3 is reported only after a real removal, which is the code that makes the editor load the
    // default.
    EXPECT_EQ (results, std::vector<int> { 3 });

    // The preset is no longer in its file: nothing is removed, and the code must not
    // make the editor throw the user's sound away for the default state.
    results.clear();
    const auto before = alpha.loadFileAsString();
    // Clean is still current but no longer in the file, so OK removes nothing and reports 0.
    click (show (new DeletePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    EXPECT_EQ (results, std::vector<int> { 0 });
    EXPECT_EQ (alpha.loadFileAsString(), before);

    // Nor without any current preset.
    results.clear();
    store.currentPreset.reset();
    click (show (new DeletePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    EXPECT_EQ (results, std::vector<int> { 0 });
    EXPECT_EQ (alpha.loadFileAsString(), before);
}

TEST_F (PresetDialogs, UpdateOverwritesThePresetInItsOwnGroupAfterGroupsMoved)
{
    // Wide is current with group index 1, which is Beta's position for now.
    pick ("Wide", "Beta");
    ASSERT_EQ (store.currentPreset.groupIndex, 1);

    // A group that sorts first moves Beta to index 2; index 1 is now Alpha's.
    const auto first = addGroup ("First", 0);
    store.parsePresets();
    ASSERT_EQ (store.findGroupIndex ("Beta", -1), 2);

    setGain (1.8);
    auto* dialog = show (new UpdatePresetDialog (&store, recordResults()), 400, 200);
    EXPECT_EQ (dialog->getMessage(), "Are you sure you want to overwrite Wide");
    click (dialog->getOkButton());

    // The update finds Beta anyway and leaves Alpha and First untouched, even though the stored
    // index 1 now points at Alpha.
    EXPECT_EQ (presetsIn (beta), (PresetContents { { "Wide", 1.8 } }));
    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Dirty", 0.7 }, { "Clean", 0.5 } }));
    EXPECT_EQ (presetsIn (first), PresetContents {});
    EXPECT_EQ (results, std::vector<int> { 4 });
}

TEST_F (PresetDialogs, UpdateWithNothingToUpdateReportsZero)
{
    // With no current preset, Update has nothing to overwrite and reports 0.
    click (show (new UpdatePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    EXPECT_EQ (results, std::vector<int> { 0 });
    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Dirty", 0.7 }, { "Clean", 0.5 } }));
}

//==============================================================================
TEST_F (PresetDialogs, CreateGroupWritesANewTrimmedGroupFileUnlessTheNameIsTaken)
{
    struct Case
    {
        const char* typed;
        bool creates;
        const char* stored;
    };
    // The order matters: the first case creates Drums, so the fourth is refused. "alpha" differs
    // from "Alpha" only in case and is created, while "Alpha " is trimmed and collides.
    for (const auto& c : { Case { "  Drums  ", true, "Drums" }, Case { "Alpha", false, "" },
                           Case { "alpha", true, "alpha" }, Case { "Drums", false, "" }, Case { "Alpha ", false, "" } })
    {
        results.clear();
        const auto before = groupFiles();
        auto* dialog = show (new CreateGroupDialog (&store, recordResults()), 400, 200);
        EXPECT_FALSE (dialog->getGroupBox().isVisible());
        dialog->getNameField().setText (c.typed);
        click (dialog->getOkButton());

        const auto after = groupFiles();
        EXPECT_EQ (results, std::vector<int> { 0 }) << c.typed;
        // Exactly one file is added when a group is created, and none otherwise.
        ASSERT_EQ (after.size(), before.size() + (c.creates ? 1 : 0)) << c.typed;
        if (c.creates)
        {
            // The new file is the one not in the earlier list.
            juce::File created;
            for (const auto& f : after)
                if (! before.contains (f))
                    created = f;
            EXPECT_EQ (groupNameIn (created), c.stored);
            EXPECT_TRUE (created.getFileName().startsWith ("tarnello-"));
            EXPECT_TRUE (created.loadFileAsString().startsWith ("<?xml")) << "JUCE's default format";
            EXPECT_EQ (presetsIn (created), PresetContents {});
        }
    }
    // After a reparse the store sees both created groups.
    store.parsePresets();
    EXPECT_TRUE (store.existsGroup ("Drums"));
    EXPECT_TRUE (store.existsGroup ("alpha"));
}

TEST_F (PresetDialogs, GroupsCreatedInTheSameSecondGetFilesOfTheirOwn)
{
    // The time figures of the file name repeat within a second: the second group must
    // not overwrite the first, whose presets would be lost.
    for (const char* name : { "One", "Two", "Three" })
    {
        // Three groups are created back to back, which easily falls within one second.
        auto* dialog = show (new CreateGroupDialog (&store, recordResults()), 400, 200);
        dialog->getNameField().setText (name);
        click (dialog->getOkButton());
    }
    // One gets a preset before more groups are made, so an overwrite of One's file would lose it.
    addPreset ("One", "Keep me", 0.3);

    for (const char* name : { "Four", "Five" })
    {
        auto* dialog = show (new CreateGroupDialog (&store, recordResults()), 400, 200);
        dialog->getNameField().setText (name);
        click (dialog->getOkButton());
    }

    juce::StringArray names;
    for (const auto& f : groupFiles())
        names.add (groupNameIn (f));
    // A case-sensitive sort gives a fixed order to compare against.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "Alpha,Beta,Five,Four,One,Three,Two");
    EXPECT_EQ (presetsIn (fileOf ("One")), (PresetContents { { "Keep me", 0.3 } }));
}

TEST_F (PresetDialogs, RenameGroupRenamesTheSelectedGroupsFileAndFollowsTheCurrentPreset)
{
    pick ("Wide", "Beta");
    auto* dialog = show (new RenameGroupDialog (&store, recordResults()));
    EXPECT_TRUE (dialog->getGroupBox().isVisible());
    EXPECT_TRUE (dialog->getNameField().isVisible());
    // Beta is selected by hand, since the box starts on Alpha.
    dialog->getGroupBox().setSelectedId (2);
    dialog->getNameField().setText (" Gamma ");
    click (dialog->getOkButton());

    // Only Beta's file gets the trimmed new name, its presets stay, and the current preset's group
    // name follows it.
    EXPECT_EQ (groupNameIn (beta), "Gamma");
    EXPECT_EQ (presetsIn (beta), (PresetContents { { "Wide", 1.2 } }));
    EXPECT_EQ (groupNameIn (alpha), "Alpha");
    EXPECT_EQ (store.currentPreset.groupName, "Gamma");
    EXPECT_EQ (results, std::vector<int> { 0 });

    // The current preset still updates into its renamed group.
    setGain (0.1);
    click (show (new UpdatePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    EXPECT_EQ (presetsIn (beta), (PresetContents { { "Wide", 0.1 } }));
}

TEST_F (PresetDialogs, RenameGroupToATakenNameChangesNothing)
{
    // The box starts on Alpha, and renaming it to Beta, a taken name, is refused with 0.
    const auto before = alpha.loadFileAsString();
    auto* dialog = show (new RenameGroupDialog (&store, recordResults()));
    dialog->getNameField().setText ("Beta");
    click (dialog->getOkButton());
    EXPECT_EQ (alpha.loadFileAsString(), before);
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST_F (PresetDialogs, DeleteGroupRemovesTheSelectedGroupsFileAndItsPresets)
{
    pick ("Clean", "Alpha");
    auto* dialog = show (new DeleteGroupDialog (&store, recordResults()));
    EXPECT_FALSE (dialog->getNameField().isVisible());
    EXPECT_EQ (dialog->getOkButton().getButtonText(), "Delete");
    // Deleting Beta removes its file but leaves Alpha and its current preset alone.
    dialog->getGroupBox().setSelectedId (2);
    click (dialog->getOkButton());

    EXPECT_FALSE (beta.exists());
    EXPECT_TRUE (alpha.existsAsFile());
    EXPECT_EQ (store.currentPreset.name, "Clean") << "another group went";
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST_F (PresetDialogs, DeletingTheCurrentPresetsGroupForgetsTheCurrentPreset)
{
    pick ("Clean", "Alpha");
    // With the box on its first entry, Alpha is the group deleted, and its current preset is
    // forgotten.
    click (show (new DeleteGroupDialog (&store, recordResults()))->getOkButton());

    EXPECT_FALSE (alpha.exists());
    EXPECT_EQ (store.currentPreset.name, "");
    EXPECT_EQ (store.currentPreset.groupName, "");

    // Update now has nowhere to write: it neither recreates Alpha nor writes into Beta.
    const auto betaText = beta.loadFileAsString();
    click (show (new UpdatePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    EXPECT_EQ (beta.loadFileAsString(), betaText);
    EXPECT_EQ (groupFiles().size(), 1);
    // The deletion and the update each report 0.
    EXPECT_EQ (results, (std::vector<int> { 0, 0 }));
}

TEST_F (PresetDialogs, DialogsWithoutAStoreOrACallbackStillClose)
{
    // With no store the group box is empty, and with no callback OK still closes each dialog.
    auto* dialog = show (new SavePresetDialog (nullptr, nullptr));
    const juce::Component::SafePointer<juce::Component> alive (dialog);
    EXPECT_EQ (dialog->getGroupBox().getNumItems(), 0);
    dialog->getNameField().setText ("Name");
    click (dialog->getOkButton());
    expectClosed (alive);

    auto* remove = show (new DeletePresetDialog (&store, nullptr), 400, 200);
    const juce::Component::SafePointer<juce::Component> removeAlive (remove);
    click (remove->getOkButton());
    expectClosed (removeAlive);
}

//==============================================================================
TEST_F (PresetDialogs, EachDialogShowsItsTitleButtonsAndRows)
{
    // One case per dialog: its title, height, OK text, which of the name field and group box show,
    // and where.
    struct Case
    {
        const char* title;
        std::function<SavePresetDialog*()> make;
        int height;
        const char* okText;
        bool field, box;
        Rectangle<int> fieldBounds, boxBounds;
    };

    // The two rows sit at y 80 and y 150; Rename Group puts the box in the upper row and the field
    // in the lower one.
    const Rectangle<int> upper (15, 80, 370, 28), lower (15, 150, 370, 28);
    const Case cases[] = {
        { "Save Preset", [this] { return new SavePresetDialog (&store, recordResults()); }, 270, "Save", true, true,
          upper, lower },
        { "Rename Preset", [this] { return new RenamePresetDialog (&store, recordResults()); }, 200, "Save", true,
          false, upper, lower },
        { "Create New Group", [this] { return new CreateGroupDialog (&store, recordResults()); }, 200, "Save", true,
          false, upper, lower },
        { "Rename Group", [this] { return new RenameGroupDialog (&store, recordResults()); }, 270, "Save", true, true,
          lower, upper },
        { "Delete Group",
          [this] { return new DeleteGroupDialog (&store, recordResults()); },
          270,
          "Delete",
          false,
          true,
          upper,
          { 15, 125, 370, 28 } },
    };

    for (const auto& c : cases)
    {
        auto* dialog = show (c.make(), 400, c.height);
        EXPECT_EQ (dialog->getTitle(), c.title);
        EXPECT_EQ (dialog->getOkButton().getButtonText(), c.okText) << c.title;
        EXPECT_EQ (dialog->getCancelButton().getButtonText(), "Cancel") << c.title;
        // The OK button sits 53 above the bottom edge, so y is 217 in a 270-high dialog and 147 in
        // a 200-high one.
        EXPECT_EQ (dialog->getOkButton().getBounds(), Rectangle<int> (73, c.height - 53, 120, 38)) << c.title;
        EXPECT_EQ (dialog->getNameField().isVisible(), c.field) << c.title;
        EXPECT_EQ (dialog->getGroupBox().isVisible(), c.box) << c.title;
        if (c.field)
        {
            EXPECT_EQ (dialog->getNameField().getBounds(), c.fieldBounds) << c.title;
        }
        if (c.box)
        {
            EXPECT_EQ (dialog->getGroupBox().getBounds(), c.boxBounds) << c.title;
        }
        // The snapshot name is the title lowercased with hyphens, as in preset-dialog-save-preset.
        tarnello::test::snapshot (host, 1.0f, {},
                                  "preset-dialog-" + juce::String (c.title).replace (" ", "-").toLowerCase());
    }

    auto* deleteGroup = show (new DeleteGroupDialog (&store, recordResults()));
    // The message fills a strip from y 44 to y 82.
    EXPECT_EQ (deleteGroup->getMessageArea(), Rectangle<int> (15, 44, 370, 38));
    EXPECT_EQ (deleteGroup->getMessage(),
               "Are you shure you want to remove the group? All presets from this group will be deleted.");
}

TEST_F (PresetDialogs, LabelsAreDrawnOneRowAboveTheirRows)
{
    auto* dialog = show (new SavePresetDialog (&store, recordResults()));
    const auto image = tarnello::test::snapshot (host, 1.0f, {}, "preset-dialog-save-labels");
    const auto origin = dialog->getPosition();

    // "Preset Name" at y 52 and "Select Group" at y 122, left-aligned; nothing between.
    EXPECT_GT (tarnello::test::countLightPixels (image, Rectangle<int> (15, 52, 120, 28) + origin), 20);
    EXPECT_GT (tarnello::test::countLightPixels (image, Rectangle<int> (15, 122, 120, 28) + origin), 20);
    EXPECT_EQ (tarnello::test::countLightPixels (image, Rectangle<int> (200, 52, 180, 28) + origin), 0);
    EXPECT_EQ (tarnello::test::countLightPixels (image, Rectangle<int> (15, 110, 370, 10) + origin), 0);

    auto* deleteGroup = show (new DeleteGroupDialog (&store, recordResults()));
    const auto deleteImage = tarnello::test::snapshot (host, 1.0f, {}, "preset-dialog-delete-group-labels");
    const auto deleteOrigin = deleteGroup->getPosition();
    // Delete Group's label is at y 97, just above its box at y 125, and its message area has drawn
    // text.
    EXPECT_GT (tarnello::test::countLightPixels (deleteImage, Rectangle<int> (15, 97, 120, 28) + deleteOrigin), 20);
    EXPECT_GT (tarnello::test::countLightPixels (deleteImage, deleteGroup->getMessageArea() + deleteOrigin), 50);
}
//==============================================================================
// What the user chose is what changes; nothing else does.

TEST_F (PresetDialogs, RenameToATakenNameIsRefusedSoUpdateAndRemoveActOnTheCurrentPresetOnly)
{
    pick ("Clean", "Alpha");
    const auto before = alpha.loadFileAsString();

    // Renaming Clean to Dirty, a name already taken, is refused, and Clean stays current.
    auto* rename = show (new RenamePresetDialog (&store, recordResults()), 400, 200);
    const juce::Component::SafePointer<juce::Component> renameAlive (rename);
    rename->getNameField().setText ("Dirty");
    click (rename->getOkButton());
    EXPECT_EQ (alpha.loadFileAsString(), before);
    EXPECT_EQ (store.currentPreset.name, "Clean");
    expectClosed (renameAlive);

    setGain (0.6);
    click (show (new UpdatePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    // Update and remove then act on Clean only and never touch Dirty.
    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Dirty", 0.7 }, { "Clean", 0.6 } }));

    click (show (new DeletePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    EXPECT_EQ (presetsIn (alpha), (PresetContents { { "Dirty", 0.7 } }));
    // The refused rename reports 0, the update 4 and the removal 3.
    EXPECT_EQ (results, (std::vector<int> { 0, 4, 3 }));
}

TEST_F (PresetDialogs, WithTwoGroupsOfOneNameRemoveTakesThePresetFromTheFileItCameFrom)
{
    // Two "Drums", made before names were checked, or by hand: a copy of the first.
    const auto first = addGroup ("Drums", 3);
    addPreset ("Drums", "Kick", 0.1);
    const auto second = folder.getChildFile ("tarnello-copy.presets");
    ASSERT_TRUE (first.copyFileTo (second));

    store.parsed = false;
    store.parsePresets();
    int secondKick = -1;
    // The preset is chosen by its group's file, since name and group name match in both copies.
    for (auto* preset : store.presets)
        if (preset->name == "Kick" && juce::File (store.groups[preset->groupIndex].file) == second)
            secondKick = preset->index;
    ASSERT_GE (secondKick, 0);
    store.loadStateFromPreset (secondKick);
    setGain (0.2);
    click (show (new UpdatePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    // The update writes only to the file the preset came from.
    EXPECT_EQ (presetsIn (second), (PresetContents { { "Kick", 0.2 } }));

    click (show (new DeletePresetDialog (&store, recordResults()), 400, 200)->getOkButton());
    EXPECT_EQ (presetsIn (second), PresetContents {});
    // The removal also takes Kick only from the second file, leaving the first one's Kick.
    EXPECT_EQ (presetsIn (first), (PresetContents { { "Kick", 0.1 } }));
    EXPECT_EQ (results, (std::vector<int> { 4, 3 }));
}

TEST_F (PresetDialogs, ASecondInstanceCannotMakeASecondGroupOfOneName)
{
    // The second store is read before Drums exists, so its own list lacks it.
    tarnello::test::TestProcessor secondProcessor;
    auto& other = *secondProcessor.presetsManager;
    other.presetsFolder = folder.getFullPathName();
    other.parsed = false;
    other.parsePresets();

    // This instance makes "Drums"; the other one's list still lacks it.
    auto* create = show (new CreateGroupDialog (&store, recordResults()), 400, 200);
    create->getNameField().setText ("Drums");
    click (create->getOkButton());
    ASSERT_EQ (groupFiles().size(), 3);

    // The stale store must still refuse Drums, both when creating and when renaming its selected
    // group to it.
    auto* again = show (new CreateGroupDialog (&other, recordResults()), 400, 200);
    again->getNameField().setText ("Drums");
    click (again->getOkButton());

    auto* rename = show (new RenameGroupDialog (&other, recordResults()));
    rename->getNameField().setText ("Drums");
    click (rename->getOkButton());

    juce::StringArray names;
    for (const auto& f : groupFiles())
        names.add (groupNameIn (f));
    names.sort (false);
    // Only one Drums file exists afterwards.
    EXPECT_EQ (names.joinIntoString (","), "Alpha,Beta,Drums");
    EXPECT_EQ (results, (std::vector<int> { 0, 0, 0 }));
}

//==============================================================================
// A save that fails leaves the file as it was and tells the user.

TEST_F (PresetDialogs, SaveOnAFullDiskKeepsTheGroupFileAndTellsTheUser)
{
    // A 128 KiB disk needs a mount, so the test is skipped when that fails.
    tarnello::test::SmallDisk disk (tarnello::test::privateHome() / "small-disk-dialogs", 128 * 1024);
    if (! disk.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";

    store.presetsFolder = disk.folder().getFullPathName();
    store.parsed = false;
    // The group is made through the store with a fixed time.
    const auto file = store.createGroupFile ("Full", juce::Time (2026, 0, 1, 10, 0, 0, 0, true));
    ASSERT_TRUE (file.existsAsFile());
    // With 30 presets the file holds more than 4096 bytes, as the check below requires, before the
    // disk is filled.
    for (int i = 0; i < 30; ++i)
        addPreset ("Full", "Preset number " + juce::String (i), i / 10.0);
    const auto before = bytesOf (file);
    ASSERT_GT (before.getSize(), 4096u);
    store.currentPreset.reset();
    disk.fill (4096);

    auto* dialog = show (new SavePresetDialog (&store, recordResults()));
    dialog->getNameField().setText ("One too many");
    click (dialog->getOkButton());

    EXPECT_EQ (bytesOf (file), before);
    // Only the group file is left on the disk, so a failed save leaves no temporary file.
    EXPECT_EQ (disk.fileNames(), juce::StringArray (file.getFileName())) << "a temporary file was left";
    EXPECT_TRUE (alertShown().startsWith ("The preset could not be saved")) << alertShown();
    // The failed save does not make the new preset current.
    EXPECT_EQ (store.currentPreset.name, "");
    EXPECT_EQ (results, std::vector<int> { 0 });
}

TEST_F (PresetDialogs, AReadOnlyGroupIsRefusedAndTheUserIsTold)
{
    pick ("Dirty", "Alpha");
    // Alpha, which holds the current preset, is made read-only; the dialogs that pick a group
    // start on Alpha.
    ASSERT_EQ (::chmod (alpha.getFullPathName().toRawUTF8(), 0444), 0);
    const auto before = bytesOf (alpha);

    struct Case
    {
        const char* what;
        std::function<BasePresetDialog*()> make;
        const char* typed;
        const char* told;
    };
    const Case cases[] = {
        { "save", [this] { return new SavePresetDialog (&store, recordResults()); }, "New",
          "The preset could not be saved" },
        { "update", [this] { return new UpdatePresetDialog (&store, recordResults()); }, nullptr,
          "The preset could not be saved" },
        { "rename", [this] { return new RenamePresetDialog (&store, recordResults()); }, "Other",
          "The preset could not be renamed" },
        { "remove", [this] { return new DeletePresetDialog (&store, recordResults()); }, nullptr,
          "The preset could not be removed" },
        { "rename group", [this] { return new RenameGroupDialog (&store, recordResults()); }, "Gamma",
          "The group could not be renamed" },
        { "delete group", [this] { return new DeleteGroupDialog (&store, recordResults()); }, nullptr,
          "The group could not be deleted" },
    };

    for (const auto& c : cases)
    {
        results.clear();
        auto* dialog = show (c.make(), 400, 270);
        // Only dialogs with a name field get text, through SavePresetDialog, which carries the
        // field.
        if (c.typed != nullptr)
            dynamic_cast<SavePresetDialog*> (dialog)->getNameField().setText (c.typed);
        click (dialog->getOkButton());

        // Each refusal tells the user through an alert, reports 0 and leaves Alpha's bytes as they
        // were.
        EXPECT_TRUE (alertShown().startsWith (c.told)) << c.what << ": " << alertShown();
        EXPECT_EQ (results, std::vector<int> { 0 }) << c.what;
        EXPECT_EQ (bytesOf (alpha), before) << c.what;
        if (juce::String (c.what) == "save")
            for (const float scale : { 1.0f, 2.0f })
                tarnello::test::snapshot (host, scale, {}, "preset-dialog-save-failed");
    }

    // The mode is checked afterwards: no operation changed the file's permissions or left a
    // writable file in its place.
    struct stat info
    {
    };
    ASSERT_EQ (::stat (alpha.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0444u);
    EXPECT_EQ (store.currentPreset.name, "Dirty");
    EXPECT_EQ (groupFiles().size(), 2);
}

//==============================================================================
TEST_F (PresetDialogs, NameFieldsDropControlCharactersAsTheyAreTypedOrPasted)
{
    auto* dialog = show (new SavePresetDialog (&store, recordResults()));
    auto& field = dialog->getNameField();

    // The C0 controls, tab, newline, carriage return, DEL and a C1 code point are all dropped,
    // leaving "Tape Echo Warm".
    field.insertTextAtCaret (juce::String ("Tape\x01 Echo\t\n\r") + juce::String::charToString (0x7f)
                             + juce::String::charToString (0x9b) + " Warm");
    EXPECT_EQ (field.getText(), "Tape Echo Warm");

    // The limit counts what is kept.
    field.setText ({});
    // 30 copies of "ab" plus a control make 90 characters; the controls are dropped first, then
    // the 40-character limit keeps 20 copies of "ab".
    field.insertTextAtCaret (juce::String::repeatedString ("ab\x02", 30));
    EXPECT_EQ (field.getText(), juce::String::repeatedString ("ab", 20));

    // Saved as typed, the file reads back in a strict reader.
    field.setText ({});
    // The bell character is dropped as it is inserted, so the file stores "Bell Tone" with no
    // character reference for it.
    field.insertTextAtCaret ("Bell\x07 Tone");
    click (dialog->getOkButton());
    EXPECT_EQ (presetsIn (alpha).front().first, "Bell Tone");
    EXPECT_FALSE (alpha.loadFileAsString().contains ("&#7;"));
}
} // namespace
