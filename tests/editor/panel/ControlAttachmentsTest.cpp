// The attachments between a panel's controls and the delay module's parameters, in
// the product as a host loads it: what the user's gestures write and what the host
// hears, and what a refresh shows after the host or a preset changed a value.

#include <gtest/gtest.h>

#include "editor/panel/IContactControl.h"
#include "editor/panel/ImageControl.h"
#include "editor/panel/LabelForControl.h"
#include "editor/panel/ModuleIContactAttachment.h"
#include "editor/panel/ModuleISwitchAttachment.h"
#include "editor/panel/ModuleImageAttachment.h"
#include "editor/panel/ModuleLabelAttachment.h"
#include "editor/panel/ModuleMenuAttachment.h"
#include "editor/panel/ModulePanelAttachment.h"
#include "editor/panel/ModuleSliderAttachment.h"
#include "editor/panel/ModuleSwitchAttachment.h"
#include "editor/panel/SwitchControl.h"
#include "framework/HostParameter.h"
#include "framework/ModuleFloatParam.h"
#include "framework/StateManager.h"
#include "tests/support/ProductTestSupport.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace tarnello::test;
using effect_test::automate;

namespace
{
// What the host sees of the product: value changes and gestures, by host index.
struct HostEvents : juce::AudioProcessorListener
{
    // Each value change the product reports is kept with its host index and the normalised value
    // JUCE passes to listeners, in arrival order, so tests can check both the last value and which
    // parameters were touched.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }
    // Required by the listener interface; these tests look only at parameter values and gestures,
    // so other change reports are dropped.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Gesture starts and ends are kept as lists of indices, so a whole drag can be compared
    // against exactly one begin and one end for a single parameter.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        begins.push_back (index);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ends.push_back (index); }

    // Tests call this after setting up controls, so values written while building a knob or
    // resetting a case do not count against the action under test.
    void clear()
    {
        changes.clear();
        begins.clear();
        ends.clear();
    }

    // One host notification: which parameter, and the normalised value it reported.
    struct Change
    {
        int index;
        float value;
    };
    std::vector<Change> changes;
    std::vector<int> begins, ends;
};

// The floating label's editor callbacks, reachable as the label's editor reaches them.
struct TypingLabel : LabelForControl
{
    using LabelForControl::LabelForControl;
    using juce::Label::textEditorReturnKeyPressed;

    // Plays a user typing into the label. The label is shown and its editor opened, the text is
    // put in without a change message (the false argument), then Return is pressed, which commits
    // through the label's own Return handler. When no editor opens, nothing is typed and the
    // parameter is left as it was.
    void type (const juce::String& text)
    {
        // makeKnob adds the floating label hidden, so it is made visible before its editor is
        // asked for.
        setVisible (true);
        showEditor();
        if (auto* field = getCurrentTextEditor())
        {
            field->setText (text, false);
            textEditorReturnKeyPressed (*field);
        }
    }
};

// Every element of a state snapshot that carries `attribute`, searched depth first.
const juce::XmlElement* elementWith (const juce::XmlElement& root, const juce::String& attribute)
{
    // Returns the first element holding the attribute, checking an element before its children and
    // the children in order; null when none holds it.
    if (root.hasAttribute (attribute))
        return &root;
    for (auto* child : root.getChildIterator())
        if (const auto* found = elementWith (*child, attribute))
            return found;
    return nullptr;
}

// Each test gets a new product with its delay module, a host listener attached for the test's
// whole life, and a 400 by 300 panel to parent controls.
struct ProductPanel : ::testing::Test
{
    ProductPanel()
    {
        panel.setSize (400, 300);
        // Registered before any test action, so every value change and gesture the product reports
        // is seen.
        product->addListener (&host);
    }

    ~ProductPanel() override
    {
        // The body runs before members are destroyed, and host goes before product, so the
        // listener is removed here to leave the product holding no pointer to it.
        product->removeListener (&host);
        finishDesktopAnimations();
    }

    ModuleParam* param (const juce::String& name) { return module->getParam (name); }
    // The index the host knows the named parameter by; tests assert it is not negative before
    // relying on it.
    int hostIndex (const juce::String& name) { return effect_test::hostIndexOf (*product, name); }

    // Counts stored states: the undo list plus the current snapshot when there is one. With 2 undo
    // states and a current one it gives 3, so one new snapshot shows as a rise of exactly 1.
    int historyLength()
    {
        const auto& h = product->stateManager->history;
        return h.undoStates.size() + (h.current != nullptr ? 1 : 0);
    }

