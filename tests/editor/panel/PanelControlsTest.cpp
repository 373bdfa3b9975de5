// The panels' own controls: the film-strip display and meter, the push button, the
// value label and the vector switch, as a user sees and works them.

#include <gtest/gtest.h>

#include "editor/panel/IContactControl.h"
#include "editor/panel/ImageControl.h"
#include "editor/panel/LabelForControl.h"
#include "editor/panel/SwitchControl.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "ui/CustomLookAndFeel.h"
#include "ui/HelpTextVisor.h"
#include "ui/Imaged.h"

#include <limits>
#include <vector>

using namespace tarnello::test;

namespace
{
// A strip written at both scales; the x2 frames are coloured `x2ColourOffset` apart
// from their x1 twins, so a picture tells both the frame and the scale.
struct Strip : ::testing::Test
{
    // One frame is 10 by 6 pixels at x1. At x2 the same frame is 20 by 12, and its colour index is
    // raised by 10.
    static constexpr int frameWidth = 10, frameHeight = 6, x2ColourOffset = 10;

    // Writes a strip of `frames` frames under `name` at both scales. Each strip test calls it
    // first, before it builds a control over `source`.
    void write (int frames) { writeStripPair (resources, name, frameWidth, frameHeight, frames, x2ColourOffset); }

    TemporaryResources resources;
    juce::String name = uniqueName ("panel-strip") + ".dovi";
    juce::Component panel;
    // Declared after `panel` and `name`, so both are already built when this initialiser reads
    // them.
    Imaged source { &panel, "panels/" + name };
};

// Counts the repaints a component asks for, headless: a component with a cached
// image hands every repaint to it.
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Each invalidation the component asks for counts as one repaint, whether it covers the whole
    // component or an area.
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}
    int count = 0;
};

// The label's editor callbacks, reachable from the test as the editor reaches them.
struct TypingLabel : LabelForControl
{
    using LabelForControl::LabelForControl;
    using juce::Label::textEditorFocusLost;
    using juce::Label::textEditorReturnKeyPressed;
};

// Counts how often the switch reports a change; the push-button test expects one more call after
// each press and release.
struct RecordingListener : ISwitchControl::Listener
{
    void ISwitchChanged (ISwitchControl*) override { ++calls; }
    int calls = 0;
};
} // namespace

// The frame is the value times (frames - 1), rounded half to even. With 10 frames, 0.5 gives 4.5,
// which rounds to 4, and 0.55 gives 4.95, which rounds to 5. With 2 frames, 0.5 gives 0.5, which
// rounds to 0, and 0.51 rounds to 1.
TEST (ImageControl, ShowsTheFrameItsValuePicksRoundingHalvesToEven)
{
    struct Case
    {
        int frames;
        float value;
        int frame;
    };
    const Case cases[] = {
        { 1, 0.0f, 0 },
        { 1, 0.7f, 0 },
        { 1, 1.0f, 0 },
        { 10, 0.0f, 0 },
        { 10, 0.5f, 4 },
        { 10, 0.55f, 5 },
        { 10, 1.0f, 9 },
        { 2, 0.5f, 0 },
        { 2, 0.51f, 1 },
        // Meters overshoot and a broken value may be no number: the strip's ends.
        { 10, 1.7f, 9 },
        { 10, -0.3f, 0 },
        { 10, std::numeric_limits<float>::quiet_NaN(), 0 },
        { 10, std::numeric_limits<float>::infinity(), 9 },
        // A frame count below one is one frame.
        { 0, 1.0f, 0 },
        { -4, 1.0f, 0 },
    };
    for (const auto& c : cases)
    {
        // With no strip and no help visor, the control's frame arithmetic is tested alone.
        ImageControl display (0, 0, c.frames, nullptr, nullptr);
        display.setNormalized (c.value);
        EXPECT_EQ (display.getFramePosition(), c.frame) << c.frames << " frames at " << c.value;
        // Whatever the input, including NaN and infinity, the stored value is clamped into 0..1.
        EXPECT_GE (display.getNormalized(), 0.0f);
        EXPECT_LE (display.getNormalized(), 1.0f);
    }
}

