/*
 * Drives the preset menu behind the bar. A click builds the menu from the presets manager and
 * shows it asynchronously. menuCallback sorts the picked id by range: preset picks go to the
 * listener, group-file ids to a file reveal, and commands 1 to 12 to presetActions, which opens
 * dialogs in the enclosing ModalEditorBase. Dialogs and menus reach the bar only through
 * SafePointers, so a bar deleted while one is open is not touched. After each notification the bar
 * re-reads the current names itself.
 */
#include "editor/presets/PresetBar.h"

#include "editor/PlatformActions.h"
#include "editor/presets/PresetDialogs.h"
#include "ui/ModalPanel.h"

namespace
{
constexpr int dialogWidth = 400;
constexpr int shortDialogHeight = 200;
constexpr int tallDialogHeight = 270;

juce::PopupMenu presetsSubMenu (const PresetsManager& store, int groupIndex)
{
    juce::PopupMenu sub;
    bool anyPreset = false;

    for (const auto* preset : store.presets)
    {
        // Presets of other groups, and those from index 99000 up, are left out, so the highest id
        // is 99999, just below firstGroupFileId.
        if (preset->groupIndex != groupIndex || preset->index >= PresetBar::maxListedPresets)
            continue;
        // The id is firstPresetId plus the preset's index: index 5 gives 1005.
        sub.addItem (PresetBar::firstPresetId + preset->index, preset->name, true);
        anyPreset = true;
    }

    // The reveal item appears only under a group that listed a preset; for group 2 its id is
    // 100002.
    if (anyPreset)
    {
        sub.addSeparator();
        sub.addItem (PresetBar::firstGroupFileId + groupIndex, "Reveal preset group file", true);
    }
    return sub;
}
} // namespace

PresetBar::PresetBar (Listener* listenerIn, PresetsManager* presetsManagerIn)
    : presetsManager (presetsManagerIn), listener (listenerIn)
{
    // The manager's matching runs before the names are first read, so the first display shows
    // whatever preset it settles on.
    if (presetsManager != nullptr)
        presetsManager->matchOnLoadPluginWithPreset();
    updateFromCurrentPreset();
}

PresetBar::~PresetBar() = default;

// The base bar draws nothing; GlobalPresetBar paints the box and the names.
void PresetBar::paint (juce::Graphics&) {}

void PresetBar::setDisplayedNames (const juce::String& newGroupName, const juce::String& newPresetName)
{
    groupName = newGroupName;
    presetName = newPresetName;
    repaint();
}

void PresetBar::updateFromCurrentPreset()
{
    if (presetsManager == nullptr)
        return;

    const auto current = presetsManager->getCurrentNames();
    setDisplayedNames (current.groupName, current.name);
}

juce::PopupMenu PresetBar::buildMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Presets");

    bool presetIsCurrent = false;
    bool anyGroup = false;

    if (presetsManager != nullptr)
    {
        auto& store = *presetsManager;
        // Read before the lists are used, so the groups and presets match the folder as the menu
        // opens.
        store.parsePresets();
        // A preset counts as current when its group name is not empty; otherwise update, rename
        // and remove are greyed out.
        presetIsCurrent = store.getCurrentNames().groupName.isNotEmpty();
        anyGroup = ! store.groups.isEmpty();

        if (store.presets.isEmpty())
        {
            menu.addItem (firstPresetId, "No presets found", false);
        }
        else
        {
            for (int gi = 0; gi < store.groups.size(); ++gi)
                menu.addSubMenu (groupDisplayName (store.groups.getReference (gi)), presetsSubMenu (store, gi));

            // With 99500 presets the note reads "Only the first 99000 of 99500 presets are
            // listed". Its id 999 lies below firstPresetId and outside 1 to 12, so menuCallback
            // ignores it anyway.
            if (store.presets.size() > maxListedPresets)
                menu.addItem (presetsLeftOutNote,
                              "Only the first " + juce::String (maxListedPresets) + " of "
                                  + juce::String (store.presets.size()) + " presets are listed",
                              false);
        }
    }
    else
    {
        menu.addItem (firstPresetId, "No presets found", false);
    }

    menu.addSeparator();

    juce::PopupMenu save;
    save.addItem (saveNewPreset, "Save New Preset", true);
    save.addItem (updateCurrentPreset, "Update Current Preset", presetIsCurrent);
    save.addItem (renameCurrentPreset, "Rename Current Preset", presetIsCurrent);
    save.addSeparator();
    save.addItem (removePreset, "Remove Preset", presetIsCurrent);
    menu.addSubMenu ("Save Preset", save);

    juce::PopupMenu groups;
    groups.addItem (createNewGroup, "Create New Group", true);
    groups.addItem (renameGroup, "Rename Group", anyGroup);
    groups.addItem (deleteGroup, "Delete Group", anyGroup);
    groups.addSeparator();
    groups.addItem (revealPresetsFolder, "Reveal Presets Folder", true);
    menu.addSubMenu ("Preset Groups", groups);

    menu.addSeparator();
    menu.addItem (saveAsDefault, "Save As Default", true);
    menu.addItem (resetToDefault, "Reset To Default", true);
    return menu;
}