    // The knob as the panel builder sets one up, with its floating label.
    void makeKnob (ModuleParam* p)
    {
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // For a rotary drag JUCE spreads the full range over this many pixels, so the 100-pixel
        // drag in the first test covers about 100 / 250 = 40 % of the normalised range.
        knob.setMouseDragSensitivity (250);
        // The knob keeps its own copy of the parameter's range; the width test shows typed values
        // still end up clamped when this copy's snapping does not clamp.
        knob.setNormalisableRange (p->range);
        knob.setBounds (50, 50, 60, 60);
        panel.addAndMakeVisible (knob);
        floating.applyControlBounds();
        panel.addChildComponent (floating);
        knob.setFloatingLabel (&floating);
        knob.setEditOnRightClickConfigured (true);
        knobAttachment = std::make_unique<ModuleSliderAttachment> (p, &knob, &floating);
        // Without it the knob shows its own default; tests read 240 from it straight after, which
        // is Time's value when the product is made.
        knobAttachment->onTimer(); // the panel's first refresh
    }

    // Presses the knob at (30, 30), the centre of its 60 by 60 bounds, drags upward in 10-pixel
    // steps and releases at the full distance. For 100 pixels that is ten drags, at -10 through
    // -100, then the release at -100; below 10 pixels only the press and the release happen.
    void dragKnobUp (float pixels)
    {
        const juce::Point<float> down { 30.0f, 30.0f };
        knob.mouseDown (mouseEvent (knob, down, juce::ModifierKeys::leftButtonModifier, down));
        for (float dy = 10.0f; dy <= pixels; dy += 10.0f)
            knob.mouseDrag (
                mouseEvent (knob, down.translated (0.0f, -dy), juce::ModifierKeys::leftButtonModifier, down, true));
        knob.mouseUp (mouseEvent (knob, down.translated (0.0f, -pixels), {}, down, true));
    }

    // The host indices of every recorded change, in order, so one comparison checks both how many
    // writes there were and that all went to one parameter.
    std::vector<int> changedIndices() const
    {
        std::vector<int> indices;
        for (const auto& c : host.changes)
            indices.push_back (c.index);
        return indices;
    }

    std::unique_ptr<TarnelloAudioProcessor> product = effect_test::makeProduct();
    // Declared after product so that product is already built when this initialiser dereferences
    // it.
    ZerAvoroProcessor* module = effect_test::delayModule (*product);
    HostEvents host;
    juce::Component panel;
    LabeledSlider knob;
    // Placed just under the knob, whose bounds end at y 110, as the panel builder places a knob's
    // label.
    TypingLabel floating { { 50, 115, 60, 16 }, true, true };
    // Held by pointer so a test can destroy the attachment while the knob lives on.
    std::unique_ptr<ModuleSliderAttachment> knobAttachment;
};
} // namespace

TEST_F (ProductPanel, DraggingTheTimeKnobChangesTimeInsideOneHostGestureAndRecordsOneUndoPoint)
{
    auto* time = param ("Time");
    ASSERT_NE (time, nullptr);
    const int index = hostIndex ("Time");
    ASSERT_GE (index, 0);
    makeKnob (time);
    // Time's value when the product is made; makeKnob's first refresh put it on the knob.
    EXPECT_DOUBLE_EQ (knob.getValue(), 240.0);
    host.clear();
    // Taken after makeKnob, so only the drag's snapshots count.
    const int historyBefore = historyLength();

    dragKnobUp (100.0f);

    EXPECT_GT (time->getValue(), 240.0);
    EXPECT_DOUBLE_EQ (time->getValue(), knob.getValue());
    // Exactly one begin and one end, both for Time: every write of the drag happened inside a
    // single host gesture.
    EXPECT_EQ (host.begins, std::vector<int> { index });
    EXPECT_EQ (host.ends, std::vector<int> { index });
    ASSERT_FALSE (host.changes.empty());
    for (const auto& c : host.changes)
        EXPECT_EQ (c.index, index);
    // The last value the host heard is the host parameter's current normalised value, so no later
    // write went unreported.
    EXPECT_FLOAT_EQ (host.changes.back().value, product->getHostParameter (index)->getValue());
    // Converted back to a real value it matches the module within 1, allowing for the float the
    // host is given.
    EXPECT_NEAR (time->getRealValueFor (host.changes.back().value), time->getValue(), 1.0);

    // One snapshot, taken after the change.
    EXPECT_EQ (historyLength(), historyBefore + 1);
    // history.current is the newest snapshot; its Time attribute must hold the value after the
    // drag, not the value before it.
    const auto* snapshotted = elementWith (*product->stateManager->history.current, "Time");
    ASSERT_NE (snapshotted, nullptr);
    EXPECT_NEAR (snapshotted->getDoubleAttribute ("Time"), time->getValue(), 1e-9);
}

