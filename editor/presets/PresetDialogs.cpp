/*
 * Implements the preset and group dialogs. On OK, BasePresetDialog runs the subclass's applyOk,
 * which may record a failure text. It then reports the returned code to the result callback and
 * closes; if a failure was recorded, it shows an alert in the same editor. SavePresetDialog
 * supplies the name field and the group box and remembers each listed group's file, so a selection
 * is found again after the store re-reads its folder; its subclasses change labels, layout or
 * applyName. The current-preset dialogs each run one store operation taken from a constant
 * Question table.
 */
#include "editor/presets/PresetDialogs.h"

#include "editor/presets/PresetBar.h"

namespace
{
const juce::Colour labelColour = juce::Colours::white.withAlpha ((juce::uint8) 0xDD);
// How far the delete dialog raises its group row, making room for the message above it.
constexpr int deleteGroupRowLift = 25;
// The alert that tells of a failure, sized as the preset bar's alerts.
constexpr int alertWidth = 400;
constexpr int alertHeight = 200;

juce::Font labelFont()
{
    return juce::Font ("Default", 16.0f, juce::Font::plain);
}

// What may be typed or pasted into a name field: at most `maxLength` characters, and
// no control characters, which a strict XML reader refuses in a group file.
class NameFilter : public juce::TextEditor::InputFilter
{
public:
    explicit NameFilter (int maxLengthIn) : maxLength (maxLengthIn) {}

    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override
    {
        // The room left once the highlighted text is replaced: with a limit of 40, 38 characters
        // typed and 5 selected, it is 7.
        const int room = maxLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength());
        // Control characters are removed before cutting, so they take no room; jmax turns a
        // negative room, from text already over the limit, into an empty insert.
        return PresetsManager::withoutControlCharacters (newInput).substring (0, juce::jmax (0, room));
    }

private:
    const int maxLength;
};
} // namespace

juce::String groupDisplayName (const PresetsManager::PresetGroup& group)
{
    // A file Warm.xml with no group name shows as Warm.
    return group.name.isNotEmpty() ? group.name : juce::File (group.file).getFileNameWithoutExtension();
}

//==============================================================================
BasePresetDialog::BasePresetDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn)
    : presetsManager (presetsManagerIn), resultCallback (std::move (resultCallbackIn))
{
    okButton->addListener (this);
    cancelButton->addListener (this);
}

BasePresetDialog::~BasePresetDialog()
{
    okButton->removeListener (this);
    cancelButton->removeListener (this);
}

void BasePresetDialog::closeDialog()
{
    closeThroughPanel();
}

void BasePresetDialog::tellFailure (const juce::String& what)
{
    // Only recorded here; buttonClicked shows it after the dialog has closed.
    failure = what;
}

void BasePresetDialog::tellStoreFailure (const juce::String& what)
{
    // Without a reason from the store, nothing is recorded and no alert follows; otherwise the
    // alert reads the given text, a blank line, the reason and a full stop.
    if (presetsManager != nullptr && presetsManager->getLastFailure().isNotEmpty())
        tellFailure (what + "\n\n" + presetsManager->getLastFailure() + ".");
}

void BasePresetDialog::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
    {
        // The editor is found and the title copied now, before the callback or closing can delete
        // the dialog or take it out of the editor.
        const SafePointer<BasePresetDialog> alive (this);
        const SafePointer<juce::Component> editor (
            dynamic_cast<juce::Component*> (findParentComponentOfClass<ModalEditorBase>()));
        const auto title = getTitle();
        // Cleared so that text from an earlier OK is never shown again.
        failure.clear();
        // A dialog without a store does no work and reports done.
        const int code = presetsManager != nullptr ? applyOk() : done;
        // Copied for the same reason; the callback is also copied below, so it stays valid while
        // it runs even if the dialog is deleted.
        const auto told = failure;

        // The callback reaches the main editor, which may replace this dialog.
        if (auto callback = resultCallback)
            callback (code);

        // Closed only when the callback left the dialog alive.
        if (alive != nullptr)
            closeDialog();

        // The alert goes into the editor after closing, and only if the editor still exists.
        if (told.isNotEmpty() && editor != nullptr)
        {
            auto* alert = new AlertBoxDialog();
            alert->setTitle (title);
            alert->setMessage (told);
            dynamic_cast<ModalEditorBase*> (editor.getComponent())
                ->showModalDialogTopCentred (alert, alertWidth, alertHeight, PresetBar::dialogTop);
        }
    }
    else if (button == cancelButton.get())
    {
        closeDialog();
    }
}