void PresetBar::mouseDown (const juce::MouseEvent&)
{
    // Asynchronous: forComponent passes the bar to menuCallback, or null if the bar was deleted
    // before the menu closed.
    buildMenu().showMenuAsync (
        juce::PopupMenu::Options().withMinimumWidth (100).withMaximumNumColumns (3).withTargetComponent (this),
        juce::ModalCallbackFunction::forComponent (menuCallback, this));
}

void PresetBar::menuCallback (int result, PresetBar* bar)
{
    if (bar == nullptr)
        return;

    // Dismissing the menu gives 0, which matches no branch; 1000 to 99999 are preset picks, and
    // 100000 and above are group files.
    if (result >= firstPresetId && result < firstGroupFileId)
    {
        bar->notifyListener (result);
    }
    else if (result >= firstGroupFileId)
    {
        auto* store = bar->presetsManager;
        // The index is checked against the groups listed now, since the list may have changed
        // after the menu was built; it cannot be negative here.
        const int groupIndex = result - firstGroupFileId;
        if (store != nullptr && groupIndex < store->groups.size())
            PlatformActions::get().revealToUser (juce::File (store->groups.getReference (groupIndex).file));
    }
    else if (result >= saveNewPreset && result <= revealPresetsFolder)
    {
        // Codes 8 and 9 also get here but fall to the switch's default.
        bar->presetActions (result);
    }
}

void PresetBar::notifyListener (int code)
{
    // The listener may delete the bar, so its members are touched afterwards only if it is still
    // alive.
    const SafePointer<PresetBar> alive (this);

    // The int goes straight into the enum, so dialog codes 0, 3 and 4 reach the listener
    // unchanged.
    if (listener != nullptr)
        listener->presetBarChanged (static_cast<PresetCommands> (code));

    // The bar follows the store even when no editor refreshes it.
    if (alive != nullptr)
        updateFromCurrentPreset();
}

std::function<void (int)> PresetBar::makeResultCallback()
{
    // A dialog holds this callback and may outlive the bar; once the bar is gone the callback does
    // nothing.
    return [bar = SafePointer<PresetBar> (this)] (int code) {
        if (bar != nullptr)
            bar->notifyListener (code);
    };
}

void PresetBar::showDialog (juce::Component* dialog, int width, int height)
{
    // showDialog owns the dialog: with no ModalEditorBase above the bar, the dialog is deleted
    // here and never shown.
    auto* editor = findParentComponentOfClass<ModalEditorBase>();
    if (editor == nullptr)
    {
        delete dialog;
        return;
    }

    // Watched, so focus is given only if the dialog still exists after it was handed to the
    // editor.
    const juce::Component::SafePointer<juce::Component> shown (dialog);
    editor->showModalDialogTopCentred (dialog, width, height, dialogTop);

    // Every dialog derived from SavePresetDialog gets here; the delete-group dialog hides its
    // field, and focusNameField skips a field that is not showing.
    if (auto* withName = dynamic_cast<SavePresetDialog*> (shown.getComponent()))
        withName->focusNameField();
}