TEST_F (ProductPanel, HostAutomationMovesTheKnobOnTheNextRefreshAndTheSameValueAgainShowsNothing)
{
    auto* time = param ("Time");
    makeKnob (time);
    // Cleared so the test can see that automation alone sets it.
    module->needsRefresh.store (false);

    // automate takes a real value here: 500 becomes Time's value directly.
    automate (*product, hostIndex ("Time"), 500.0);
    EXPECT_DOUBLE_EQ (time->getValue(), 500.0);
    EXPECT_TRUE (module->needsRefresh.load()); // the panel refreshes on its next tick
    // Automation leaves the knob where it was until the attachment's next timer tick.
    EXPECT_DOUBLE_EQ (knob.getValue(), 240.0);
    host.clear();

    // The tick reads the changed value, moves the knob and shows the floating label with the
    // value's display text; the knob's timer starts, to hide the label later.
    knobAttachment->onTimer();
    EXPECT_DOUBLE_EQ (knob.getValue(), 500.0);
    EXPECT_EQ (floating.getText(), time->getDisplayValue());
    EXPECT_TRUE (floating.isVisible());
    EXPECT_TRUE (knob.isTimerRunning());

    // The label goes after its delay; the same value pushed again brings nothing back.
    finishDesktopAnimations();
    // Once the animations are finished, two knob ticks are enough to hide the label here.
    tick (knob);
    tick (knob);
    ASSERT_FALSE (floating.isVisible());
    // Time is still 500, so this refresh finds nothing new and neither shows the label nor
    // restarts the knob's timer.
    knobAttachment->onTimer();
    EXPECT_FALSE (floating.isVisible());
    EXPECT_FALSE (knob.isTimerRunning());

    // A refresh only shows: it tells neither the host nor the history.
    EXPECT_TRUE (host.changes.empty());
    EXPECT_TRUE (host.begins.empty());
}

TEST_F (ProductPanel, TextTypedIntoTheKnobsLabelMovesTheKnobWithinTheRangeAndIgnoresTextWithoutANumber)
{
    auto* time = param ("Time");
    // The top of Time's range; typed numbers above it land here.
    const double maxTime = time->range.end;
    makeKnob (time);
    const int index = hostIndex ("Time");

    struct Case
    {
        const char* text;
        double expected;
        bool written;
    };
    // Text is read from a leading number. Units after it and spaces before it are allowed, "99999"
    // and "1e9" clamp to the range end and "-5" to 0. Text that does not start with a number
    // ("abc", "", "-", "ms 40") is not written at all.
    const Case cases[] = {
        { "12.5", 12.5, true },     { "300 ms", 300.0, true }, { " 7", 7.0, true },      { ".5", 0.5, true },
        { "99999", maxTime, true }, { "-5", 0.0, true },       { "1e9", maxTime, true }, { "abc", 0.0, false },
        { "", 0.0, false },         { "-", 0.0, false },       { "ms 40", 0.0, false },
    };
    for (const auto& c : cases)
    {
        // Each case starts from 240 with knob and label refreshed, so a case that writes nothing
        // must leave exactly 240.
        time->setValue (240.0);
        knobAttachment->onTimer();
        host.clear();
        const int historyBefore = historyLength();

        floating.type (c.text);

        const double expected = c.written ? c.expected : 240.0;
        EXPECT_DOUBLE_EQ (time->getValue(), expected) << c.text;
        EXPECT_DOUBLE_EQ (knob.getValue(), expected) << c.text;
        if (c.written)
        {
            // The label closed with its editor and shows again as the knob moves,
            // until its delay runs out.
            EXPECT_TRUE (floating.isVisible()) << c.text;
            EXPECT_TRUE (knob.isTimerRunning()) << c.text;
            ASSERT_FALSE (host.changes.empty()) << c.text;
            EXPECT_EQ (host.changes.back().index, index);
            // The host hears the normalised form of the clamped value, not of the raw text: Time's
            // range end for "99999".
            EXPECT_FLOAT_EQ (host.changes.back().value, (float) time->getNormalizedFor (expected)) << c.text;
        }
        else
        {
            // Rejected text writes nothing, leaves the label hidden and puts back the display text
            // of the unchanged value.
            EXPECT_TRUE (host.changes.empty()) << c.text;
            EXPECT_FALSE (floating.isVisible()) << c.text;
            EXPECT_EQ (floating.getText(), time->getDisplayValue()) << c.text;
        }
        // Typing is no gesture and records no undo point.
        EXPECT_TRUE (host.begins.empty()) << c.text;
        EXPECT_EQ (historyLength(), historyBefore) << c.text;
    }
}

