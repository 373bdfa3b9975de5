// The product's editor as the host gets it from createEditor: its size inside the
// scalable window, the side menu's commands, the About box, the help strip's
// setting, the shared look-and-feel, and the picture it paints.

#include "tests/support/gui/ProductEditorFixture.h"

#include "effect/ZerAvoroProcessor.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "ui/Control.h"
#include "ui/ISwitchControl.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace tarnello::test;

constexpr int baseWidth = 786;
constexpr int baseHeight = 304;

TEST_F (ProductEditorTest, OpensAtItsBaseSizeInsideTheScalableWindow)
{
    // The window and the inner editor share the base size at scale 1, and the editor sits in the
    // window's content holder. The constrainer's limits are fractions and multiples of that size:
    // minimum width (int) (786 * 0.75) = 589, maximum height 304 * 4 = 1216. The fixed ratio 786 /
    // 304 keeps every resize proportional.
    openEditor();
    EXPECT_EQ (window->getWidth(), baseWidth);
    EXPECT_EQ (window->getHeight(), baseHeight);
    EXPECT_EQ (editor->getWidth(), baseWidth);
    EXPECT_EQ (editor->getHeight(), baseHeight);
    EXPECT_EQ (editor->getParentComponent(), &window->getContentHolder());

    auto& limits = window->getScaleConstrainer();
    EXPECT_EQ (limits.getMinimumWidth(), (int) (baseWidth * 0.75));
    EXPECT_EQ (limits.getMaximumHeight(), baseHeight * 4);
    EXPECT_DOUBLE_EQ (limits.getFixedAspectRatio(), (double) baseWidth / baseHeight);

    // The 304-pixel height is split into the rack viewport from y 38 to 272 and the help strip
    // from 274 to 303. The side menu sits 39 pixels in from the right edge (x 747 at base width),
    // and the preset bar is centred (393 - 110 = 283).
    EXPECT_EQ (editor->getViewport().getBounds(), juce::Rectangle<int> (0, 38, baseWidth, 234));
    EXPECT_EQ (editor->getSideMenu()->getBounds(), juce::Rectangle<int> (baseWidth - 39, 13, 23, 18));
    EXPECT_EQ (editor->getPresetBar()->getBounds(), juce::Rectangle<int> (baseWidth / 2 - 110, 4, 220, 30));
    EXPECT_EQ (editor->getHelpTextVisor()->getBounds(), juce::Rectangle<int> (8, 274, baseWidth - 16, 29));
    // ASSERT ends the test here, so panel() is never dereferenced when the module's panel is
    // absent.
    ASSERT_NE (panel(), nullptr) << "the delay module's panel is missing";
    EXPECT_EQ (panel()->getBounds(), juce::Rectangle<int> (0, 0, baseWidth, 234));
}

TEST_F (ProductEditorTest, OpensAtTheStoredScaleWithTheInnerEditorAtItsBaseSize)
{
    // The scale is stored before openEditor so the editor reads it on opening. The window doubles
    // to 1572 x 608 while the inner editor keeps 786 x 304. The content holder's transform does
    // the scaling, and its mat00 is the horizontal factor.
    settingsFile.set (SettingsKeys::uiScale, 2.0);
    openEditor();
    EXPECT_EQ (window->getWidth(), 2 * baseWidth);
    EXPECT_EQ (window->getHeight(), 2 * baseHeight);
    EXPECT_EQ (editor->getWidth(), baseWidth);
    EXPECT_EQ (editor->getHeight(), baseHeight);
    EXPECT_FLOAT_EQ (window->getContentHolder().getTransform().mat00, 2.0f);
    // The scale read from the settings is also published on the processor.
    EXPECT_FLOAT_EQ (processor->uiScale, 2.0f);

    // A second window of the same instance opens the same way.
    auto second = std::unique_ptr<ScaledPluginEditor> (static_cast<ScaledPluginEditor*> (processor->createEditor()));
    // This editor is made by createEditor directly, not through openEditor, and the unique_ptr
    // destroys it at the end of the test. It still opens at the stored scale of 2.
    EXPECT_EQ (second->getWidth(), 2 * baseWidth);
    EXPECT_EQ (second->getInnerEditor()->getWidth(), baseWidth);
}