//==============================================================================
SavePresetDialog::SavePresetDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn)
    : BasePresetDialog (presetsManagerIn, std::move (resultCallbackIn)),
      groupBox (std::make_unique<juce::ComboBox> ("group")),
      nameField (std::make_unique<PluginTextEditor> ("name"))
{
    setTitle ("Save Preset");
    okButton->setButtonText ("Save");
    nameRowLabel = "Preset Name";
    groupRowLabel = "Select Group";

    if (presetsManager != nullptr)
    {
        for (int gi = 0; gi < presetsManager->groups.size(); ++gi)
        {
            const auto& group = presetsManager->groups.getReference (gi);
            // groupFiles keeps each list position's file; combo ids are the index plus 1, since a
            // ComboBox id of 0 means nothing is selected.
            groupFiles.add (group.file);
            groupBox->addItem (groupDisplayName (group), gi + 1);
        }
    }
    if (groupBox->getNumItems() > 0)
        groupBox->setSelectedItemIndex (0, juce::dontSendNotification);

    // true: the text editor owns the filter and deletes it.
    nameField->setInputFilter (new NameFilter (maxNameLength), true);
    // Return acts as OK and Escape as Cancel.
    nameField->returnActions.push_back ([this] { buttonClicked (okButton.get()); });
    nameField->escapeActions.push_back ([this] { closeDialog(); });

    addAndMakeVisible (*groupBox);
    addAndMakeVisible (*nameField);
}

SavePresetDialog::~SavePresetDialog() = default;

juce::String SavePresetDialog::getTypedName() const
{
    // A name of spaces alone becomes empty, and applyOk then does nothing.
    return PresetsManager::withoutControlCharacters (nameField->getText()).trim();
}

void SavePresetDialog::focusNameField()
{
    // Focus is not taken for a hidden field, as in the delete-group dialog.
    if (nameField->isShowing())
        nameField->grabKeyboardFocus();
}

void SavePresetDialog::askForNameOnly (const juce::String& title, const juce::String& nameLabel)
{
    setTitle (title);
    nameRowLabel = nameLabel;
    groupRowLabel.clear();
    // Hiding the box and clearing its label leaves only the name row drawn.
    groupBox->setVisible (false);
}

int SavePresetDialog::selectedGroupIndex() const
{
    // No selection gives id 0 and so -1, as does a position past the recorded files.
    const int listed = groupBox->getSelectedId() - 1;
    if (presetsManager == nullptr || ! juce::isPositiveAndBelow (listed, groupFiles.size()))
        return -1;

    // The store re-reads before the file is looked up, so a group that was moved in the list since
    // the dialog opened is still found by its file, and one that was deleted gives -1.
    presetsManager->parsePresets();
    return presetsManager->findGroupIndexOfFile (groupFiles[listed]);
}

void SavePresetDialog::layOutRows()
{
    const int rowWidth = juce::jmax (getWidth() - 2 * margin, 0);
    // The group row starts 2.5 rows below the name row, which starts at y 80: 28 times 2.5 is 70,
    // so the group row sits at y 150, leaving a row's height for its label. In a dialog 400 wide,
    // each row is 370 wide.
    const int nameTop = 80;
    nameRow = { margin, nameTop, rowWidth, rowHeight };
    groupRow = { margin, nameTop + (int) (rowHeight * 2.5), rowWidth, rowHeight };
}