TEST_F (ProductPanel, ATypedValueStaysInRangeWhenTheParametersOwnSnappingDoesNotClamp)
{
    // A range whose snapping rounds but does not clamp: the knob's copy of it would
    // take any number typed.
    ModuleFloatParam width (nullptr, "Width", 5.0, 0.0, 10.0, 1.0, "");
    // This snapping only rounds: 50 would stay 50 and -3.6 would become -4 if nothing else
    // clamped, so the expectations below show that the range's ends, 0 and 10, are applied as
    // well.
    width.setParamRanges (nullptr, [] (double, double, double v) { return std::round (v); });
    makeKnob (&width);

    floating.type ("50");
    EXPECT_DOUBLE_EQ (knob.getValue(), 10.0);
    EXPECT_DOUBLE_EQ (width.getValue(), 10.0);

    floating.type ("-3.6");
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (width.getValue(), 0.0);

    // Inside the range the rounding alone acts: 6.4 becomes 6.
    floating.type ("6.4");
    EXPECT_DOUBLE_EQ (knob.getValue(), 6.0);
    EXPECT_DOUBLE_EQ (width.getValue(), 6.0);
}

TEST_F (ProductPanel, AValueLabelShowsTheDisplayTextAndWritesWhatIsTypedWithinTheRange)
{
    auto* feedback = param ("Feedback");
    const int index = hostIndex ("Feedback");
    TypingLabel label ({ 10, 10, 60, 16 }, true, false);
    label.applyControlBounds();
    panel.addAndMakeVisible (label);
    ModuleLabelAttachment attachment (feedback, &label);
    // The attachment's control is the label itself.
    EXPECT_EQ (attachment.getControlComponent(), &label);

    attachment.onTimer();
    EXPECT_EQ (label.getText(), feedback->getDisplayValue());
    // 60 is Feedback's value when the product is made, and the case loop returns to it before each
    // typing.
    EXPECT_TRUE (label.getText().contains ("60"));

    struct Case
    {
        const char* text;
        double expected;
        bool written;
    };
    // 500 clamps to the range end 200 and -1 to 0; text with no leading number writes nothing.
    const Case cases[] = {
        { "12.5", 12.5, true }, { "500", 200.0, true }, { "-1", 0.0, true }, { "loud", 0.0, false }, { "", 0.0, false }
    };
    for (const auto& c : cases)
    {
        feedback->setValue (60.0);
        attachment.onTimer();
        host.clear();

        label.type (c.text);

        EXPECT_DOUBLE_EQ (feedback->getValue(), c.written ? c.expected : 60.0) << c.text;
        // The host hears a change exactly when the text was written.
        EXPECT_EQ (! host.changes.empty(), c.written) << c.text;
        if (c.written)
            EXPECT_EQ (host.changes.back().index, index);
        else
            EXPECT_EQ (label.getText(), feedback->getDisplayValue()) << c.text;
        EXPECT_TRUE (host.begins.empty());
    }
}