TEST_F (ProductEditorTest, AfterUndoAndRedoTheDelayPanelShowsTheRestoredValuesAtOnce)
{
    openEditor();
    // The knob is looked up afresh on every call rather than kept, because Undo builds the panel
    // anew and an earlier pointer would name a deleted knob.
    auto mixKnob = [this]() -> juce::Slider* {
        auto* found = panel() != nullptr ? panel()->controlsById.find ("mix") : nullptr;
        return found != nullptr ? dynamic_cast<juce::Slider*> (*found) : nullptr;
    };
    ASSERT_NE (mixKnob(), nullptr) << "the delay panel has no mix knob";

    // Each value is set inside its own begin/end gesture. The test then expects Undo to land on
    // 20, the first value, not on the default.
    for (double value : { 20.0, 80.0 })
    {
        auto* mix = param ("Mix");
        mix->beginChangeGesture();
        mix->setValueNotifyingHost (value);
        mix->endChangeGesture();
    }
    // tick() runs the pending UI updates so the knob shows 80 before anything is undone.
    tick();
    EXPECT_DOUBLE_EQ (mixKnob()->getValue(), 80.0);

    command (SideMenu::Undo);
    EXPECT_DOUBLE_EQ (param ("Mix")->getValue(), 20.0);
    EXPECT_DOUBLE_EQ (mixKnob()->getValue(), 20.0) << "no tick needed: the panel was built anew";
    command (SideMenu::Redo);
    EXPECT_DOUBLE_EQ (mixKnob()->getValue(), 80.0);
}

TEST_F (ProductEditorTest, UndoThenRedoKeepsAChangeThatRecordedNoUndoPointOfItsOwn)
{
    openEditor();
    // Returns null when there is no panel or no control with that id, so the ASSERTs below report
    // a missing control instead of crashing.
    const auto control = [this] (const char* id) -> juce::Component* {
        auto* found = panel() != nullptr ? panel()->controlsById.find (id) : nullptr;
        return found != nullptr ? dynamic_cast<juce::Component*> (*found) : nullptr;
    };
    // A missing switch gives -1, which differs from both states 0 and 1, so the comparisons below
    // fail rather than pass by accident.
    const auto lowCutShown = [&] {
        auto* shown = dynamic_cast<ISwitchControl*> (control ("low-cut"));
        return shown != nullptr ? shown->getState() : -1;
    };
    // Calls the side menu's static callback with the item's code and the editor's own menu, as
    // choosing the item from the menu would.
    const auto chooseFromSideMenu = [this] (SideMenu::Commands item) {
        SideMenu::menuCallback ((int) item, editor->getSideMenu());
    };

    // Tone dragged up (one undo point), then Low Cut switched on (none, as for every switch).
    auto* tone = dynamic_cast<juce::Slider*> (control ("tone"));
    ASSERT_NE (tone, nullptr);
    // The drag starts at the knob's centre and moves up in six 10-pixel steps to 60 pixels above
    // it. Every event carries the same press position, so each step is measured from that one
    // start.
    const auto down = tone->getLocalBounds().getCentre().toFloat();
    tone->mouseDown (mouseEvent (*tone, down, juce::ModifierKeys::leftButtonModifier, down));
    for (float dy = 10.0f; dy <= 60.0f; dy += 10.0f)
        tone->mouseDrag (
            mouseEvent (*tone, down.translated (0.0f, -dy), juce::ModifierKeys::leftButtonModifier, down, true));
    tone->mouseUp (mouseEvent (*tone, down.translated (0.0f, -60.0f), {}, down, true));
    // The dragged value and the undo count are kept for comparison once Undo and Redo have run.
    const double draggedTone = param ("Tone")->getValue();
    ASSERT_GT (draggedTone, param ("Tone")->defaultValue);
    const int undoPoints = undoCount();

    auto* lowCut = dynamic_cast<ISwitchControl*> (control ("low-cut"));
    ASSERT_NE (lowCut, nullptr);
    // A press and release at (2, 2), inside the switch and with no drag between them, is a click
    // that turns the switch on.
    lowCut->mouseDown (mouseEvent (*lowCut, { 2.0f, 2.0f }, juce::ModifierKeys::leftButtonModifier));
    lowCut->mouseUp (mouseEvent (*lowCut, { 2.0f, 2.0f }));
    ASSERT_DOUBLE_EQ (param ("Low Cut")->getValue(), 1.0);
    EXPECT_EQ (undoCount(), undoPoints) << "a switch recorded an undo point";
    // Lets the panel show the switched state before Undo, so the shown state after Undo reflects
    // the restore and not a stale paint.
    tick();

    // Undo goes back to the last recorded state: the dragged Tone, Low Cut off.
    chooseFromSideMenu (SideMenu::Undo);
    // Tone keeps its dragged value because the drag was the last recorded point. Only the Low Cut
    // change, which recorded nothing, is undone.
    EXPECT_DOUBLE_EQ (param ("Tone")->getValue(), draggedTone);
    EXPECT_DOUBLE_EQ (param ("Low Cut")->getValue(), 0.0);
    // The switch is read without a tick; it must already show the restored state.
    EXPECT_EQ (lowCutShown(), 0);

    // Redo returns to the state as it was before Undo.
    chooseFromSideMenu (SideMenu::Redo);
    EXPECT_DOUBLE_EQ (param ("Low Cut")->getValue(), 1.0) << "Low Cut was lost";
    EXPECT_DOUBLE_EQ (param ("Tone")->getValue(), draggedTone);
    EXPECT_EQ (lowCutShown(), 1);

    // And back and forth again, with nothing more recorded on the way.
    const int recorded = undoCount();
    chooseFromSideMenu (SideMenu::Undo);
    EXPECT_DOUBLE_EQ (param ("Low Cut")->getValue(), 0.0);
    chooseFromSideMenu (SideMenu::Redo);
    EXPECT_DOUBLE_EQ (param ("Low Cut")->getValue(), 1.0);
    EXPECT_EQ (undoCount(), recorded);
    EXPECT_EQ (redoCount(), 0);
}