TEST (ImageControl, RepaintsOnlyWhenTheFrameShownChanges)
{
    ImageControl display (0, 0, 10, nullptr, nullptr);
    display.setBounds (0, 0, 20, 20);
    display.setVisible (true);
    // The component takes ownership of the cached image, so the test keeps only a raw pointer and
    // never deletes it.
    auto* counter = new RepaintCounter();
    display.setCachedComponentImage (counter);
    // Zeroed so that only the repaints caused by `setNormalized` below are counted.
    counter->count = 0;

    // The display starts at frame 0, so 0.5 (frame 4) is a change and asks for one repaint.
    display.setNormalized (0.5f); // frame 4
    EXPECT_EQ (counter->count, 1);
    display.setNormalized (0.52f); // 4.68: frame 5
    EXPECT_EQ (counter->count, 2);
    display.setNormalized (0.55f); // still frame 5
    display.setNormalized (0.55f);
    EXPECT_EQ (counter->count, 2);
    // Going back from frame 5 to frame 0 is a change of frame, so it repaints once more.
    display.setNormalized (0.0f);
    EXPECT_EQ (counter->count, 3);
}

TEST_F (Strip, AMeterPaintsTheFrameOfItsLevelAtBothScales)
{
    write (4);
    // Four frames, so the frame is level times 3: 0.4 gives 1.2, which is frame 1, and 0.7 gives
    // 2.1, which is frame 2.
    ImageControl meter (3, 4, 4, &source, nullptr);
    // The control's size is taken from one frame of the strip, at its given position (3, 4).
    meter.applyControlBounds();
    EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (3, 4, frameWidth, frameHeight));

    struct Case
    {
        float level;
        int frame;
    };
    for (const auto& c : { Case { 0.0f, 0 }, Case { 0.4f, 1 }, Case { 0.7f, 2 }, Case { 1.0f, 3 } })
    {
        meter.setNormalized (c.level);
        // The pixel at (5, 3) lies inside the frame at x1. At x2 the same spot is (10, 6), where
        // the x2 strip's colour is expected.
        EXPECT_EQ (snapshot (meter, 1.0f).getPixelAt (5, 3), frameColour (c.frame)) << c.level;
        EXPECT_EQ (snapshot (meter, 2.0f).getPixelAt (10, 6), frameColour (c.frame + x2ColourOffset)) << c.level;
    }
    // Saved under a name so a person can look at the full meter.
    snapshot (meter, 2.0f, "panel-controls", "meter-full");
}

TEST_F (Strip, APushButtonShowsItsPressedFrameOnlyWhileHeldWhateverItsState)
{
    write (2);
    IContactControl contact (0, 0, &source, nullptr);
    contact.applyControlBounds();
    EXPECT_EQ (contact.getFrames(), 2);
    EXPECT_EQ (contact.getBounds(), juce::Rectangle<int> (0, 0, frameWidth, frameHeight));
    RecordingListener listener;
    contact.setListener (&listener);
    // The state is set to 2 of 3 to show that the state does not choose the frame. Only the button
    // being held chooses it.
    contact.setNumberOfStates (3);
    contact.setState (2);

    EXPECT_EQ (snapshot (contact, 1.0f).getPixelAt (4, 3), frameColour (0));
    for (int press = 1; press <= 3; ++press)
    {
        // While the button is held it shows frame 1. On release it goes back to frame 0, and the
        // listener's count has grown by one.
        contact.mouseDown (mouseEvent (contact, { 4, 3 }));
        EXPECT_EQ (contact.getFramePosition(), 1);
        EXPECT_EQ (snapshot (contact, 1.0f).getPixelAt (4, 3), frameColour (1));
        contact.mouseUp (mouseEvent (contact, { 4, 3 }));
        EXPECT_EQ (contact.getFramePosition(), 0);
        EXPECT_EQ (snapshot (contact, 1.0f).getPixelAt (4, 3), frameColour (0));
        EXPECT_EQ (listener.calls, press);
    }
}

