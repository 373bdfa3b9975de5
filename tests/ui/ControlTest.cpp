// Control roots and the image-strip controls: hit shapes and bounds, which frame a
// strip shows, and what a click on a switch does.

#include <gtest/gtest.h>

#include "tests/support/gui/GuiTestSupport.h"
#include "ui/HelpTextVisor.h"
#include "ui/IKnobControl.h"
#include "ui/ISwitchControl.h"
#include "ui/Imaged.h"

using namespace tarnello::test;
using R = juce::Rectangle<int>;

namespace
{
// Its applyControlBounds does nothing, so these tests exercise only the bounds and hit-shape
// arithmetic of Control.
struct PlainControl : Control
{
    void applyControlBounds() override {}
};

// An x1 strip of 12 x 8 frames and its x2 twin, whose frames are coloured four apart,
// so a picture tells both the frame and the scale.
struct StripFixture : ::testing::Test
{
    // With these numbers the x1 strip is 12 x 32 and the x2 strip is 24 x 64. Frame f of the x2
    // strip shows frameColour (f + 4).
    static constexpr int frameWidth = 12, frameHeight = 8, framesInStrip = 4, x2ColourOffset = 4;

    // All members, source included, are built before this body writes the files. The size checks
    // on source therefore depend on Imaged reading the images when it is first used.
    StripFixture() { writeStripPair (resources, name, frameWidth, frameHeight, framesInStrip, x2ColourOffset); }

    TemporaryResources resources;
    juce::String name = uniqueName ("strip") + ".dovi";
    juce::Component panel;
    Imaged source { &panel, "panels/" + name };
};

// Records the state the switch reports on each notification, in order.
struct RecordingListener : ISwitchControl::Listener
{
    void ISwitchChanged (ISwitchControl* c) override { calls.push_back (c->getState()); }
    std::vector<int> calls;
};
} // namespace

TEST (Control, HitRectangleGrowsNonEmptyBoundsAndReplacesEmptyOnes)
{
    struct Case
    {
        const char* what;
        R bounds;
        R hit;
        R expectedBounds;
    };
    // In the third case, bounds {0,0,10,10} and hit {20,5,10,10} unite to x 0 to 30 and y 0 to 15,
    // giving {0,0,30,15}. In the second case, a zero height makes the bounds count as empty, so
    // the hit rectangle replaces them.
    const Case cases[] = {
        { "empty bounds take the hit rectangle", {}, { 5, 5, 10, 10 }, { 5, 5, 10, 10 } },
        { "a zero-height bounds counts as empty", { 0, 0, 30, 0 }, { 5, 5, 10, 10 }, { 5, 5, 10, 10 } },
        { "bounds grow to hold both", { 0, 0, 10, 10 }, { 20, 5, 10, 10 }, { 0, 0, 30, 15 } },
        { "an empty hit rectangle keeps the bounds", { 0, 0, 10, 10 }, { 50, 50, 0, 4 }, { 0, 0, 10, 10 } },
    };

    for (const auto& c : cases)
    {
        PlainControl control;
        control.setControlBounds (c.bounds);
        control.setHitRectangle (c.hit);
        EXPECT_EQ (control.getControlBounds(), c.expectedBounds) << c.what;
        EXPECT_EQ (control.getHitKind(), Control::hitRectangle) << c.what;
        // The relative hit rectangle is the hit position minus the final bounds origin. In the
        // first case that is (5,5) - (5,5) = (0,0). In the third it is (20,5) - (0,0) = (20,5).
        EXPECT_EQ (control.getHitRectRelative(),
                   c.hit.withPosition (c.hit.getPosition() - c.expectedBounds.getPosition()))
            << c.what;
    }
}