TEST_F (ProductEditorTest, AChangeMadeAfterUndoIsKeptByRedoAndEndsTheRedoList)
{
    openEditor();
    // Two gestures again give two undo points. After one Undo, Mix is 20 and exactly one redo step
    // remains.
    for (double value : { 20.0, 80.0 })
    {
        auto* mix = param ("Mix");
        mix->beginChangeGesture();
        mix->setValueNotifyingHost (value);
        mix->endChangeGesture();
    }
    command (SideMenu::Undo);
    ASSERT_DOUBLE_EQ (param ("Mix")->getValue(), 20.0);
    ASSERT_EQ (redoCount(), 1);

    // Drive switched on after the undo: a new change, which redo must not overwrite.
    param ("Drive")->setValueNotifyingHost (1.0);
    // Drive was set with no gesture, after the Undo. Redo must keep it, yet Mix stays at 20 and
    // the redo list ends up empty: the pending redo step is dropped, not applied.
    command (SideMenu::Redo);
    EXPECT_DOUBLE_EQ (param ("Drive")->getValue(), 1.0) << "redo dropped the change made after undo";
    EXPECT_DOUBLE_EQ (param ("Mix")->getValue(), 20.0);
    EXPECT_EQ (redoCount(), 0);

    // Undo from there goes back to the state before Drive.
    command (SideMenu::Undo);
    // Undoing from here removes Drive and leaves Mix at the 20 restored earlier.
    EXPECT_DOUBLE_EQ (param ("Drive")->getValue(), 0.0);
    EXPECT_DOUBLE_EQ (param ("Mix")->getValue(), 20.0);
}

