// The inline help strip as the pointer moves over controls: which text shows, when
// it fades and when the hide timer runs.

#include <gtest/gtest.h>

#include "tests/support/gui/GuiTestSupport.h"
#include "ui/CustomLookAndFeel.h"
#include "ui/HelpTextVisor.h"
#include "ui/IKnobControl.h"
#include "ui/ISwitchControl.h"
#include "ui/KnobControl.h"
#include "ui/MenuControl.h"

using namespace tarnello::test;

namespace
{
// Fixture with a 300 by 200 editor, the visor as a 30-pixel strip along its bottom edge, and three
// 20 by 20 switches in a row along the top. All three share the one visor, and the third gets no
// help text, so the tests can check both hand-over between texts and what a control without text
// does.
struct HelpStrip : ::testing::Test
{
    HelpStrip()
    {
        editor.setSize (300, 200);
        visor.setBounds (0, 170, 300, 30);
        editor.addAndMakeVisible (visor);
        for (auto* c : { &switchA, &switchB, &silent })
        {
            c->setHelpTextVisor (&visor);
            editor.addAndMakeVisible (*c);
        }
        switchA.setHelpText ("Low Cut removes the rumble");
        switchB.setHelpText ("Drive warms the echoes");
        switchA.setBounds (0, 0, 20, 20);
        switchB.setBounds (40, 0, 20, 20);
        silent.setBounds (80, 0, 20, 20);
    }

    // Runs any fade still in flight to its end before the visor and its label are destroyed with
    // the fixture.
    ~HelpStrip() override { finishAnimations (visor.getAnimator()); }

    // The point (5,5) lies inside every 20 by 20 switch and (30,30) lies outside it, so enter
    // reports the pointer arriving and leave reports it gone. Both call the handlers directly, so
    // no real mouse is needed.
    void enter (juce::Component& c) { c.mouseEnter (mouseEvent (c, { 5, 5 })); }
    void leave (juce::Component& c) { c.mouseExit (mouseEvent (c, { 30, 30 })); }
    juce::Label& label() { return visor.getLabel(); }
    // approximatelyEqual tolerates the float rounding a finished fade may leave, which an exact
    // comparison of alpha could trip over.
    bool shownAtFullOpacity() { return label().isVisible() && juce::approximatelyEqual (label().getAlpha(), 1.0f); }

    juce::Component editor;
    HelpTextVisor visor;
    ISwitchControl switchA { 0, 0, 1, nullptr, nullptr };
    ISwitchControl switchB { 0, 0, 1, nullptr, nullptr };
    ISwitchControl silent { 0, 0, 1, nullptr, nullptr };
};
} // namespace

TEST_F (HelpStrip, StartsHiddenWithItsLabelFillingTheStrip)
{
    EXPECT_FALSE (label().isVisible());
    // A fresh visor already counts as having a hide pending, although nothing was shown, so the
    // first enter has to clear that flag.
    EXPECT_TRUE (visor.isHidePending());
    EXPECT_EQ (label().getBounds(), visor.getLocalBounds());
    EXPECT_EQ (label().getFont().getTypefaceName(), "GuiMedium");
    EXPECT_FLOAT_EQ (label().getFont().getHeight(), 15.0f);
    EXPECT_EQ (label().findColour (juce::Label::textColourId), juce::Colour (0xFFC0C0C0));
    // Only the background's alpha is checked: with a transparent background the editor shows
    // through behind the text.
    EXPECT_EQ (label().findColour (juce::Label::backgroundColourId).getAlpha(), 0);
}

TEST_F (HelpStrip, EnteringAControlShowsItsTextAndFadesItIn)
{
    enter (switchA);
    EXPECT_TRUE (label().isVisible());
    EXPECT_EQ (label().getText(), "Low Cut removes the rumble");
    EXPECT_FALSE (visor.isHidePending());
    // Entering a control with text cancels any pending hide, and no timer runs while the pointer
    // stays over it.
    EXPECT_FALSE (visor.isTimerRunning());

    finishAnimations (visor.getAnimator());
    EXPECT_TRUE (shownAtFullOpacity());

    // Any pixel in the strip's rows, 170 to 199, with brightness above 0.5 counts as drawn text.
    // The search stops at the first one found.
    const auto picture = snapshot (editor, 1.0f, "ui", "help-strip");
    bool textPixels = false;
    for (int x = 0; x < 300 && ! textPixels; ++x)
        for (int y = 170; y < 200 && ! textPixels; ++y)
            textPixels = picture.getPixelAt (x, y).getBrightness() > 0.5f;
    EXPECT_TRUE (textPixels);
}