TEST (Control, HitCircleIsItsSquareInBoundsWithTheCircleKept)
{
    PlainControl control;
    control.setControlBounds ({ 0, 0, 10, 10 });
    // A circle centred at (30,20) with radius 5 has the square {25,15,10,10}. Uniting it with
    // {0,0,10,10} gives {0,0,35,25}. The origin stays at (0,0), so the relative circle equals the
    // absolute one.
    control.setHitCircle (30, 20, 5);

    EXPECT_EQ (control.getHitKind(), Control::hitCircle);
    EXPECT_EQ (control.getHitRect(), R (25, 15, 10, 10));
    EXPECT_EQ (control.getControlBounds(), R (0, 0, 35, 25));
    EXPECT_EQ (control.getHitCircleShape(), (Control::Circle { 30, 20, 5 }));
    EXPECT_EQ (control.getHitCircleRelative(), (Control::Circle { 30, 20, 5 }));

    // A radius from a hostile layout stays within int when doubled.
    PlainControl huge;
    // The checks pass only if doubling the radius does not wrap into a negative or zero width.
    huge.setHitCircle (0, 0, std::numeric_limits<int>::max());
    EXPECT_GT (huge.getHitRect().getWidth(), 0);
    EXPECT_GT (huge.getHitRect().getRight(), huge.getHitRect().getX());
}

TEST_F (StripFixture, StripRectangleIsOneFrameOfTheScaleOneImage)
{
    // Four frames make the image rectangle one 12 x 8 frame at (30,40), while the base image keeps
    // the whole 32-row strip.
    const ISwitchControl sw (30, 40, framesInStrip, &source, nullptr);
    EXPECT_EQ (sw.getImageRect(), R (30, 40, frameWidth, frameHeight));
    EXPECT_EQ (sw.getControlBounds(), sw.getImageRect());
    EXPECT_EQ (sw.getHitKind(), Control::hitNone);
    EXPECT_EQ (source.getBaseWidth(), frameWidth);
    EXPECT_EQ (source.getBaseHeight(), frameHeight * framesInStrip);
}