void SavePresetDialog::resized()
{
    BasicOkCancelTextDialog::resized();
    layOutRows();
    nameField->setBounds (nameRow);
    groupBox->setBounds (groupRow);
}

void SavePresetDialog::paintRowLabels (juce::Graphics& g) const
{
    g.setColour (labelColour);
    g.setFont (labelFont());
    if (nameRowLabel.isNotEmpty())
        g.drawText (nameRowLabel, nameRow.translated (0, -rowHeight), juce::Justification::centredLeft, true);
    if (groupRowLabel.isNotEmpty())
        g.drawText (groupRowLabel, groupRow.translated (0, -rowHeight), juce::Justification::centredLeft, true);
}

void SavePresetDialog::paint (juce::Graphics& g)
{
    // The rows stand where the text dialog writes its message: the box alone is drawn.
    BasicDialog::paint (g); // NOLINT(bugprone-parent-virtual-call)
    paintRowLabels (g);
}

int SavePresetDialog::applyOk()
{
    // An empty name still reports done, and the dialog closes with nothing saved.
    if (const auto name = getTypedName(); name.isNotEmpty())
        applyName (name);
    return done;
}

void SavePresetDialog::applyName (const juce::String& name)
{
    const int groupIndex = selectedGroupIndex();
    // The group vanished after the dialog opened: the failure is reported without asking the
    // store.
    if (groupIndex < 0)
        tellFailure ("The preset could not be saved.\n\nIts group is gone.");
    else if (! presetsManager->saveStateToPreset (groupIndex, name))
        tellStoreFailure ("The preset could not be saved.");
}

//==============================================================================
RenamePresetDialog::RenamePresetDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn)
    : SavePresetDialog (presetsManagerIn, std::move (resultCallbackIn))
{
    askForNameOnly ("Rename Preset", "Rename to");
    if (presetsManager != nullptr)
        nameField->setText (presetsManager->getCurrentNames().name, false);
    nameField->setSelectAllWhenFocused (true);
}

void RenamePresetDialog::applyName (const juce::String& name)
{
    // A name another preset of the group has is refused as an empty one is.
    if (! presetsManager->renameCurrentPreset (name))
        tellStoreFailure ("The preset could not be renamed.");
}

//==============================================================================
CreateGroupDialog::CreateGroupDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn)
    : SavePresetDialog (presetsManagerIn, std::move (resultCallbackIn))
{
    askForNameOnly ("Create New Group", "Group Name");
}

// An empty File returned means the store did not create the group.
void CreateGroupDialog::applyName (const juce::String& name)
{
    // The store reads the folder again and refuses a name a group file already has.
    if (presetsManager->createGroupFile (name) == juce::File())
        tellStoreFailure ("The group could not be created.");
}

//==============================================================================
RenameGroupDialog::RenameGroupDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn)
    : SavePresetDialog (presetsManagerIn, std::move (resultCallbackIn))
{
    setTitle ("Rename Group");
    // The labels are swapped to follow the rows swapped in resized, with the group box in the
    // upper row.
    nameRowLabel = "Select a group";
    groupRowLabel = "New Group Name";
}

void RenameGroupDialog::resized()
{
    // The rows are placed here, the other way round from the save dialog's.
    BasicOkCancelTextDialog::resized(); // NOLINT(bugprone-parent-virtual-call)
    layOutRows();
    groupBox->setBounds (nameRow);
    nameField->setBounds (groupRow);
}

void RenameGroupDialog::applyName (const juce::String& name)
{
    const int groupIndex = selectedGroupIndex();
    // A group gone since the dialog opened (-1) is skipped with no alert, unlike in the save
    // dialog.
    if (groupIndex >= 0 && ! presetsManager->renameGroup (groupIndex, name))
        tellStoreFailure ("The group could not be renamed.");
}