TEST_F (ProductEditorTest, AnEmptiedRackShrinksTheEditorAndTheWindowFollowsAtItsScale)
{
    settingsFile.set (SettingsKeys::uiScale, 1.5);
    openEditor();
    // Removing module 0 empties the rack. The test then raises the rebuild flag itself and relies
    // on the next tick to act on it.
    processor->removeModule (0);
    processor->rebuildEditors = true;
    tick();

    EXPECT_EQ (panel(), nullptr);
    // With no module the editor shrinks to 240 wide and keeps 234 + 70 = 304 high, the rack height
    // plus the 70 pixels above and below it. At 1.5 the window becomes 360 x 456. The limits
    // follow the new size: 240 * 0.75 = 180, 240 * 4 = 960, ratio 240 / 304.
    EXPECT_EQ (editor->getWidth(), 240);
    EXPECT_EQ (editor->getHeight(), 234 + 70);
    EXPECT_EQ (window->getWidth(), (int) (240 * 1.5f));
    EXPECT_EQ (window->getHeight(), (int) (304 * 1.5f));
    auto& limits = window->getScaleConstrainer();
    EXPECT_EQ (limits.getMinimumWidth(), 180);
    EXPECT_EQ (limits.getMaximumWidth(), 960);
    EXPECT_DOUBLE_EQ (limits.getFixedAspectRatio(), 240.0 / 304.0);
    EXPECT_FLOAT_EQ (window->getContentHolder().getTransform().mat00, 1.5f);
}

TEST_F (ProductEditorTest, AResizeAfterAnUnusableScaleNeverEmptiesTheWindow)
{
    openEditor();
    // published is the value written to uiScale; used is the factor the window is expected to
    // follow. Zero, negative, NaN and infinite scales fall back to 1. The others are held within
    // 0.75 to 4, so 10 gives 4 and 0.5 gives 0.75.
    struct Case
    {
        float published;
        float used;
    };
    // Even rounds remove the only module and odd rounds add one back at index 0. The rack's width
    // therefore changes every round, which is what triggers the editor to resize the window.
    int round = 0;
    for (const auto& c :
         { Case { 0.0f, 1.0f }, Case { -2.0f, 1.0f }, Case { std::numeric_limits<float>::quiet_NaN(), 1.0f },
           Case { std::numeric_limits<float>::infinity(), 1.0f }, Case { 10.0f, 4.0f }, Case { 0.5f, 0.75f },
           Case { 2.0f, 2.0f } })
    {
        SCOPED_TRACE (c.published);
        processor->uiScale = c.published;
        // A rack whose width changes makes the editor resize the window at that scale.
        if (round++ % 2 == 0)
            processor->removeModule (0);
        else
            processor->addModule (ZerAvoroProcessor::moduleTypeId, 0, true);
        processor->rebuildEditors = true;
        tick();
        // Expected sizes are truncated products. In round 4 the rack is empty and 10 was
        // published, so 240 * 4 = 960 and 304 * 4 = 1216.
        EXPECT_EQ (window->getWidth(), (int) ((float) editor->getWidth() * c.used));
        EXPECT_EQ (window->getHeight(), (int) ((float) editor->getHeight() * c.used));
        // Whatever scale was published, the content holder keeps a positive width.
        EXPECT_GT (window->getContentHolder().getWidth(), 0);
    }
}

TEST_F (ProductEditorTest, ARackOfTheRightSizeOnlyLaysOutAgain)
{
    openEditor();
    auto& limits = window->getScaleConstrainer();
    // The limits and size are set by hand to values the editor would not choose. A rack whose
    // width is unchanged must leave both alone and only lay the editor out again at its base
    // width.
    limits.setSizeLimits (100, 100, 5000, 5000);
    window->setSize (900, 348);
    const auto bounds = window->getBounds();

    editor->rackResizeIfNeeded();
    EXPECT_EQ (limits.getMinimumWidth(), 100) << "the window's limits were replaced";
    EXPECT_EQ (window->getBounds(), bounds);
    EXPECT_EQ (editor->getWidth(), baseWidth);
}

TEST_F (ProductEditorTest, WindowScaleStepsUseTheFactorTableAndIgnoreAnythingElse)
{
    openEditor();
    struct Case
    {
        // argument is the step sent with the command. Steps 1 to 4 map to the factors below; any
        // other value leaves the window and the scale as they were.
        int argument;
        float factor; // 0: the window stays as it is
    };
    for (const auto& c : { Case { 1, 0.8f }, Case { 2, 1.0f }, Case { 3, 1.25f }, Case { 4, 1.5f }, Case { 0, 0.0f },
                           Case { 5, 0.0f }, Case { -1, 0.0f }, Case { 99, 0.0f } })
    {
        SCOPED_TRACE (c.argument);
        // Size and scale are reset every round, so each step starts from scale 1 and nothing
        // compounds. For step 3, (int) (786 * 1.25) = 982 and 304 * 1.25 = 380.
        window->setSize (baseWidth, baseHeight);
        processor->uiScale = 1.0f;
        command (SideMenu::WindowScaleStep, c.argument);
        if (c.factor > 0.0f)
        {
            EXPECT_EQ (window->getWidth(), (int) (baseWidth * c.factor));
            EXPECT_EQ (window->getHeight(), (int) (baseHeight * c.factor));
            EXPECT_FLOAT_EQ (processor->uiScale, c.factor);
        }
        else
        {
            EXPECT_EQ (window->getWidth(), baseWidth);
            // For an ignored step only the width and the published scale are compared.
            EXPECT_FLOAT_EQ (processor->uiScale, 1.0f);
        }
        EXPECT_EQ (editor->getWidth(), baseWidth) << "the inner editor is never re-laid out for scaling";
    }
}