TEST (LabelForControl, StartsHiddenAndEmptyCentredInTheDefaultFont)
{
    // The bounds given here are kept aside. The label stays empty-bounded until
    // `applyControlBounds` places it.
    LabelForControl label ({ 10, 20, 60, 16 }, true, false);
    EXPECT_FALSE (label.isVisible());
    EXPECT_TRUE (label.getText().isEmpty());
    EXPECT_TRUE (label.getName().isEmpty());
    EXPECT_TRUE (label.getHelpText().isEmpty());
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (label.getFont().getTypefaceName(), juce::String (CustomLookAndFeel::defaultTypefaceName));
    // The label uses the default typeface at a height of 18.
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 18.0f);
    EXPECT_TRUE (label.getBounds().isEmpty());

    label.applyControlBounds();
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 20, 60, 16));
}

TEST (LabelForControl, OpensForTypingOnASingleClickOnlyWhenEditableWithTheTextCentred)
{
    for (const bool editable : { true, false })
    {
        // The second argument turns single-click editing on or off. Double-click editing stays
        // off, and losing focus keeps the typed text in both cases.
        LabelForControl label ({ 10, 10, 60, 16 }, editable, false);
        EXPECT_EQ (label.isEditableOnSingleClick(), editable);
        EXPECT_FALSE (label.isEditableOnDoubleClick());
        EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
    }

    juce::Component panel;
    panel.setSize (100, 100);
    LabelForControl label ({ 10, 10, 60, 16 }, true, false);
    label.applyControlBounds();
    // The label is given a visible parent before `showEditor` is called.
    panel.addAndMakeVisible (label);
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getJustificationType(), juce::Justification (juce::Justification::centred));
    // The edit is closed before the label and panel go out of scope.
    label.hideEditor (true);
}

// Covers all four pairs of hiding after editing and closing path (Return key or focus loss).
TEST (LabelForControl, OneThatHidesAfterEditingDisappearsWhenItsEditorClosesByReturnOrFocusLoss)
{
    enum class Close
    {
        returnKey,
        focusLost
    };
    struct Case
    {
        bool hideAfterEdit;
        Close how;
    };
    const Case cases[] = {
        { true, Close::returnKey }, { true, Close::focusLost }, { false, Close::returnKey }, { false, Close::focusLost }
    };
    for (const auto& c : cases)
    {
        juce::Component panel;
        panel.setSize (100, 100);
        TypingLabel label ({ 10, 10, 60, 16 }, true, c.hideAfterEdit);
        label.applyControlBounds();
        panel.addAndMakeVisible (label);
        // Starts from "1.0", so that seeing "7.5" afterwards proves the typed text was kept.
        label.setText ("1.0", juce::dontSendNotification);

        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText ("7.5", false);
        if (c.how == Close::returnKey)
            label.textEditorReturnKeyPressed (*editor);
        else
            label.textEditorFocusLost (*editor);

        EXPECT_FALSE (label.isBeingEdited());
        // Only a label made with hide-after-edit disappears; the other stays visible.
        EXPECT_EQ (label.isVisible(), ! c.hideAfterEdit) << c.hideAfterEdit << " " << (int) c.how;
        // Leaving the field keeps what was typed, as Return does.
        EXPECT_EQ (label.getText(), "7.5");
    }
}