//==============================================================================
DeleteGroupDialog::DeleteGroupDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn)
    : SavePresetDialog (presetsManagerIn, std::move (resultCallbackIn))
{
    setTitle ("Delete Group");
    okButton->setButtonText ("Delete");
    nameRowLabel.clear();
    groupRowLabel = "Select Group";
    nameField->setVisible (false);
    setMessage ("Are you shure you want to remove the group? All presets from this group will be deleted.");
}

void DeleteGroupDialog::resized()
{
    // The rows are placed here, the group row lifted under the message.
    BasicOkCancelTextDialog::resized(); // NOLINT(bugprone-parent-virtual-call)
    layOutRows();
    // With the layout above, the group row moves from y 150 to 125.
    groupRow.translate (0, -deleteGroupRowLift);
    nameField->setBounds (nameRow);
    groupBox->setBounds (groupRow);

    const int titleBottom = titleBar->getBottom();
    // The message fills from below the title to 58 pixels above the group row: with a title ending
    // at 40 it spans y 55 to 82, above the group label at 97.
    messageArea = { margin, titleBottom + margin, getWidth() - 2 * margin, groupRow.getY() - titleBottom - 58 };
}

void DeleteGroupDialog::paint (juce::Graphics& g)
{
    // The message goes in its own area above the rows, not where the text dialog puts it.
    BasicDialog::paint (g); // NOLINT(bugprone-parent-virtual-call)
    paintRowLabels (g);
    g.setColour (labelColour);
    g.setFont (labelFont());
    // Up to 10 lines, with no horizontal squeezing of the text.
    g.drawFittedText (message, messageArea, juce::Justification::centred, 10, 1.0f);
}

int DeleteGroupDialog::applyOk()
{
    const int groupIndex = selectedGroupIndex();
    if (groupIndex >= 0 && ! presetsManager->removeGroup (groupIndex))
        tellStoreFailure ("The group could not be deleted.");
    // Reports done whether or not the group was removed, so the editor only refreshes.
    return done;
}

//==============================================================================
CurrentPresetDialog::CurrentPresetDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn,
                                          const Question& questionIn)
    : BasePresetDialog (presetsManagerIn, std::move (resultCallbackIn)), question (questionIn)
{
    setTitle (question.title);
    // For example, "Are you sure you want to remove Warm Pad"; the name is read when the dialog is
    // made.
    if (presetsManager != nullptr)
        setMessage (juce::String (question.asking) + " " + presetsManager->getCurrentNames().name);
}

int CurrentPresetDialog::applyOk()
{
    // Calls the table's member function on the store. On success the table's code is reported, and
    // on failure done, so a failed removal never makes the editor load the default state.
    if ((presetsManager->*question.operation)())
        return question.doneCode;
    tellStoreFailure (question.failure);
    return done;
}

namespace
{
// Only a preset really gone may make the editor load the default state.
const CurrentPresetDialog::Question removal { "Remove Preset", "Are you sure you want to remove",
                                              &PresetsManager::removePreset, BasePresetDialog::presetRemoved,
                                              "The preset could not be removed." };
// Written into the file the preset came from: a stored index may name another file by now.
const CurrentPresetDialog::Question update { "Update Preset", "Are you sure you want to overwrite",
                                             &PresetsManager::updateCurrentPreset, BasePresetDialog::presetUpdated,
                                             "The preset could not be saved." };
} // namespace

// The Question is kept by reference; the tables live at namespace scope for the whole run of the
// program, so the reference stays valid.
DeletePresetDialog::DeletePresetDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn)
    : CurrentPresetDialog (presetsManagerIn, std::move (resultCallbackIn), removal)
{
}

UpdatePresetDialog::UpdatePresetDialog (PresetsManager* presetsManagerIn, ResultCallback resultCallbackIn)
    : CurrentPresetDialog (presetsManagerIn, std::move (resultCallbackIn), update)
{
}