TEST_F (ProductEditorTest, ResetUIScaleAndSaveUIScale)
{
    settingsFile.set (SettingsKeys::uiScale, 1.5);
    openEditor();
    // A stored scale of 1.5 opens the window (int) (786 * 1.5) = 1179 wide.
    ASSERT_EQ (window->getWidth(), (int) (baseWidth * 1.5));

    // Reset returns the window to the base size and also writes 1.0 to the settings file.
    command (SideMenu::ResetUIScale);
    EXPECT_EQ (window->getWidth(), baseWidth);
    EXPECT_EQ (window->getHeight(), baseHeight);
    EXPECT_FLOAT_EQ (processor->uiScale, 1.0f);
    EXPECT_EQ (settingsFile.get (SettingsKeys::uiScale), juce::String ("1.0"));

    // uiScale is set directly without resizing anything. SaveUIScale stores whatever the processor
    // publishes, written as "1.25".
    processor->uiScale = 1.25f;
    command (SideMenu::SaveUIScale);
    EXPECT_EQ (settingsFile.get (SettingsKeys::uiScale), juce::String ("1.25"));
}

TEST_F (ProductEditorTest, SaveOversamplingStoresTheChoiceAndTheFilterType)
{
    openEditor();
    // The choice is stored as its number. The filter type text goes into its own key, which the
    // test expects to be IIR here.
    processor->oversampling->choice = 2;
    command (SideMenu::SaveOversampling);
    EXPECT_EQ (settingsFile.get (SettingsKeys::oversampling), juce::String ("2"));
    EXPECT_EQ (settingsFile.get (SettingsKeys::oversamplingType), juce::String ("IIR"));
}

TEST_F (ProductEditorTest, CommandsWithoutAnEffectChangeNothing)
{
    openEditor();
    const auto settingsBefore = settingsFile.all();
    const auto bounds = window->getBounds();
    const int undoBefore = undoCount();
    // Each code is sent with argument 1. The window bounds, undo count, modal panel, opened
    // addresses and, after the loop, the whole settings file must all equal what they were before.
    for (int code : { 0, 100, 1200, 1300, 1700, 2100, 5000, -400 })
    {
        SCOPED_TRACE (code);
        command ((SideMenu::Commands) code, 1);
        EXPECT_EQ (window->getBounds(), bounds);
        EXPECT_EQ (undoCount(), undoBefore);
        EXPECT_FALSE (editor->modalPanel->isVisible());
        EXPECT_TRUE (actions.opened.empty());
    }
    EXPECT_EQ (settingsFile.all(), settingsBefore);
}

TEST_F (ProductEditorTest, EnableTooltipsTogglesTheHelpStripAndTheNextEditorFollows)
{
    openEditor();
    // A fresh processor starts with the help strip shown.
    ASSERT_TRUE (processor->inlineHelp);
    EXPECT_TRUE (editor->getHelpTextVisor()->isVisible());

    command (SideMenu::EnableTooltips);
    EXPECT_FALSE (processor->inlineHelp);
    EXPECT_FALSE (editor->getHelpTextVisor()->isVisible());
    EXPECT_EQ (settingsFile.get (SettingsKeys::inlineHelp), juce::String ("0"));

    closeEditor();
    // A new processor from createPluginFilter starts with no state from the old one. The next
    // editor's hidden strip can therefore only come from the stored "0".
    processor.reset (static_cast<TarnelloAudioProcessor*> (createPluginFilter()));
    openEditor();
    EXPECT_FALSE (editor->getHelpTextVisor()->isVisible()) << "the stored setting was not read back";

    command (SideMenu::EnableTooltips);
    // Toggling again shows the strip and stores "1".
    EXPECT_TRUE (editor->getHelpTextVisor()->isVisible());
    EXPECT_EQ (settingsFile.get (SettingsKeys::inlineHelp), juce::String ("1"));
}