TEST_F (HelpStrip, MovingToAnotherControlWithinTheDelayKeepsTheStripUpWithTheNewText)
{
    enter (switchA);
    finishAnimations (visor.getAnimator());
    leave (switchA);
    EXPECT_TRUE (visor.isHidePending());
    EXPECT_TRUE (visor.isTimerRunning());
    // Leaving does not hide at once. It marks a hide as pending and arms a 2000 ms timer, which
    // gives the pointer time to reach a neighbouring control.
    EXPECT_EQ (visor.getTimerInterval(), 2000);

    enter (switchB);
    EXPECT_FALSE (visor.isHidePending());
    // The timer fires while the pointer is over B: nothing fades.
    tick (visor);
    // Entering B cleared the pending hide, so the tick finds nothing to do: the label stays at
    // full opacity with B's text and no fade is started.
    EXPECT_TRUE (shownAtFullOpacity());
    EXPECT_EQ (label().getText(), "Drive warms the echoes");
    EXPECT_FALSE (visor.getAnimator().isAnimating (&label()));
}

TEST_F (HelpStrip, LeavingTheLastControlFadesTheTextOutWhenTheTimerFires)
{
    enter (switchA);
    finishAnimations (visor.getAnimator());
    leave (switchA);
    // With nothing entered since leaving, this one tick hides the label and stops the timer, so it
    // does not fire again.
    tick (visor);

    EXPECT_FALSE (label().isVisible());
    EXPECT_FALSE (visor.isTimerRunning());
}

TEST_F (HelpStrip, AControlWithoutHelpTextNeitherShowsNorArmsTheTimer)
{
    enter (silent);
    EXPECT_FALSE (label().isVisible());
    leave (silent);
    // A control whose help text is unset neither shows the label nor arms the timer when the
    // pointer leaves it.
    EXPECT_FALSE (visor.isTimerRunning());

    // Nor does it restart a running timer.
    enter (switchA);
    leave (switchA);
    // An interval of 50 ms marks this timer, so a restart by leaving the silent control would show
    // up as a changed interval.
    visor.startTimer (50);
    leave (silent);
    EXPECT_EQ (visor.getTimerInterval(), 50);
}

TEST_F (HelpStrip, EnteringAControlWhileTheTextFadesOutShowsTheNewTextAtFullOpacity)
{
    enter (switchA);
    finishAnimations (visor.getAnimator());
    leave (switchA);
    tick (visor);
    ASSERT_FALSE (label().isVisible());

    // Entering while the label is hidden after a fade-out brings it back and fades B's text fully
    // in.
    enter (switchB);
    EXPECT_TRUE (label().isVisible());
    finishAnimations (visor.getAnimator());
    EXPECT_TRUE (shownAtFullOpacity());
    EXPECT_EQ (label().getText(), "Drive warms the echoes");
}

TEST_F (HelpStrip, EveryControlKindShowsAndArmsHelp)
{
    KnobControl knob;
    // MenuControl and IKnobControl receive the visor through their constructors, while KnobControl
    // gets it through the setter, so both ways of wiring are covered.
    MenuControl menu ({ 0, 0, 30, 20 }, &visor);
    IKnobControl imageKnob (0, 0, 1, nullptr, &visor);
    knob.setHelpTextVisor (&visor);
    // Each entry names the same object twice: as a Component for bounds and mouse handlers, and as
    // a Control for setHelpText.
    std::pair<juce::Component*, Control*> controls[] = { { &knob, &knob },
                                                         { &menu, &menu },
                                                         { &imageKnob, &imageKnob } };

    int n = 0;
    for (auto [component, control] : controls)
    {
        // The texts "help 1", "help 2" and "help 3" differ, so each check proves the label shows
        // the entered control's own text and not an earlier one.
        const auto text = "help " + juce::String (++n);
        control->setHelpText (text);
        editor.addAndMakeVisible (*component);
        // All three controls share the same bounds. This does not matter, because enter calls each
        // control's handler directly.
        component->setBounds (0, 50, 30, 30);

        // Stopping the timer first means the check after leave can only pass if leaving this
        // control armed it again.
        visor.stopTimer();
        enter (*component);
        EXPECT_EQ (label().getText(), text);
        EXPECT_FALSE (visor.isHidePending()) << text;
        leave (*component);
        EXPECT_TRUE (visor.isHidePending()) << text;
        EXPECT_TRUE (visor.isTimerRunning()) << text;
    }
}