TEST_F (StripFixture, HitRectangleOutsideTheStripWidensTheComponentAndOffsetsTheStrip)
{
    struct Case
    {
        const char* what;
        R hit;
        R bounds;
        juce::Point<int> offset;
    };
    // Case 1: hit {0,40,20,8} united with the strip {30,40,12,8} gives {0,40,42,8}, and the strip
    // sits 30 - 0 = 30 px in. Case 2: x runs 30 to 55 and y 20 to 48, so the strip sits 40 - 20 =
    // 20 px down.
    const Case cases[] = {
        { "hit area to the left", { 0, 40, 20, 8 }, { 0, 40, 42, 8 }, { 30, 0 } },
        { "hit area above and right", { 35, 20, 20, 10 }, { 30, 20, 25, 28 }, { 0, 20 } },
        { "empty hit area", { 0, 0, 0, 0 }, { 30, 40, 12, 8 }, { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        ISwitchControl sw (30, 40, framesInStrip, &source, nullptr);
        sw.setHitRectangle (c.hit);
        EXPECT_EQ (sw.getControlBounds(), c.bounds) << c.what;
        EXPECT_EQ (sw.getImageOffset(), c.offset) << c.what;
    }
}

TEST_F (StripFixture, AStripIsDrawnAtItsOffsetWithTheFrameOfTheStateAtBothScales)
{
    ISwitchControl sw (30, 40, framesInStrip, &source, nullptr);
    sw.setNumberOfStates (framesInStrip);
    sw.setHitRectangle ({ 0, 40, 20, 8 }); // strip drawn 30 px right inside the component
    panel.setSize (100, 100);
    panel.addAndMakeVisible (sw);
    sw.applyControlBounds();
    sw.setState (2);

    // At scale 1, x = 36 lies inside the strip, which spans 30 to 42 in the component, while x =
    // 10 is hit area only.
    const auto one = snapshot (sw, 1.0f, "ui", "switch-state2-offset");
    EXPECT_EQ (one.getWidth(), 42);
    EXPECT_EQ (one.getPixelAt (36, 4), frameColour (2));
    EXPECT_EQ (one.getPixelAt (10, 4).getAlpha(), 0); // the hit area left of the strip is not painted

    // At scale 2 every coordinate doubles, so (72,8) is logical (36,4). That pixel comes from the
    // x2 strip, whose frame 2 is coloured frameColour (2 + 4).
    const auto two = snapshot (sw, 2.0f, "ui", "switch-state2-offset");
    EXPECT_EQ (two.getWidth(), 84);
    EXPECT_EQ (source.getScale(), 2);
    EXPECT_EQ (two.getPixelAt (72, 8), frameColour (2 + x2ColourOffset));
    EXPECT_EQ (two.getPixelAt (20, 8).getAlpha(), 0);
}

TEST_F (StripFixture, ASwitchStepsThroughItsStatesAndTellsItsListenerOnce)
{
    ISwitchControl sw (0, 0, framesInStrip, &source, nullptr);
    panel.addAndMakeVisible (sw);
    sw.applyControlBounds();
    RecordingListener listener;
    sw.setListener (&listener);
    // Three states starting at 2, so the first click wraps to 0.
    sw.setNumberOfStates (3);
    sw.setState (2);

    sw.mouseDown (mouseEvent (sw, { 2, 2 }));
    EXPECT_TRUE (sw.isPressed());
    sw.mouseUp (mouseEvent (sw, { 2, 2 }));
    EXPECT_FALSE (sw.isPressed());
    EXPECT_EQ (sw.getState(), 0);
    EXPECT_EQ (listener.calls, std::vector<int> { 0 });
    EXPECT_EQ (snapshot (sw, 1.0f).getPixelAt (5, 5), frameColour (0));

    // The second click shows state 1 before any mouse-up, so the state advances on mouse-down and
    // the listener hears each change once.
    sw.mouseDown (mouseEvent (sw, { 2, 2 }));
    EXPECT_EQ (sw.getState(), 1);
    EXPECT_EQ (snapshot (sw, 1.0f).getPixelAt (5, 5), frameColour (1));
    EXPECT_EQ (listener.calls, (std::vector<int> { 0, 1 }));
}

TEST_F (StripFixture, AClickOnADisabledSwitchOrOneInADisabledParentChangesNothing)
{
    // Run once with the switch itself disabled and once with only its parent disabled. The panel
    // is re-enabled at the start of each pass.
    for (const bool disableParent : { false, true })
    {
        ISwitchControl sw (0, 0, framesInStrip, &source, nullptr);
        panel.setEnabled (true);
        panel.addAndMakeVisible (sw);
        RecordingListener listener;
        sw.setListener (&listener);
        sw.setNumberOfStates (2);

        (disableParent ? static_cast<juce::Component&> (panel) : sw).setEnabled (false);
        sw.mouseDown (mouseEvent (sw, { 1, 1 }));
        EXPECT_EQ (sw.getState(), 0) << disableParent;
        EXPECT_TRUE (listener.calls.empty()) << disableParent;
        // The switch still records the press, but its state and listener are untouched.
        EXPECT_TRUE (sw.isPressed()) << disableParent;
        panel.removeChildComponent (&sw);
    }
    panel.setEnabled (true);
}

TEST_F (StripFixture, CountsBelowOneActAsOneAndAOneFrameStripShowsFrameZero)
{
    // Counts of 0 and -3 both act as one frame. The image rectangle is then the whole 32-row
    // strip, and pixel (2,2) is in frame 0.
    for (const int count : { 0, -3 })
    {
        ISwitchControl sw (0, 0, count, &source, nullptr);
        EXPECT_EQ (sw.getFrames(), 1);
        // One frame: the whole strip is that frame.
        EXPECT_EQ (sw.getImageRect().getHeight(), frameHeight * framesInStrip);

        sw.setNumberOfStates (count);
        EXPECT_EQ (sw.getNumberOfStates(), 1);
        sw.mouseDown (mouseEvent (sw, { 1, 1 }));
        EXPECT_EQ (sw.getState(), 0);

        panel.addAndMakeVisible (sw);
        sw.applyControlBounds();
        EXPECT_EQ (snapshot (sw, 1.0f).getPixelAt (2, 2), frameColour (0));
        panel.removeChildComponent (&sw);

        IKnobControl knob (0, 0, count, &source, nullptr);
        knob.setRange (0.0, 1.0);
        knob.setValue (1.0, juce::dontSendNotification);
        // A one-frame knob stays on frame 0 even at its maximum value.
        EXPECT_EQ (knob.getFramePosition(), 0);
    }
}

TEST_F (StripFixture, AStateBeyondTheStripShowsItsLastFrame)
{
    ISwitchControl sw (0, 0, 2, &source, nullptr); // two frames of 16 px
    sw.setNumberOfStates (5);
    sw.setState (4);
    EXPECT_EQ (sw.getState(), 4);
    panel.addAndMakeVisible (sw);
    sw.applyControlBounds();
    // Each of the two frames is 16 rows. Row 10 of the second frame is strip row 26, which belongs
    // to 8-row frame 26 / 8 = 3.
    EXPECT_EQ (snapshot (sw, 1.0f).getPixelAt (2, 10), frameColour (3)); // lower half of the second frame

    // Out-of-range states are clamped to the last and first states.
    sw.setState (99);
    EXPECT_EQ (sw.getState(), 4);
    sw.setState (-1);
    EXPECT_EQ (sw.getState(), 0);
}

TEST_F (StripFixture, AnImageKnobShowsTheFrameOfItsValue)
{
    IKnobControl knob (0, 0, framesInStrip, &source, nullptr);
    knob.setRange (-10.0, 10.0);
    panel.addAndMakeVisible (knob);
    knob.applyControlBounds();

    struct Case
    {
        double value;
        int frame;
    };
    // The cases fit rounding the value's proportion times 3. For example, 6.6 gives 0.83 x 3 =
    // 2.49, which is frame 2, and 6.7 gives 2.505, which is frame 3.
    const Case cases[] = { { -10.0, 0 }, { -3.4, 1 }, { 0.0, 2 }, { 3.4, 2 }, { 6.6, 2 }, { 6.7, 3 }, { 10.0, 3 } };
    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (knob.getFramePosition(), c.frame) << c.value;
        // (6,4) is the centre of a 12 x 8 frame.
        EXPECT_EQ (snapshot (knob, 1.0f).getPixelAt (6, 4), frameColour (c.frame)) << c.value;
    }
    knob.setValue (10.0, juce::dontSendNotification);
    // Saved only as a picture to inspect; nothing is asserted on it.
    snapshot (knob, 2.0f, "ui", "image-knob-max");
}

TEST (IControl, NoImageDrawsNothingAndHasAnEmptyStrip)
{
    juce::Component panel;
    Imaged missing (&panel, "panels/" + uniqueName ("none") + ".dovi");
    ISwitchControl sw (5, 6, 4, &missing, nullptr);
    // A missing file gives a zero-size image rectangle that keeps the switch's position.
    EXPECT_EQ (sw.getImageRect(), R (5, 6, 0, 0));
    EXPECT_EQ (missing.getBaseWidth(), 0);

    // With no image, the hit rectangle alone becomes the bounds, and every painted pixel stays
    // transparent.
    sw.setHitRectangle ({ 0, 0, 10, 10 });
    EXPECT_EQ (sw.getControlBounds(), R (0, 0, 10, 10));
    sw.applyControlBounds();
    const auto image = snapshot (sw, 1.0f);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);

    ISwitchControl noSource (0, 0, 3, nullptr, nullptr);
    EXPECT_TRUE (noSource.getImageRect().isEmpty());
}