TEST_F (ProductEditorTest, ManualOffersPageAndLogoOpenTheirAddresses)
{
    openEditor();
    command (SideMenu::OpenManual);
    command (SideMenu::SpecialDeals);
    // The logo reacts to the press itself; no release is sent. actions.opened records the
    // addresses in order: manual, offers page, logo.
    editor->getLogoButton()->mouseDown (mouseEvent (*editor->getLogoButton(), { 5.0f, 5.0f }));

    ASSERT_EQ (actions.opened.size(), 3u);
    // The manual's address is a file URL built from the resources directory's path.
    EXPECT_EQ (actions.opened[0],
               juce::URL (juce::File (PluginPaths::getResourcesDir ({}) + "Manual.pdf")).toString (true));
    EXPECT_TRUE (actions.opened[0].endsWith ("/Manual.pdf")) << actions.opened[0];
    EXPECT_EQ (actions.opened[1], juce::String (DovrethEditor::websiteHost) + "/razor-special-deals.html?p=tarnello");
    EXPECT_EQ (actions.opened[2], juce::String (DovrethEditor::websiteHost) + "/?razor=tarnello&ver=1.0.0");
    EXPECT_EQ (editor->getLogoButton()->getBounds(), juce::Rectangle<int> (10, 9, 110, 20));
}

TEST_F (ProductEditorTest, AManualThatIsAFifoOrADeviceIsNotHandedOver)
{
    // A viewer handed a FIFO waits on it for ever; a missing manual still goes to the
    // browser, which says it is missing.
    const TemporaryResources resources;
    // The address is computed while the file does not yet exist; every case below refers to this
    // same path.
    const auto manual = resources.getRoot().getChildFile ("Manual.pdf");
    const auto address = juce::URL (manual).toString (true);
    openEditor();

    // A FIFO at the manual's path; OpenManual must hand nothing over.
    ASSERT_EQ (::mkfifo (manual.getFullPathName().toRawUTF8(), 0600), 0);
    command (SideMenu::OpenManual);
    ASSERT_TRUE (manual.deleteFile());
    // The FIFO is replaced by a symbolic link to a device, which must not be handed over either.
    ASSERT_EQ (::symlink ("/dev/zero", manual.getFullPathName().toRawUTF8()), 0);
    command (SideMenu::OpenManual);
    EXPECT_TRUE (actions.opened.empty()) << actions.opened[0];

    ASSERT_TRUE (manual.deleteFile());
    // A missing manual is handed over, and so is a real file written next. The block holds 8
    // bytes, the length of "%PDF-1.4". Both calls give the same address.
    command (SideMenu::OpenManual);
    resources.write ("Manual.pdf", juce::MemoryBlock ("%PDF-1.4", 8));
    command (SideMenu::OpenManual);
    EXPECT_EQ (actions.opened, (std::vector<juce::String> { address, address }));
}

TEST_F (ProductEditorTest, AboutBoxNamesTheVersionTheWrapperAndWhereToGetHelp)
{
    // aboutMessage is static and is checked without an editor. An undefined wrapper is shown as
    // UKN, and an AAX wrapper as AAX.
    EXPECT_EQ (DovrethEditor::aboutMessage (juce::AudioProcessor::wrapperType_Undefined),
               juce::String ("Tarnello version \n1.0.0 Final (build 333)\nUKN intel\n\nSupport \n")
                   + DovrethEditor::supportAddress + "\n\nProduct by \nHalvory");
    EXPECT_TRUE (DovrethEditor::aboutMessage (juce::AudioProcessor::wrapperType_AAX).contains ("\nAAX intel\n"));
    EXPECT_TRUE (juce::String (DovrethEditor::supportAddress).endsWith ("/support/"));

    openEditor();
    command (SideMenu::About);
    ASSERT_TRUE (editor->modalPanel->isVisible());
    // The About box is taken as the modal panel's last child, the one added most recently.
    auto* dialog = dynamic_cast<AlertBoxDialog*> (
        editor->modalPanel->getChildComponent (editor->modalPanel->getNumChildComponents() - 1));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getMessage(), DovrethEditor::aboutMessage (processor->wrapperType));
    EXPECT_TRUE (dialog->getMessage().contains ("\nUKN intel\n")) << "made outside a wrapper";
    // The box is 300 x 300 and sits at y 1 within the modal panel.
    EXPECT_EQ (dialog->getWidth(), 300);
    EXPECT_EQ (dialog->getHeight(), 300);
    EXPECT_EQ (dialog->getY(), 1);
}