TEST (SwitchControl, ClickingTogglesItAndHoveringShowsItsHelpAndHand)
{
    HelpTextVisor visor;
    visor.setSize (200, 20);
    juce::Component panel;
    panel.setSize (100, 100);
    SwitchControl sw ({ 5, 6, 40, 20 }, &visor);
    sw.setHelpText ("Warms the echoes");
    sw.setHandCursor (true);
    sw.applyControlBounds();
    panel.addAndMakeVisible (sw);
    EXPECT_EQ (sw.getBounds(), juce::Rectangle<int> (5, 6, 40, 20));
    EXPECT_FALSE (sw.getToggleState());

    // Entering the switch shows its help in the visor at once and shows the hand cursor.
    sw.mouseEnter (mouseEvent (sw, { 3, 3 }));
    EXPECT_EQ (visor.getLabel().getText(), "Warms the echoes");
    EXPECT_TRUE (visor.getLabel().isVisible());
    EXPECT_FALSE (visor.isHidePending());
    EXPECT_EQ (sw.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // Calls the handlers through the `juce::Component` base, where they are public.
    auto& asComponent = static_cast<juce::Component&> (sw);
    asComponent.mouseDown (mouseEvent (sw, { 3, 3 }, juce::ModifierKeys::leftButtonModifier, { 3, 3 }));
    asComponent.mouseUp (mouseEvent (sw, { 3, 3 }, {}, { 3, 3 }));
    EXPECT_TRUE (sw.getToggleState());

    // Leaving the switch schedules the visor's hide on a timer rather than hiding it at once, and
    // the cursor goes back to normal.
    sw.mouseExit (mouseEvent (sw, { 50, 50 }));
    EXPECT_TRUE (visor.isHidePending());
    EXPECT_TRUE (visor.isTimerRunning());
    EXPECT_EQ (sw.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    // Runs pending desktop animations to their end before the components are destroyed.
    finishDesktopAnimations();
}

TEST (SwitchControl, DrawsItsThumbAtTheEndForItsStateInTheLayoutsColours)
{
    juce::Component panel;
    panel.setSize (100, 100);
    SwitchControl sw ({ 0, 0, 40, 20 }, nullptr);
    // Four distinct colours are set, so each sampled pixel tells the thumb and the track apart in
    // both states.
    sw.thumbOnColour = juce::Colour (0xff10e020);
    sw.thumbOffColour = juce::Colour (0xffe01020);
    sw.bgOnColour = juce::Colour (0xff202060);
    sw.bgOffColour = juce::Colour (0xff606020);
    sw.applyControlBounds();
    panel.addAndMakeVisible (sw);

    // Track from x 1 to 39 and y 1 to 19; the thumb's centre a thickness/2 from an end.
    const juce::Point<int> left { 10, 10 }, middle { 20, 10 }, right { 29, 10 };

    const auto off = snapshot (sw, 1.0f, "panel-controls", "switch-off");
    EXPECT_EQ (off.getPixelAt (left.x, left.y), sw.thumbOffColour);
    EXPECT_EQ (off.getPixelAt (middle.x, middle.y), sw.bgOffColour);
    EXPECT_EQ (off.getPixelAt (right.x, right.y), sw.bgOffColour);

    sw.setToggleState (true, juce::dontSendNotification);
    const auto on = snapshot (sw, 2.0f, "panel-controls", "switch-on");
    // The x2 snapshot doubles every coordinate. When on, the thumb is at the right end, and the
    // left and middle show the on-track colour.
    EXPECT_EQ (on.getPixelAt (2 * right.x, 2 * right.y), sw.thumbOnColour);
    EXPECT_EQ (on.getPixelAt (2 * middle.x, 2 * middle.y), sw.bgOnColour);
    EXPECT_EQ (on.getPixelAt (2 * left.x, 2 * left.y), sw.bgOnColour);

    // Standing, the thumb goes up when on.
    SwitchControl standing ({ 0, 0, 20, 40 }, nullptr);
    // This switch is 20 by 40, so its track is vertical. The thumb's centre is at y 10 when on and
    // at y 29 when off.
    standing.applyControlBounds();
    standing.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (snapshot (standing, 1.0f).getPixelAt (10, 10), standing.thumbOnColour);
    standing.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (snapshot (standing, 1.0f).getPixelAt (10, 29), standing.thumbOffColour);
}