TEST_F (ProductPanel, ARefreshWhileAFieldIsOpenLeavesTheFieldAndWhatIsTypedThereAlone)
{
    // The knob's floating label and a value label of its own, each with its field open
    // and half typed when the value changes elsewhere (the field left a moment ago, the host).
    auto* feedback = param ("Feedback");
    makeKnob (feedback);
    TypingLabel valueLabel ({ 10, 10, 60, 16 }, true, false);
    valueLabel.applyControlBounds();
    panel.addAndMakeVisible (valueLabel);
    ModuleLabelAttachment labelAttachment (feedback, &valueLabel);

    struct Case
    {
        const char* name;
        TypingLabel& label;
        ModuleControlAttachment& attachment;
    };
    // References let the fixture's knob label and the local value label go through the same steps,
    // each with its own attachment.
    const Case cases[] { { "knob", floating, *knobAttachment }, { "value label", valueLabel, labelAttachment } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        feedback->setValue (60.0);
        // Refreshed first, so the label shows 60 before its field opens.
        c.attachment.onTimer();
        c.label.setVisible (true);
        c.label.showEditor();
        auto* field = c.label.getCurrentTextEditor();
        ASSERT_NE (field, nullptr);
        // Typed but not committed: Return is not pressed yet.
        field->setText ("12", false);

        // The change from elsewhere, reported to the host as automation would be.
        feedback->setValueNotifyingHost (90.0);
        c.attachment.onTimer();
        // The refresh must keep the open editor and its half-typed "12" rather than replace them
        // with 90's text.
        ASSERT_EQ (c.label.getCurrentTextEditor(), field) << "the refresh closed the field";
        EXPECT_EQ (field->getText(), "12");

        // Committing now writes 12 over the 90 that arrived meanwhile.
        c.label.textEditorReturnKeyPressed (*field);
        EXPECT_DOUBLE_EQ (feedback->getValue(), 12.0) << "what was typed did not win";
        // Once the field is closed, a refresh may show the value again.
        c.attachment.onTimer();
        EXPECT_EQ (c.label.getText(), feedback->getDisplayValue()) << "the closed field does not show the value";
    }
}