TEST_F (ProductEditorTest, EditorsShareOneLookAndFeelAndTheHistoryKeepsItsCurrentState)
{
    openEditor();
    // The editor's look-and-feel is the process default, and it is a CustomLookAndFeel.
    auto* first = &editor->getLookAndFeel();
    EXPECT_EQ (first, &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_NE (dynamic_cast<CustomLookAndFeel*> (first), nullptr);
    // The first editor gives the history its current state; the pointer is kept so a second editor
    // can be checked against it.
    auto* current = processor->stateManager->history.current.get();
    ASSERT_NE (current, nullptr) << "the first editor gives the history its current state";

    // A second editor uses the same look-and-feel and leaves the history's current state as it
    // was.
    auto second = std::unique_ptr<ScaledPluginEditor> (static_cast<ScaledPluginEditor*> (processor->createEditor()));
    EXPECT_EQ (&second->getInnerEditor()->getLookAndFeel(), first);
    EXPECT_EQ (processor->stateManager->history.current.get(), current);
    // Destroying the second editor must leave the default in place while the first is still open.
    second.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), first) << "the open editor lost its look-and-feel";
}

TEST_F (ProductEditorTest, PaintsTheProductLogoInTheBottomRightCornerAndHoldsItsLogoAndRackViewAsMade)
{
    openEditor();

    // The product logo's bottom-right corner sits 18 pixels in from the right edge and 8
    // up from the bottom at every scale: every opaque pixel of the logo's picture for
    // that scale is found there, and one pixel off it is not.
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // The editor is drawn at each scale, and the logo picture is loaded for the same scale.
        // Its size must be the product logo's size times the scale.
        const auto picture = snapshot (*editor, scale, "product-editor", "editor-logo-corner");
        const auto logo = Imaged (nullptr, "productLogo_png").getImage (scale);
        ASSERT_TRUE (logo.isValid());
        ASSERT_EQ (logo.getWidth(), (int) (PluginEditor::productLogoWidth * scale));
        ASSERT_EQ (logo.getHeight(), (int) (PluginEditor::productLogoHeight * scale));
        // The logo's bottom-right corner is at (768, 296) at scale 1 and (1536, 592) at scale 2.
        const juce::Point<int> corner ((int) ((float) (baseWidth - 18) * scale),
                                       (int) ((float) (baseHeight - 8) * scale));
        // Counts the logo's fully opaque pixels, and how many of them are drawn within 2 per
        // channel at the same offset from the given corner. Partly transparent pixels are skipped
        // because they blend with the background.
        const auto inkAt = [&] (juce::Point<int> bottomRight) {
            int opaque = 0, matching = 0;
            const auto topLeft = bottomRight - juce::Point<int> (logo.getWidth(), logo.getHeight());
            for (int y = 0; y < logo.getHeight(); ++y)
                for (int x = 0; x < logo.getWidth(); ++x)
                    if (const auto ink = logo.getPixelAt (x, y); ink.getAlpha() == 255)
                    {
                        ++opaque;
                        const auto drawn = picture.getPixelAt (topLeft.x + x, topLeft.y + y);
                        matching += std::abs (drawn.getRed() - ink.getRed()) <= 2
                                            && std::abs (drawn.getGreen() - ink.getGreen()) <= 2
                                            && std::abs (drawn.getBlue() - ink.getBlue()) <= 2
                                        ? 1
                                        : 0;
                    }
            return std::make_pair (opaque, matching);
        };
        const auto [opaque, matching] = inkAt (corner);
        // More than 20 opaque pixels are required, so a near-empty logo cannot pass the match
        // trivially.
        ASSERT_GT (opaque, 20) << "the logo has no ink to look for";
        EXPECT_EQ (matching, opaque) << "the logo is not where its corner belongs";
        // Each one-step shift, 2 pixels at scale 2, must match fewer pixels, which pins the logo
        // to exactly one position.
        for (const auto off :
             { juce::Point<int> (1, 0), juce::Point<int> (-1, 0), juce::Point<int> (0, 1), juce::Point<int> (0, -1) })
            EXPECT_LT (inkAt (corner + off * (int) scale).second, opaque) << off.toString();
    }

    // The logo link is slightly transparent until the pointer is over it.
    ASSERT_NE (editor->getLogoButton(), nullptr);
    // An alpha of 0xee, below full, is what makes the idle logo slightly transparent.
    EXPECT_EQ (editor->getLogoButton()->getIdleColour(), juce::Colour (0xeeffffff));

    // The rack scrolls sideways only, on a bar 14 pixels thick, 40 pixels a step.
    auto& view = editor->getViewport();
    // Only the horizontal bar is shown, and the vertical step size is 0.
    EXPECT_TRUE (view.isHorizontalScrollBarShown());
    EXPECT_FALSE (view.isVerticalScrollBarShown());
    EXPECT_EQ (view.getScrollBarThickness(), 14);
    EXPECT_DOUBLE_EQ (view.getHorizontalScrollBar().getSingleStepSize(), 40.0);
    EXPECT_DOUBLE_EQ (view.getVerticalScrollBar().getSingleStepSize(), 0.0);
    // The viewport shows the rack component itself.
    EXPECT_EQ (view.getViewedComponent(), editor->getRack());
}