void PresetBar::presetActions (int code)
{
    if (presetsManager == nullptr)
        return;

    auto* store = presetsManager;

    switch (code)
    {
        case saveNewPreset:
            // Re-read so that a folder without groups shows the warning rather than a save dialog
            // with an empty group list.
            store->parsePresets();
            if (store->groups.isEmpty())
            {
                auto* alert = new AlertBoxDialog();
                alert->setTitle ("Save Preset");
                alert->setMessage ("WARNING: You must first create a Preset Group");
                showDialog (alert, dialogWidth, shortDialogHeight);
            }
            else
            {
                showDialog (new SavePresetDialog (store, makeResultCallback()), dialogWidth, tallDialogHeight);
            }
            break;

        case renameCurrentPreset:
            showDialog (new RenamePresetDialog (store, makeResultCallback()), dialogWidth, shortDialogHeight);
            break;

        case removePreset:
            showDialog (new DeletePresetDialog (store, makeResultCallback()), dialogWidth, shortDialogHeight);
            break;

        case updateCurrentPreset:
            showDialog (new UpdatePresetDialog (store, makeResultCallback()), dialogWidth, shortDialogHeight);
            break;

        case createNewGroup:
            showDialog (new CreateGroupDialog (store, makeResultCallback()), dialogWidth, shortDialogHeight);
            break;

        case renameGroup:
            // Re-read so the dialog lists the groups as they are on disk when it opens; deleting
            // does the same.
            store->parsePresets();
            showDialog (new RenameGroupDialog (store, makeResultCallback()), dialogWidth, tallDialogHeight);
            break;

        case deleteGroup:
            store->parsePresets();
            showDialog (new DeleteGroupDialog (store, makeResultCallback()), dialogWidth, tallDialogHeight);
            break;

        // Reset goes to the listener at once, without a confirmation.
        case resetToDefault: notifyListener (resetToDefault); break;

        case saveAsDefault:
        {
            auto* confirm = new OkCancelDialog();
            confirm->setTitle ("Save as Default");
            confirm->setMessage ("Are you sure you want to save current state as Default?");
            confirm->getOkButton().setButtonText ("Save");
            // Only OK notifies; the SafePointer keeps a bar that was deleted while the dialog was
            // open from being called.
            confirm->okActions.push_back ([bar = SafePointer<PresetBar> (this)] {
                if (bar != nullptr)
                    bar->notifyListener (saveAsDefault);
            });
            showDialog (confirm, dialogWidth, shortDialogHeight);
            break;
        }

        case revealPresetsFolder: PlatformActions::get().revealToUser (juce::File (store->presetsFolder)); break;

        default: break;
    }
}

//==============================================================================
GlobalPresetBar::GlobalPresetBar (Listener* listenerIn, PresetsManager* presetsManagerIn, bool twoLinesIn)
    : PresetBar (listenerIn, presetsManagerIn), twoLines (twoLinesIn)
{
}

void GlobalPresetBar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (juce::Colour (0xFF2B2B2B));
    // Inset by one pixel with a corner radius of 4; jmax prevents a negative size when the bar is
    // under two pixels.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0), 4.0f);

    g.setColour (juce::Colour (0xFFD0D0CE));
    g.setFont (juce::Font ("Default", 18.0f, juce::Font::bold));

    const auto shownName = presetName.isNotEmpty() ? presetName : juce::String ("Default");
    // The box is 6 pixels in from each side, 3 from the top and 1 from the bottom.
    const juce::Rectangle<int> box (6, 3, juce::jmax (w - 12, 0), juce::jmax (h - 4, 0));

    if (! twoLines)
    {
        g.drawFittedText (shownName, box, juce::Justification::centred, 1);
        return;
    }

    // Two lines: the preset name sits bottom-left in a box reaching 2 pixels higher, and the group
    // name goes top-left in 15-point plain type. With no preset, both lines read "Default".
    g.drawFittedText (shownName, { 6, 1, juce::jmax (w - 12, 0), juce::jmax (h - 3, 0) },
                      juce::Justification::bottomLeft, 1);
    g.setFont (juce::Font ("Default", 15.0f, juce::Font::plain));
    g.drawFittedText (presetName.isNotEmpty() ? groupName : juce::String ("Default"), box, juce::Justification::topLeft,
                      1);
}