TEST_F (ProductPanel, TheDriveSwitchWritesItsClicksAndARefreshSetsItQuietly)
{
    auto* drive = param ("Drive");
    const int index = hostIndex ("Drive");
    SwitchControl sw ({ 5, 5, 40, 20 }, nullptr);
    sw.applyControlBounds();
    panel.addAndMakeVisible (sw);
    ModuleSwitchAttachment attachment (drive, &sw);
    attachment.onTimer();
    // Drive starts off, and the first refresh shows that.
    EXPECT_FALSE (sw.getToggleState());
    const int historyBefore = historyLength();
    host.clear();

    // Mouse events go through juce::Component so they reach the switch's overrides as the
    // framework would dispatch them.
    auto& asComponent = static_cast<juce::Component&> (sw);
    // A press and a release at one point make one click, which toggles the switch on.
    asComponent.mouseDown (mouseEvent (sw, { 3, 3 }, juce::ModifierKeys::leftButtonModifier, { 3, 3 }));
    asComponent.mouseUp (mouseEvent (sw, { 3, 3 }, {}, { 3, 3 }));
    EXPECT_TRUE (sw.getToggleState());
    EXPECT_DOUBLE_EQ (drive->getValue(), 1.0);
    // One click: the host hears Drive's normalised 1.0, with no gesture around it and no undo
    // point recorded.
    ASSERT_FALSE (host.changes.empty());
    EXPECT_EQ (host.changes.back().index, index);
    EXPECT_FLOAT_EQ (host.changes.back().value, 1.0f);
    EXPECT_TRUE (host.begins.empty());
    EXPECT_EQ (historyLength(), historyBefore);

    automate (*product, index, 0.0);
    host.clear();
    // The refresh follows the automation to off without writing anything back.
    attachment.onTimer();
    EXPECT_FALSE (sw.getToggleState());
    EXPECT_DOUBLE_EQ (drive->getValue(), 0.0);
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (ProductPanel, AnImageSwitchHasAStateForEachValueOfItsRangeAndWritesTheStateClicked)
{
    struct Case
    {
        const char* name;
        int states;
    };
    // The state counts each parameter's range must give: Time Note's range spans 20 steps, the
    // other two span one.
    for (const auto& c : { Case { "Delay Sync", 2 }, Case { "Time Note", 21 }, Case { "Low Cut", 2 } })
    {
        auto* p = param (c.name);
        ASSERT_NE (p, nullptr) << c.name;
        ISwitchControl sw (0, 0, 1, nullptr, nullptr);
        // As the panel builder counts them.
        sw.setNumberOfStates ((int) (p->range.end - p->range.start) + 1);
        EXPECT_EQ (sw.getNumberOfStates(), c.states) << c.name;
        ModuleISwitchAttachment attachment (p, &sw);

        // At the range end the switch must show its last state, c.states - 1.
        p->setValue (p->range.end);
        attachment.onTimer();
        EXPECT_EQ (sw.getState(), c.states - 1) << c.name;

        host.clear();
        sw.mouseDown (mouseEvent (sw, { 1, 1 })); // from the last state round to the first
        sw.mouseUp (mouseEvent (sw, { 1, 1 }));
        // The first click wrapped the switch from its last state to state 0, writing 0; the second
        // click writes 1.
        EXPECT_DOUBLE_EQ (p->getValue(), 0.0) << c.name;
        sw.mouseDown (mouseEvent (sw, { 1, 1 }));
        sw.mouseUp (mouseEvent (sw, { 1, 1 }));
        EXPECT_DOUBLE_EQ (p->getValue(), 1.0) << c.name;
        // Two writes reached the host parameter (the module may move others with them).
        std::vector<float> written;
        // Only writes to this parameter's index are kept, as the module may move other parameters
        // alongside.
        for (const auto& change : host.changes)
            if (change.index == hostIndex (c.name))
                written.push_back (change.value);
        EXPECT_EQ (written, (std::vector<float> { 0.0f, (float) p->getNormalizedFor (1.0) })) << c.name;
        EXPECT_TRUE (host.begins.empty());
    }
}

TEST (ContactStep, LimitedClampsAtTheEndsAndWrappingGoesRoundTheRange)
{
    // One call: the current value, the step to add, whether the ends clamp, and the range.
    struct Case
    {
        double value, increment;
        bool limited;
        double start, end, expected;
    };
    const Case cases[] = {
        // Limited: clamped at both ends.
        { 9.0, 3.0, true, 0.0, 10.0, 10.0 },
        { 10.0, 3.0, true, 0.0, 10.0, 10.0 },
        { 2.0, -3.0, true, 0.0, 10.0, 0.0 },
        { 4.0, 3.0, true, 0.0, 10.0, 7.0 },
        // Wrapping over 0..3, where 0 and 3 are one point: up from the end lands at
        // start + 1, down onto the point from above lands at the start.
        { 0.0, 1.0, false, 0.0, 3.0, 1.0 },
        { 2.0, 1.0, false, 0.0, 3.0, 3.0 },
        { 3.0, 1.0, false, 0.0, 3.0, 1.0 },
        { 1.0, -1.0, false, 0.0, 3.0, 0.0 },
        { 0.0, -1.0, false, 0.0, 3.0, 2.0 },
        { 3.0, -1.0, false, 0.0, 3.0, 2.0 },
        { 1.0, 7.0, false, 0.0, 3.0, 2.0 }, // more than once round
        { 40.0, 30.0, false, -50.0, 50.0, -30.0 },
        { -40.0, -30.0, false, -50.0, 50.0, 30.0 },
        // A range with no extent has nowhere to go.
        { 5.0, 1.0, false, 5.0, 5.0, 5.0 },
        { 5.0, -1.0, false, 5.0, 5.0, 5.0 },
        { 5.0, 1.0, true, 5.0, 5.0, 5.0 },
    };
    for (const auto& c : cases)
    {
        // Worked through: 1 + 7 = 8 over 0..3, a span of 3, wraps twice to 2; 40 + 30 = 70 over
        // -50..50 wraps by the span of 100 to -30; 9 + 3 = 12 when limited clamps to 10.
        const double r = ModuleIContactAttachment::steppedValue (c.value, c.increment, c.limited, c.start, c.end);
        EXPECT_DOUBLE_EQ (r, c.expected) << c.value << " + " << c.increment << (c.limited ? " limited" : " wrapping")
                                         << " in " << c.start << ".." << c.end;
    }

    // Nothing that is not a number comes out of a wrap.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN value or a NaN increment must still give a finite number, so a wrapping contact never
    // writes a NaN.
    EXPECT_TRUE (std::isfinite (ModuleIContactAttachment::steppedValue (nan, 1.0, false, 0.0, 3.0)));
    EXPECT_TRUE (std::isfinite (ModuleIContactAttachment::steppedValue (1.0, nan, false, 0.0, 3.0)));
}

TEST_F (ProductPanel, ContactsStepTheirParameterToTheEndsOfItsRangeWithoutAGesture)
{
    struct Case
    {
        const char* name;
        double from, increment;
        bool limited;
        std::vector<double> after;
    };
    // Feedback steps of 50 clamp at 200 and at 0. LR Offset wraps over -50..50: 10 + 30 = 40, then
    // 40 + 30 = 70 wraps to -30, then 0. Going down, -20 - 30 = -50, then -50 - 30 = -80 wraps to
    // 20, then -10.
    const Case cases[] = {
        { "Feedback", 120.0, 50.0, true, { 170.0, 200.0, 200.0 } },
        { "Feedback", 70.0, -50.0, true, { 20.0, 0.0, 0.0 } },
        { "LR Offset", 10.0, 30.0, false, { 40.0, -30.0, 0.0 } },
        { "LR Offset", -20.0, -30.0, false, { -50.0, 20.0, -10.0 } },
    };
    for (const auto& c : cases)
    {
        auto* p = param (c.name);
        const int index = hostIndex (c.name);
        IContactControl contact (0, 0, nullptr, nullptr);
        contact.increment = c.increment;
        contact.limited = c.limited;
        ModuleIContactAttachment attachment (p, &contact);
        EXPECT_EQ (attachment.getControlComponent(), &contact);
        p->setValue (c.from);
        host.clear();
        const int historyBefore = historyLength();

        for (const auto expected : c.after)
        {
            contact.mouseDown (mouseEvent (contact, { 1, 1 }));
            // While pressed, the contact shows frame 1.
            EXPECT_EQ (contact.getFramePosition(), 1);
            contact.mouseUp (mouseEvent (contact, { 1, 1 }));
            EXPECT_DOUBLE_EQ (p->getValue(), expected) << c.name << " from " << c.from;
        }
        // One host change per click, all for this parameter, with no gesture and no undo point.
        EXPECT_EQ (changedIndices(), std::vector<int> (c.after.size(), index)) << c.name;
        EXPECT_TRUE (host.begins.empty());
        EXPECT_EQ (historyLength(), historyBefore);

        // A refresh leaves the button as it is.
        attachment.onTimer();
        EXPECT_EQ (contact.getFramePosition(), 0);
    }
}

TEST_F (ProductPanel, AMenuShowsTheWholePartOfItsValueAndWritesTheChosenItem)
{
    auto* note = param ("Time Note");
    const int index = hostIndex ("Time Note");
    MenuControl menu ({ 0, 0, 50, 20 }, nullptr);
    ModuleMenuAttachment attachment (note, &menu);
    EXPECT_EQ (attachment.getControlComponent(), &menu);

    // Time Note set to 3 selects the item at index 3.
    automate (*product, index, 3.0);
    attachment.onTimer();
    EXPECT_EQ (menu.getSelectedIndex(), 3);

    host.clear();
    // Item ids count from 1, so id 6 writes the value 5.
    MenuControl::menuCallback (6, &menu); // the sixth item chosen
    EXPECT_DOUBLE_EQ (note->getValue(), 5.0);
    EXPECT_EQ (changedIndices(), std::vector<int> { index });
    EXPECT_TRUE (host.begins.empty());

    // A parameter that is no choice: its value's whole part.
    ModuleFloatParam level (nullptr, "Level", 2.9, 0.0, 10.0, 0.1, "");
    MenuControl plain ({ 0, 0, 50, 20 }, nullptr);
    ModuleMenuAttachment plainAttachment (&level, &plain);
    plainAttachment.onTimer();
    // 2.9 shows as index 2: the fraction is dropped, not rounded.
    EXPECT_EQ (plain.getSelectedIndex(), 2);
}

TEST (ImagePlace, IsTheValuesPlaceInItsRangeAndZeroForARangeWithNoExtent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double value, start, end, skew;
        float expected;
    };
    // The cases expect (value - start) / (end - start), clamped to 0..1 and raised to the skew. 50
    // in 0..100 gives 0.5, or 0.25 with skew 2; 150 and -10 clamp to 1 and 0. A zero-extent range
    // or a NaN value gives 0.
    const Case cases[] = {
        { 50.0, 0.0, 100.0, 1.0, 0.5f },  { 0.0, -12.0, 12.0, 1.0, 0.5f },  { 50.0, 0.0, 100.0, 2.0, 0.25f },
        { 150.0, 0.0, 100.0, 1.0, 1.0f }, { -10.0, 0.0, 100.0, 1.0, 0.0f }, { 5.0, 5.0, 5.0, 1.0, 0.0f },
        { 5.0, 5.0, 5.0, 2.0, 0.0f },     { nan, 0.0, 1.0, 1.0, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ModuleImageAttachment::normalizedFor (c.value, c.start, c.end, c.skew), c.expected)
            << c.value << " in " << c.start << ".." << c.end << " skew " << c.skew;
}

TEST_F (ProductPanel, AnImageShowsTheFrameOfItsParameterAndOneWithoutAParameterIsLeftAlone)
{
    auto* mix = param ("Mix");
    ImageControl picture (0, 0, 11, nullptr, nullptr);
    ModuleImageAttachment attachment (mix, &picture);
    automate (*product, hostIndex ("Mix"), 30.0);
    attachment.onTimer();
    // After the refresh, the image's frame follows Mix's place in its range.
    EXPECT_EQ (picture.getFramePosition(), 3);
    EXPECT_EQ (attachment.getHostParamIndex(), hostIndex ("Mix"));

    // A one-value range (end = start) shows the first frame, not a value that is no number.
    ModuleFloatParam fixed (nullptr, "Fixed", 4.0, 4.0, 4.0, 1.0, "");
    ImageControl still (0, 0, 11, nullptr, nullptr);
    ModuleImageAttachment stillAttachment (&fixed, &still);
    // A range from 4 to 4 has no extent; the place falls back to 0, the first frame.
    stillAttachment.onTimer();
    EXPECT_EQ (still.getFramePosition(), 0);
    EXPECT_FALSE (std::isnan (still.getNormalized()));

    ImageControl loose (0, 0, 11, nullptr, nullptr);
    loose.setNormalized (0.7f);
    // An attachment with no parameter leaves the image's 0.7 untouched on refresh and reports -1
    // for both indices.
    ModuleImageAttachment unbound (nullptr, &loose);
    unbound.onTimer();
    EXPECT_FLOAT_EQ (loose.getNormalized(), 0.7f);
    EXPECT_EQ (unbound.getHostParamIndex(), -1);
    EXPECT_EQ (unbound.getParamIndex(), -1);
}

TEST_F (ProductPanel, ASubPanelIsShownWhileItsParameterIsOn)
{
    juce::Component sync;
    panel.addAndMakeVisible (sync);
    ModulePanelAttachment attachment (param ("Delay Sync"), &sync);
    EXPECT_EQ (attachment.getControlComponent(), &sync);

    // The sub-panel starts visible from addAndMakeVisible; the first refresh hides it because
    // Delay Sync starts off.
    attachment.onTimer();
    EXPECT_FALSE (sync.isVisible());
    // Each automation is followed by a refresh, and the panel's visibility follows the value both
    // ways.
    automate (*product, hostIndex ("Delay Sync"), 1.0);
    attachment.onTimer();
    EXPECT_TRUE (sync.isVisible());
    automate (*product, hostIndex ("Delay Sync"), 0.0);
    attachment.onTimer();
    EXPECT_FALSE (sync.isVisible());
}

TEST_F (ProductPanel, AnAttachmentNamesTheHostParameterItsParameterIsBoundTo)
{
    auto* time = param ("Time");
    makeKnob (time);
    EXPECT_EQ (knobAttachment->getHostParamIndex(), hostIndex ("Time"));
    // The attachment's host index matches the one its parameter's host parameter carries.
    EXPECT_EQ (knobAttachment->getHostParamIndex(), time->getHostParameter()->index);
    EXPECT_EQ (knobAttachment->getParamIndex(), time->paramIndex);
    EXPECT_EQ (knobAttachment->getControlComponent(), &knob);

    // A parameter made outside the module has no host parameter, so its attachment reports -1.
    ModuleFloatParam loose (nullptr, "Loose", 0.0, 0.0, 1.0, 0.1, "");
    MenuControl menu ({ 0, 0, 10, 10 }, nullptr);
    ModuleMenuAttachment unbound (&loose, &menu);
    EXPECT_EQ (unbound.getHostParamIndex(), -1);
}

TEST_F (ProductPanel, AnAttachmentGoneBeforeItsKnobNoLongerWritesAndOneWhoseKnobIsGoneIsHarmless)
{
    auto* time = param ("Time");
    makeKnob (time);
    // The attachment goes first, while the knob stays in the panel.
    knobAttachment.reset();
    host.clear();
    // A synchronous value change would have been written through the attachment; with the
    // attachment gone, neither Time nor the host hears it.
    knob.setValue (800.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (time->getValue(), 240.0);
    EXPECT_TRUE (host.changes.empty());

    auto sw = std::make_unique<SwitchControl> (juce::Rectangle<int> { 0, 0, 10, 10 }, nullptr);
    auto attachment = std::make_unique<ModuleSwitchAttachment> (param ("Drive"), sw.get());
    // Here the switch goes first: the attachment then reports no control, and its refresh and
    // destruction must run without touching the destroyed switch.
    sw.reset();
    EXPECT_EQ (attachment->getControlComponent(), nullptr);
    attachment->onTimer();
    attachment.reset();
}