TEST_F (ProductEditorTest, PaintsTheBackgroundThePresetBarAndTheBottomTiles)
{
    openEditor();
    // The window is drawn at scale 1, so the picture must be exactly the base size.
    const auto picture = snapshot (*window, 1.0f, "product-editor", "editor");
    ASSERT_EQ (picture.getWidth(), baseWidth);
    ASSERT_EQ (picture.getHeight(), baseHeight);
    // Left of the preset bar, right of the logo, above the rack.
    EXPECT_EQ (picture.getPixelAt (200, 20).getARGB(), 0xFF161616u);
    // x 293 lies inside the preset bar, which runs from 283 to 503.
    EXPECT_EQ (picture.getPixelAt (baseWidth / 2 - 100, 8).getARGB(), 0xFF2B2B2Bu) << "no preset bar";

    // At 800 pixels wide the bottom image repeats every 49 pixels up to the edge: 17
    // tiles, the last one cut off. Compared row by row above the product logo.
    editor->setSize (800, baseHeight);
    // Only the editor is widened, to 800; the window is left as it was.
    const auto wide = snapshot (*editor, 1.0f, "product-editor", "editor-800");
    // top is the first row of the bottom image, which is drawn against the editor's lower edge.
    const int top = baseHeight - PluginEditor::bottomImageHeight;
    int tilesSeen = 0;
    // Tile starts run 0, 49, ... 784, since 17 * 49 = 833 exceeds 800, giving 17 tiles. The last
    // one is cut to 16 columns, and the inner loop stops at column 800.
    for (int i = 0; i * PluginEditor::bottomImageWidth < 800; ++i)
    {
        bool same = true, drawn = false;
        for (int x = 0; x < PluginEditor::bottomImageWidth && i * PluginEditor::bottomImageWidth + x < 800; ++x)
            for (int y = 0; y < 8; ++y)
            {
                const auto pixel = wide.getPixelAt (i * PluginEditor::bottomImageWidth + x, top + y);
                same = same && pixel == wide.getPixelAt (x, top + y);
                // drawn rejects a strip of bare background, which would otherwise also count as
                // the same as the first tile.
                drawn = drawn || pixel.getARGB() != 0xFF161616u;
            }
        tilesSeen += same && drawn ? 1 : 0;
    }
    EXPECT_EQ (tilesSeen, 17);
    // The editor's own tile count must agree with the tiles found in the picture.
    EXPECT_EQ (PluginEditor::bottomTileCount (800), 17);
}
} // namespace
