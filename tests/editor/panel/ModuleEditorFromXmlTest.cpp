// The layout vocabulary, one small document per case: what each element builds, the
// attributes it reads (own value, prop set, default), and how the built controls are
// bound, found, refreshed and shown.

#include "editor/panel/IContactControl.h"
#include "editor/panel/ImageControl.h"
#include "editor/panel/LabelForControl.h"
#include "editor/panel/SwitchControl.h"
#include "tests/editor/panel/PanelTestSupport.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "ui/HelpTextVisor.h"
#include "ui/IKnobControl.h"
#include "ui/ISwitchControl.h"
#include "ui/Imaged.h"
#include "ui/KnobControl.h"
#include "ui/MenuControl.h"
#include "ui/PanelControl.h"
#include "ui/RectShapeDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using tarnello::test::BuiltPanel;

namespace
{
// Wraps the given children in a layout root element and puts the root attributes inside its
// opening tag, so with no attributes the root is written as "<layout >".
juce::String layoutOf (const juce::String& children, const juce::String& rootAttributes = {})
{
    return "<layout " + rootAttributes + ">" + children + "</layout>";
}

// Each test gets a new fixture, so the constructor points the resources root at the build's
// resource folder before every test body runs. The image paths in the documents below, such as
// panels/knob.dovi, are given relative to that root.
class BuildResources : public ::testing::Test
{
protected:
    BuildResources() { PluginPaths::setResourcesRootForTesting (TARNELLO_BUILD_RESOURCES_DIR); }
};

using LayoutVocabulary = BuildResources;

// One row of the image-knob table. `what` names the row in failure messages, `children` is the
// layout body, and the last three fields are the frame count, drag pixels and velocity sensitivity
// the built knob must report.
struct KnobCase
{
    const char* what;
    const char* children;
    int frames;
    int dragPixels;
    double velocity;
};

TEST_F (LayoutVocabulary, ImageKnobsReadPropSetsInDocumentOrderAndTheirOwnValuesFirst)
{
    // Speed divides the 250-pixel drag and multiplies the 0.1 velocity. Speed 2 gives 125 and 0.2,
    // and speed 4 gives 250 / 4 = 62.5, stored as 62, with 0.4. A prop set counts only when it
    // appears before the element that names it, and only its own attributes are read. A zero,
    // negative or non-numeric speed falls back to the speed-1 values.
    const std::vector<KnobCase> cases {
        { "no frames, no speed: one frame, 250 pixels", R"(<control type="iKnob" id="k" param="Gain"/>)", 1, 250, 0.1 },
        { "from the prop set",
          R"(<prop name="p" frames="65" speed="2"/><control type="iKnob" id="k" param="Gain" prop="p"/>)", 65, 125,
          0.2 },
        { "own value over the set",
          R"(<prop name="p" frames="65" speed="2"/><control type="iKnob" id="k" param="Gain" prop="p" frames="9"/>)", 9,
          125, 0.2 },
        { "a set after the element does nothing",
          R"(<control type="iKnob" id="k" param="Gain" prop="p"/><prop name="p" frames="65" speed="2"/>)", 1, 250,
          0.1 },
        { "a later set of the same name replaces the earlier",
          R"(<prop name="p" frames="65"/><prop name="p" speed="4"/><control type="iKnob" id="k" param="Gain" prop="p"/>)",
          1, 62, 0.4 },
        { "sets are one level deep",
          R"(<prop name="base" frames="65"/><prop name="p" prop="base"/><control type="iKnob" id="k" param="Gain" prop="p"/>)",
          1, 250, 0.1 },
        { "speed 0 counts as 1", R"(<control type="iKnob" id="k" param="Gain" speed="0"/>)", 1, 250, 0.1 },
        { "a negative speed counts as 1", R"(<control type="iKnob" id="k" param="Gain" speed="-3"/>)", 1, 250, 0.1 },
        { "a speed that is no number counts as 1", R"(<control type="iKnob" id="k" param="Gain" speed="fast"/>)", 1,
          250, 0.1 },
    };

    // Every row builds its own panel, so no prop set or control carries over from one row to the
    // next.
    for (const auto& c : cases)
    {
        BuiltPanel built (layoutOf (c.children));
        auto* knob = built.find<IKnobControl> ("k");
        ASSERT_NE (knob, nullptr) << c.what;
        EXPECT_EQ (knob->getFrames(), c.frames) << c.what;
        // Checks the pixel sensitivity that the speed divides. The next line checks the velocity
        // value that the speed multiplies.
        EXPECT_EQ (knob->getMouseDragSensitivity(), c.dragPixels) << c.what;
        EXPECT_NEAR (knob->getVelocitySensitivity(), c.velocity, 1e-9) << c.what;
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag) << c.what;
        EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox) << c.what;
    }
}

TEST_F (LayoutVocabulary, ImageKnobsTakeTheParametersRangeDefaultNameAndSnapping)
{
    // Three forms of snap are checked: a single number, a comma list given out of order, and no
    // snap attribute. The first knob also carries a position, an image and a frame count, so its
    // bounds can be checked.
    BuiltPanel built (layoutOf (R"(
        <control type="iKnob" id="one" param="Gain" snap="0.5" x="10" y="20" image="panels/knob.dovi" frames="65"/>
        <control type="iKnob" id="list" param="Time" snap="1, 0, 0.25"/>
        <control type="iKnob" id="none" param="Gain"/>)"));
    auto* one = built.find<IKnobControl> ("one");
    auto* list = built.find<IKnobControl> ("list");
    auto* none = built.find<IKnobControl> ("none");
    ASSERT_TRUE (one != nullptr && list != nullptr && none != nullptr);

    // A single number becomes the snap interval and leaves the list empty. A comma list becomes a
    // sorted list, "1, 0, 0.25" giving 0, 0.25 and 1, and leaves the interval at 0.
    EXPECT_DOUBLE_EQ (one->getSnapInterval(), 0.5);
    EXPECT_TRUE (one->getSnapList().isEmpty());
    EXPECT_DOUBLE_EQ (list->getSnapInterval(), 0.0);
    EXPECT_EQ (list->getSnapList(), (juce::Array<double> { 0.0, 0.25, 1.0 }));
    EXPECT_DOUBLE_EQ (none->getSnapInterval(), 0.0);
    EXPECT_TRUE (none->getSnapList().isEmpty());

    // Range, double-click value and name all come from the bound parameter. For Gain that is 0 to
    // 2 with 1 as the reset value; Time reaches 4000.
    EXPECT_DOUBLE_EQ (one->getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (one->getMaximum(), 2.0);
    EXPECT_DOUBLE_EQ (one->getDoubleClickReturnValue(), 1.0);
    EXPECT_TRUE (one->isDoubleClickReturnEnabled());
    EXPECT_EQ (one->getName(), "Gain");
    EXPECT_DOUBLE_EQ (list->getMaximum(), 4000.0);
    // The strip's place and one frame's size: 48 x 48 at (10, 20).
    EXPECT_EQ (one->getBounds(), juce::Rectangle<int> (10, 20, 48, 48));
}

// Two controls share one id and a third has none. All three are built and kept, the lookup returns
// the first match, and an empty id finds nothing even though one control was given no id.
TEST_F (LayoutVocabulary, AnIdFindsTheFirstControlThatNamedIt)
{
    BuiltPanel built (layoutOf (R"(
        <control type="iKnob" id="twice" param="Gain" x="1"/>
        <control type="iKnob" id="twice" param="Time" x="2"/>
        <control type="iKnob" param="Time" x="3"/>)"));
    auto* found = built.find<IKnobControl> ("twice");
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->getName(), "Gain");
    EXPECT_EQ (built.panel->controls.size(), 3);
    EXPECT_EQ (built.panel->findControl (""), nullptr);
}

// Pairs a parameter name with the number of states its switch must have.
TEST_F (LayoutVocabulary, ImageSwitchesHaveAStateForEveryWholeValueOfTheRange)
{
    struct Case
    {
        const char* param;
        int states;
    };
    // Mode gives 3 states, Low Cut 2, Steps 4 and Flat 1. The image strip is cut into that same
    // number of frames, so frames always equal states here.
    for (const auto& c : { Case { "Mode", 3 }, Case { "Low Cut", 2 }, Case { "Steps", 4 }, Case { "Flat", 1 } })
    {
        BuiltPanel built (
            layoutOf (juce::String (R"(<control type="iSwitch" id="s" image="panels/switch.dovi" hand="yes" param=")")
                      + c.param + "\"/>"));
        auto* control = built.find<ISwitchControl> ("s");
        ASSERT_NE (control, nullptr) << c.param;
        EXPECT_EQ (control->getNumberOfStates(), c.states) << c.param;
        EXPECT_EQ (control->getFrames(), c.states) << c.param;
    }
}

TEST_F (LayoutVocabulary, AnImageSwitchShowsAndWritesItsParameter)
{
    // Mode is set before the build, so the switch has to pick the value up during the build itself
    // rather than on a later refresh.
    auto module = std::make_shared<tarnello::test::LayoutModule>();
    module->mode->setValue (2.0);
    BuiltPanel built (layoutOf (R"(<control type="iSwitch" id="s" param="Mode" image="panels/switch.dovi"/>)"), module);
    auto* control = built.find<ISwitchControl> ("s");
    ASSERT_NE (control, nullptr);
    EXPECT_EQ (control->getState(), 2);

    // A press followed by a release is one click and advances the switch by one state. From state
    // 2, the last of Mode's three states 0 to 2, the click goes back round to 0.
    control->mouseDown (tarnello::test::mouseEvent (*control, { 2.0f, 2.0f }));
    control->mouseUp (tarnello::test::mouseEvent (*control, { 2.0f, 2.0f }));
    EXPECT_DOUBLE_EQ (module->mode->getValue(), 0.0); // wrapped round to the first state
}

TEST_F (LayoutVocabulary, ContactsClampByDefaultAndWrapWhenNotLimited)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        double from;
        std::vector<double> afterEachPress;
    };
    // Each row gives the Steps value to start from and the value expected after each press.
    // Contacts are limited unless the limited attribute says otherwise, so 2 + 1 stops at 3 and 1
    // - 2 stops at 0. The last row takes its increment of 2 from prop set c, going 0, then 2, then
    // stopping at 3.
    const std::vector<Case> cases {
        { "limited by default", R"(increment="1")", 2.0, { 3.0, 3.0 } },
        { "limited going down", R"(increment="-2" limited="yes")", 1.0, { 0.0, 0.0 } },
        { "wrapping", R"(increment="1" limited="0")", 1.0, { 2.0, 3.0, 1.0 } },
        { "wrapping down", R"(increment="-1" limited="false")", 1.0, { 0.0, 2.0 } },
        { "increment from a prop set", R"(prop="c")", 0.0, { 2.0, 3.0 } },
    };

    for (const auto& c : cases)
    {
        auto module = std::make_shared<tarnello::test::LayoutModule>();
        module->steps->setValue (c.from);
        // Prop set c is declared in every document, but only the last row names it, so the other
        // rows show that a declared set does nothing until a control refers to it.
        BuiltPanel built (
            layoutOf (
                juce::String (
                    R"(<prop name="c" increment="2"/><control type="iContact" id="c" param="Steps" image="panels/button.dovi" )")
                + c.attributes + "/>"),
            module);
        auto* contact = built.find<IContactControl> ("c");
        ASSERT_NE (contact, nullptr) << c.what;
        // A contact's strip has two frames. Frame 1 shows while the mouse is held down, and the
        // release returns it to frame 0.
        EXPECT_EQ (contact->getFrames(), 2) << c.what;
        for (auto expected : c.afterEachPress)
        {
            contact->mouseDown (tarnello::test::mouseEvent (*contact, { 1.0f, 1.0f }));
            EXPECT_EQ (contact->getFramePosition(), 1) << c.what;
            contact->mouseUp (tarnello::test::mouseEvent (*contact, { 1.0f, 1.0f }));
            EXPECT_DOUBLE_EQ (module->steps->getValue(), expected) << c.what;
        }
        EXPECT_EQ (contact->getFramePosition(), 0) << c.what;
    }
}

TEST_F (LayoutVocabulary, MenusListTheChoicesOfAChoiceParameterOnly)
{
    // Mode is set to 1 before the build, so the choice menu must open with its second item
    // selected.
    auto module = std::make_shared<tarnello::test::LayoutModule>();
    module->mode->setValue (1.0);
    BuiltPanel built (layoutOf (R"(
        <control type="menu" id="choice" param="Mode" bounds="5, 6, 70, 20" help="Pick"/>
        <control type="menu" id="plain" param="Gain" bounds="5, 30, 70, 20"/>)"),
                      module);
    auto* choice = built.find<MenuControl> ("choice");
    auto* plain = built.find<MenuControl> ("plain");
    ASSERT_TRUE (choice != nullptr && plain != nullptr);

    // Only a choice parameter fills the menu. The items and title come from Mode, and the help and
    // bounds come from the element's own attributes.
    EXPECT_EQ (choice->getItems(), (juce::StringArray { "Slow", "Medium", "Fast" }));
    EXPECT_EQ (choice->getTitle(), "Mode");
    EXPECT_EQ (choice->getSelectedIndex(), 1);
    EXPECT_EQ (choice->getHelpText(), "Pick");
    EXPECT_EQ (choice->getBounds(), juce::Rectangle<int> (5, 6, 70, 20));
    // A menu bound to a non-choice parameter such as Gain is still built and can be found, but it
    // has no items and no title.
    EXPECT_TRUE (plain->getItems().isEmpty());
    EXPECT_TRUE (plain->getTitle().isEmpty());
}

TEST_F (LayoutVocabulary, VectorSwitchesTakeTheirColoursFromTheDocumentOrTheDefaults)
{
    // The plain switch reads nothing from the document. The styled one takes thumbOnColor and hand
    // from prop set sw and bgOffColor from its own attribute, whose 80 alpha byte is kept rather
    // than forced to opaque.
    BuiltPanel built (layoutOf (R"(
        <prop name="sw" thumbOnColor="ff00ff00" hand="1"/>
        <control type="switch" id="plain" param="Low Cut" bounds="1, 2, 30, 14"/>
        <control type="switch" id="styled" param="Low Cut" bounds="1, 20, 30, 14" prop="sw" bgOffColor="80102030"/>)"));
    auto* plain = built.find<SwitchControl> ("plain");
    auto* styled = built.find<SwitchControl> ("styled");
    ASSERT_TRUE (plain != nullptr && styled != nullptr);
    // These are the built-in colours a switch uses when neither the element nor its prop set names
    // one.
    EXPECT_EQ (plain->thumbOnColour, juce::Colour (0xffdcb98b));
    EXPECT_EQ (plain->bgOffColour, juce::Colour (0xff1b1b1b));
    EXPECT_FALSE (plain->usesHandCursor());
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (1, 2, 30, 14));
    EXPECT_EQ (styled->thumbOnColour, juce::Colour (0xff00ff00));
    EXPECT_EQ (styled->bgOffColour, juce::Colour (0x80102030));
    EXPECT_EQ (styled->thumbOffColour, juce::Colour (0xff515151));
    EXPECT_TRUE (styled->usesHandCursor());
}

TEST_F (LayoutVocabulary, ControlsNamingNoParameterAreLeftOut)
{
    // Every element here is dropped along with anything inside it. The cases are: an unknown
    // parameter, a contact with no parameter, the lowercase "gain" (so parameter names are matched
    // case-sensitively), a sub-panel with no parameter together with its inner knob, an unknown
    // control type, and an unknown element.
    for (const char* element :
         { R"(<control type="iKnob" id="x" param="Nope"/>)", R"(<control type="iSwitch" id="x" param="Nope"/>)",
           R"(<control type="iContact" id="x"/>)", R"(<control type="menu" id="x" param="gain"/>)",
           R"(<control type="switch" id="x" param="Nope"/>)", R"(<control type="knob" id="x" param="Nope"/>)",
           R"(<label id="x" param="Nope"/>)",
           R"(<panel id="x" bounds="0, 0, 50, 50"><control type="iKnob" id="inner" param="Gain"/></panel>)",
           R"(<control type="dial" id="x" param="Gain"/>)", R"(<slider id="x" param="Gain"/>)" })
    {
        BuiltPanel built (layoutOf (element));
        EXPECT_EQ (built.panel->findControl ("x"), nullptr) << element;
        EXPECT_EQ (built.panel->findControl ("inner"), nullptr) << element;
        // Nothing is left behind for these elements: no control, no parameter attachment and no
        // child component on the panel.
        EXPECT_EQ (built.panel->controls.size(), 0) << element;
        EXPECT_EQ (built.panel->attachments.size(), 0) << element;
        EXPECT_EQ (built.panel->getNumChildComponents(), 0) << element;
    }
}

TEST_F (LayoutVocabulary, AnImageWithAParameterNamingNoneIsShownUnbound)
{
    // Unlike the controls above, an image whose parameter is unknown is still built. It stays
    // unbound and shows the frame its setFrame attribute gives.
    BuiltPanel built (layoutOf (R"(<image id="i" image="panels/meter.dovi" frames="33" param="Nope" setFrame="16"/>)"));
    auto* image = built.find<ImageControl> ("i");
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (built.panel->attachments.size(), 0);
    EXPECT_EQ (image->getFramePosition(), 16);
}

// One row of the shape table: the expected plain-fill and gradient flags, and for a gradient its
// start and end points.
struct GradientCase
{
    const char* what;
    const char* attributes;
    bool solid;
    bool gradient;
    juce::Point<float> from, to;
};

TEST_F (LayoutVocabulary, ShapesFillPlainOrWithAGradientThatReplacesThePlainFill)
{
    // The shape's bounds are 10, 20, 100, 50. A horizontal gradient runs along y 0 from the left
    // edge at x 10 to the right edge at 10 + 100 = 110. A vertical one runs along x 0 from the top
    // at y 20 to the bottom at 20 + 50 = 70. Whenever a gradient attribute is present, fillColor
    // is dropped, and a gradient that cannot be read leaves the shape with no fill at all.
    const std::vector<GradientCase> cases {
        { "plain", R"(fillColor="ff102030")", true, false, {}, {} },
        { "horizontal", R"(gradient="h, ff000000, ffffffff")", false, true, { 10.0f, 0.0f }, { 110.0f, 0.0f } },
        { "vertical over a plain fill",
          R"(fillColor="ff102030" gradient="v,ff000000,ffffffff")",
          false,
          true,
          { 0.0f, 20.0f },
          { 0.0f, 70.0f } },
        { "two parts: no fill at all", R"(fillColor="ff102030" gradient="h, ff000000")", false, false, {}, {} },
        { "unknown direction: no fill at all",
          R"(fillColor="ff102030" gradient="d, ff000000, ffffffff")",
          false,
          false,
          {},
          {} },
        { "capital direction: no fill", R"(gradient="H, ff000000, ffffffff")", false, false, {}, {} },
    };

    // Only the attributes change from row to row; the rectangle's bounds stay the same so the
    // gradient points can be checked against them.
    for (const auto& c : cases)
    {
        BuiltPanel built (
            layoutOf (juce::String (R"(<shape type="rect" bounds="10, 20, 100, 50" )") + c.attributes + "/>"));
        ASSERT_EQ (built.panel->shapes.size(), 1) << c.what;
        auto* shape = dynamic_cast<RectShapeDrawer*> (built.panel->shapes[0]);
        ASSERT_NE (shape, nullptr) << c.what;
        EXPECT_EQ (shape->rectangle, juce::Rectangle<int> (10, 20, 100, 50)) << c.what;
        EXPECT_EQ (shape->useFillColour, c.solid) << c.what;
        EXPECT_EQ (shape->useGradient, c.gradient) << c.what;
        // The point and colour checks run only for rows that expect a gradient. In the other rows
        // the gradient member holds nothing the row sets.
        if (c.gradient)
        {
            EXPECT_EQ (shape->gradient.point1, c.from) << c.what;
            EXPECT_EQ (shape->gradient.point2, c.to) << c.what;
            EXPECT_EQ (shape->gradient.getColourAtPosition (0.0), juce::Colour (0xff000000)) << c.what;
            EXPECT_EQ (shape->gradient.getColourAtPosition (1.0), juce::Colour (0xffffffff)) << c.what;
            EXPECT_FALSE (shape->gradient.isRadial) << c.what;
        }
    }
}

TEST_F (LayoutVocabulary, ShapesReadTheirBorderDefaultsAndSkipOtherTypes)
{
    // The circle is skipped, which leaves two shapes. Prop set frame comes after the circle but
    // before both rectangles, yet only the rectangle that names it takes its border and corner
    // values.
    BuiltPanel built (layoutOf (R"(
        <shape type="circle" bounds="0, 0, 5, 5"/>
        <prop name="frame" border="2" cornerSize="6"/>
        <shape type="rect" bounds="1, 1, 5, 5"/>
        <shape type="rect" bounds="1, 1, 5, 5" prop="frame" borderColor="ff00ff00"/>)"));
    ASSERT_EQ (built.panel->shapes.size(), 2);
    auto* plain = dynamic_cast<RectShapeDrawer*> (built.panel->shapes[0]);
    auto* framed = dynamic_cast<RectShapeDrawer*> (built.panel->shapes[1]);
    // These are the defaults for a rectangle without border attributes: no border width, a grey
    // border colour and square corners.
    EXPECT_EQ (plain->borderWidth, 0);
    EXPECT_EQ (plain->borderColour, juce::Colour (0xff777777));
    EXPECT_EQ (plain->cornerSize, 0);
    EXPECT_EQ (framed->borderWidth, 2);
    EXPECT_EQ (framed->cornerSize, 6);
    EXPECT_EQ (framed->borderColour, juce::Colour (0xff00ff00));
}

TEST_F (LayoutVocabulary, MetersShowTheModulesMeterValuesInDocumentOrder)
{
    // The first image has no meter flag. The second sets meter itself, and the third gets it from
    // prop set m, which is declared just before it.
    BuiltPanel built (layoutOf (R"(
        <image id="picture" image="panels/meter.dovi" frames="33"/>
        <image id="first" meter="yes" image="panels/meter.dovi" frames="33"/>
        <prop name="m" meter="true"/>
        <image id="second" prop="m" image="panels/meter.dovi" frames="33" x="20"/>)"));
    auto* picture = built.find<ImageControl> ("picture");
    auto* first = built.find<ImageControl> ("first");
    auto* second = built.find<ImageControl> ("second");
    ASSERT_TRUE (picture != nullptr && first != nullptr && second != nullptr);
    // Only the two flagged images become meters, kept in document order.
    ASSERT_EQ (built.panel->meters.size(), 2u);

    // One timer tick copies the module's meter values into the meters by position: 0.1 to the
    // first and 0.2 to the second. The unflagged picture stays at 0, and meters add no parameter
    // attachment.
    built.panel->onTimer();
    EXPECT_FLOAT_EQ (first->getNormalized(), 0.1f);
    EXPECT_FLOAT_EQ (second->getNormalized(), 0.2f);
    EXPECT_FLOAT_EQ (picture->getNormalized(), 0.0f);
    EXPECT_EQ (built.panel->attachments.size(), 0);
}

TEST_F (LayoutVocabulary, ImagesStartAtTheirFirstFrameAndFollowTheirParameter)
{
    auto module = std::make_shared<tarnello::test::LayoutModule>();
    // One image has no frame count, one starts at a fixed frame, and one is bound to Steps.
    BuiltPanel built (layoutOf (R"(
        <image id="one" image="panels/meter.dovi"/>
        <image id="set" image="panels/meter.dovi" frames="33" setFrame="8"/>
        <image id="bound" image="panels/meter.dovi" frames="33" param="Steps"/>)"),
                      module);
    EXPECT_EQ (built.find<ImageControl> ("one")->getFramePosition(), 0);
    EXPECT_EQ (built.find<ImageControl> ("set")->getFramePosition(), 8);
    // The bound one starts at its first frame; the first push puts the value there.
    module->steps->setValue (3.0);
    module->needsRefresh = true;
    built.panel->onTimer();
    EXPECT_EQ (built.find<ImageControl> ("bound")->getFramePosition(), 32);
}

TEST_F (LayoutVocabulary, APanelShowsItsChildrenWhileItsParameterIsOn)
{
    auto module = std::make_shared<tarnello::test::LayoutModule>();
    module->gain->setValue (1.5);
    // The sub-panel's Low Cut is still 0 when the build runs, while Gain was set to 1.5
    // beforehand. The knob after the sub-panel must get 1.5, which shows the nested build did not
    // stop the value push for the rest of the document.
    BuiltPanel built (layoutOf (R"(
        <panel id="sub" param="Low Cut" bounds="10, 10, 100, 80" background="ff334455">
          <control type="iKnob" id="inner" param="Steps" x="5" y="5"/>
        </panel>
        <control type="iKnob" id="after" param="Gain"/>)"),
                      module);
    auto* sub = built.find<PanelControl> ("sub");
    auto* inner = built.find<IKnobControl> ("inner");
    auto* after = built.find<IKnobControl> ("after");
    ASSERT_TRUE (sub != nullptr && inner != nullptr && after != nullptr);

    EXPECT_EQ (inner->getParentComponent(), sub);
    EXPECT_EQ (sub->getBounds(), juce::Rectangle<int> (10, 10, 100, 80));
    EXPECT_EQ (sub->fillColour, juce::Colour (0xff334455));
    // A sub-panel whose parameter is off is hidden, so its child is not showing even though it is
    // parented to the sub-panel.
    EXPECT_FALSE (sub->isVisible());
    EXPECT_FALSE (inner->isShowing());
    // The control after the sub-panel got its value with everybody else's.
    EXPECT_DOUBLE_EQ (after->getValue(), 1.5);
    // The after-build step runs once for the whole document, not once per panel.
    EXPECT_EQ (built.panel->afterBuilds, 1);

    // Turning Low Cut on has no effect until the refresh flag is set and the timer runs; after
    // that the sub-panel and its child become visible.
    module->lowCut->setValue (1.0);
    module->needsRefresh = true;
    built.panel->onTimer();
    EXPECT_TRUE (sub->isVisible());
    EXPECT_TRUE (inner->isVisible());
}

TEST_F (LayoutVocabulary, TheRefreshPushesValuesOnlyWhenTheModuleAsks)
{
    auto module = std::make_shared<tarnello::test::LayoutModule>();
    BuiltPanel built (layoutOf (R"(<control type="iKnob" id="k" param="Gain"/>)"), module);
    auto* knob = built.find<IKnobControl> ("k");
    // The build pushes Gain's current value into the knob and leaves the refresh flag cleared.
    EXPECT_DOUBLE_EQ (knob->getValue(), 1.0);
    EXPECT_FALSE (module->needsRefresh.load());

    // Writing straight to the atomic value leaves the refresh flag unset, so the next tick has no
    // reason to push anything.
    module->gain->value.store (0.25); // changed without telling the module
    built.panel->onTimer();
    EXPECT_DOUBLE_EQ (knob->getValue(), 1.0);
    // With the flag set, the tick pushes 0.25 into the knob and clears the flag again.
    module->needsRefresh = true;
    built.panel->onTimer();
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.25);
    EXPECT_FALSE (module->needsRefresh.load());
}

TEST_F (LayoutVocabulary, LabelsAndCaptionsReadTheirLookFromTheDocument)
{
    auto module = std::make_shared<tarnello::test::LayoutModule>();
    // Prop set cap supplies a caption's colour, size, medium style and left alignment. The labels
    // bound to Gain show how labels differ from captions in text, editing, style and placement.
    BuiltPanel built (layoutOf (R"(
        <prop name="cap" color="ff112233" fontSize="11" style="medium" align="left"/>
        <label id="value" param="Gain" bounds="1, 2, 60, 16"/>
        <label id="fixed" param="Gain" bounds="1, 2, 60, 16" editable="0" style="Bold" align="right"/>
        <caption id="cap" text="DEPTH" bounds="3, 4, 50, 14" prop="cap" editable="yes"/>
        <caption id="bold" text="B" style="bold" align="centre"/>
        <caption id="turned" text="T" bounds="10, 20, 50, 14" rotate="90"/>)"),
                      module);
    auto* value = built.find<LabelForControl> ("value");
    auto* fixed = built.find<LabelForControl> ("fixed");
    auto* cap = built.find<LabelForControl> ("cap");
    auto* bold = built.find<LabelForControl> ("bold");
    auto* turned = built.find<LabelForControl> ("turned");
    ASSERT_TRUE (value && fixed && cap && bold && turned);

    // A label bound to a parameter shows that parameter's display text. By default it can be
    // edited with a single click and uses the Gui typeface at height 14, centred, in a near-white
    // colour.
    EXPECT_EQ (value->getText(), module->gain->getDisplayValue());
    EXPECT_TRUE (value->isEditableOnSingleClick());
    EXPECT_EQ (value->findColour (juce::Label::textColourId), juce::Colour (0xfff8f8f8));
    EXPECT_EQ (value->getFont().getTypefaceName(), "Gui");
    EXPECT_FLOAT_EQ (value->getFont().getHeight(), 14.0f);
    EXPECT_EQ (value->getJustificationType(), juce::Justification::centred);
    EXPECT_TRUE (value->isVisible());
    EXPECT_EQ (value->getBounds(), juce::Rectangle<int> (1, 2, 60, 16));

    // editable="0" turns single-click editing off. The style value is matched case-sensitively, so
    // only the lowercase "bold" gives a bold font.
    EXPECT_FALSE (fixed->isEditableOnSingleClick());
    EXPECT_FALSE (fixed->getFont().isBold()); // "Bold" is not "bold"
    EXPECT_EQ (fixed->getJustificationType(), juce::Justification::right);

    // A caption shows its text attribute. The medium style selects the GuiMedium typeface, and the
    // size and colour come from the prop set.
    EXPECT_EQ (cap->getText(), "DEPTH");
    EXPECT_FALSE (cap->isEditableOnSingleClick()); // a caption never is
    EXPECT_EQ (cap->getFont().getTypefaceName(), "GuiMedium");
    EXPECT_FLOAT_EQ (cap->getFont().getHeight(), 11.0f);
    EXPECT_EQ (cap->findColour (juce::Label::textColourId), juce::Colour (0xff112233));
    EXPECT_EQ (cap->getJustificationType(), juce::Justification::left);
    EXPECT_TRUE (bold->getFont().isBold());
    // The alignment value "centre" gives centred text.
    EXPECT_EQ (bold->getJustificationType(), juce::Justification::centred);

    // The rotation of 90 degrees turns about the label's top-left corner (10, 20), so that corner
    // stays put. The top edge's far end, (60, 20), swings round to (10, 20 + 50) = (10, 70).
    const auto corner = juce::Point<float> (10.0f, 20.0f).transformedBy (turned->getTransform());
    EXPECT_NEAR (corner.x, 10.0f, 1e-3f);
    EXPECT_NEAR (corner.y, 20.0f, 1e-3f);
    const auto far = juce::Point<float> (60.0f, 20.0f).transformedBy (turned->getTransform());
    EXPECT_NEAR (far.x, 10.0f, 1e-3f); // the top edge turned a quarter round its left end
    EXPECT_NEAR (far.y, 70.0f, 1e-3f);
    // Only the two Gain labels are bound to the parameter; captions add no attachment.
    EXPECT_EQ (built.panel->attachments.size(), 2);
}

TEST_F (LayoutVocabulary, VectorKnobsReadStyleAnglesSpeedAndPlaceTheirFloatingLabel)
{
    // The style keyword is matched as written, so "hozirontalBar" gives a horizontal bar and
    // "horizontalBar" falls back to the rotary style. Angles are given in degrees.
    BuiltPanel built (layoutOf (R"(
        <control type="knob" id="plain" param="Gain" bounds="100, 50, 60, 60" label="-1, 4, 40, 14" help="Level"/>
        <control type="knob" id="bar" param="Gain" style="hozirontalBar" speed="2"/>
        <control type="knob" id="spelled" param="Gain" style="horizontalBar" startAngle="0" endAngle="180"/>
        <control type="knob" id="vertical" param="Gain" style="verticalBar" startAngle="400" endAngle="100"/>
        <control type="knob" id="full" param="Gain" startAngle="0" endAngle="720"/>
        <control type="knob" id="below" param="Gain" startAngle="-10" endAngle="300"/>)"));
    auto* plain = built.find<KnobControl> ("plain");
    auto* bar = built.find<KnobControl> ("bar");
    auto* spelled = built.find<KnobControl> ("spelled");
    auto* vertical = built.find<KnobControl> ("vertical");
    ASSERT_TRUE (plain && bar && spelled && vertical);

    EXPECT_EQ (plain->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    const auto sweep = plain->getRotaryParameters();
    // Without angle attributes the sweep runs from 210 to 510 degrees and stops at the ends.
    EXPECT_FLOAT_EQ (sweep.startAngleRadians, 210.0f * 3.1415927f / 180.0f);
    EXPECT_FLOAT_EQ (sweep.endAngleRadians, 510.0f * 3.1415927f / 180.0f);
    EXPECT_TRUE (sweep.stopAtEnd);
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (100, 50, 60, 60));
    EXPECT_EQ (plain->getHelpText(), "Level");
    EXPECT_EQ (plain->getMouseDragSensitivity(), 250);
    ASSERT_NE (plain->getFloatingLabel(), nullptr);
    // A label x of -1 centres the label under the knob and y is counted from the knob's bottom
    // edge. That gives x = 100 + (60 - 40) / 2 = 110 and y = 50 + 60 + 4 = 114. The label is a
    // child of the panel rather than of the knob, and it starts out hidden.
    EXPECT_EQ (plain->getFloatingLabel()->getBounds(), juce::Rectangle<int> (110, 114, 40, 14));
    EXPECT_EQ (plain->getFloatingLabel()->getParentComponent(), built.panel.get());
    EXPECT_FALSE (plain->getFloatingLabel()->isVisible());

    EXPECT_EQ (bar->getSliderStyle(), juce::Slider::LinearBar);
    // Speed 2 halves the drag to 125 and doubles the velocity to 0.2, as with image knobs. A knob
    // without a label attribute gets no floating label.
    EXPECT_EQ (bar->getMouseDragSensitivity(), 125);
    EXPECT_NEAR (bar->getVelocitySensitivity(), 0.2, 1e-9);
    EXPECT_EQ (bar->getFloatingLabel(), nullptr);
    EXPECT_EQ (spelled->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_FLOAT_EQ (spelled->getRotaryParameters().endAngleRadians, 3.1415927f);
    EXPECT_EQ (vertical->getSliderStyle(), juce::Slider::LinearBarVertical);
    // Colours and the track's start: defaults, or the document's.
    EXPECT_EQ (plain->trackFillColour, juce::Colour (0xffebbf8a));
    EXPECT_EQ (plain->shadowColour, juce::Colour (0x99000000));
    EXPECT_DOUBLE_EQ (plain->trackFillStart, 0.0);
    // A sweep that runs backwards turns the knob the other way; angles outside 0..720
    // degrees (exclusive) give the default sweep.
    EXPECT_FLOAT_EQ (vertical->getRotaryParameters().startAngleRadians, 400.0f * 3.1415927f / 180.0f);
    EXPECT_FLOAT_EQ (vertical->getRotaryParameters().endAngleRadians, 100.0f * 3.1415927f / 180.0f);
    for (const char* id : { "full", "below" })
    {
        auto* fallback = built.find<KnobControl> (id);
        ASSERT_NE (fallback, nullptr) << id;
        EXPECT_FLOAT_EQ (fallback->getRotaryParameters().startAngleRadians, 210.0f * 3.1415927f / 180.0f) << id;
        EXPECT_FLOAT_EQ (fallback->getRotaryParameters().endAngleRadians, 510.0f * 3.1415927f / 180.0f) << id;
    }
}

TEST_F (LayoutVocabulary, VectorKnobsKeepTheLookTheDocumentGivesThem)
{
    BuiltPanel built (layoutOf (R"(
        <prop name="look" knobColor="ff010203" pointerColor="ffa0b0c0"/>
        <control type="knob" id="k" param="Gain" prop="look" trackFillColor="ff00ff00" fillTrackStart="1"/>
        <control type="knob" id="beyond" param="Gain" fillTrackStart="50"/>)"));
    auto* k = built.find<KnobControl> ("k");
    auto* beyond = built.find<KnobControl> ("beyond");
    ASSERT_TRUE (k && beyond);
    EXPECT_EQ (k->knobColour, juce::Colour (0xff010203));
    EXPECT_EQ (k->pointerColour, juce::Colour (0xffa0b0c0));
    EXPECT_EQ (k->trackFillColour, juce::Colour (0xff00ff00));
    // Colours named nowhere in the document keep their defaults, such as the track background
    // here.
    EXPECT_EQ (k->trackBgColour, juce::Colour (0xff383838));
    // fillTrackStart is given in parameter units and stored as a fraction of the range: 1 on
    // Gain's range of 0 to 2 gives (1 - 0) / (2 - 0) = 0.5, and 50 lies beyond the end, so it is
    // held at 1.
    EXPECT_DOUBLE_EQ (k->trackFillStart, 0.5);      // 1 of 0..2: the middle, which a bipolar knob fills from
    EXPECT_DOUBLE_EQ (beyond->trackFillStart, 1.0); // past the end: the end
}

TEST_F (LayoutVocabulary, ImageKnobLabelsAreRelativeOnlyWithXMinusOne)
{
    // A label x of -1 makes the label's place relative to the knob. Any other x, as on the second
    // knob, is an absolute panel position used as given. labelEdit="0" turns label editing off.
    BuiltPanel built (layoutOf (R"(
        <control type="iKnob" id="relative" param="Gain" x="30" y="30" label="-1, 4, 40, 14"/>
        <control type="iKnob" id="placed" param="Gain" x="30" y="30" label="16, 80, 40, 14" labelEdit="0"/>)"));
    auto* relative = built.find<IKnobControl> ("relative");
    auto* placed = built.find<IKnobControl> ("placed");
    ASSERT_TRUE (relative && placed);
    // An image knob gives no bounds of its own to place by.
    EXPECT_EQ (relative->getFloatingLabel()->getBounds(), juce::Rectangle<int> (-21, 3, 40, 14));
    EXPECT_TRUE (relative->isEditOnRightClickConfigured());
    EXPECT_EQ (placed->getFloatingLabel()->getBounds(), juce::Rectangle<int> (16, 80, 40, 14));
    EXPECT_FALSE (placed->isEditOnRightClickConfigured());
    // With labelEdit off, neither the right-click edit on the knob nor single-click editing on the
    // label is enabled.
    EXPECT_FALSE (dynamic_cast<juce::Label*> (placed->getFloatingLabel())->isEditableOnSingleClick());
}

TEST_F (LayoutVocabulary, HitShapesTakeTheCircleFirst)
{
    // The second knob gives both hit shapes and a circle of only two numbers.
    BuiltPanel built (layoutOf (R"(
        <control type="iKnob" id="circle" param="Gain" hitCircle="50, 40, 20"/>
        <control type="iKnob" id="both" param="Gain" hitCircle="10,20" hitRectangle="1, 2, 3, 4"/>
        <control type="iKnob" id="rect" param="Gain" hitRectangle="1, 2, 30, 40"/>
        <control type="iKnob" id="none" param="Gain"/>)"));
    auto* circle = built.find<IKnobControl> ("circle");
    auto* both = built.find<IKnobControl> ("both");
    auto* rect = built.find<IKnobControl> ("rect");
    auto* none = built.find<IKnobControl> ("none");
    EXPECT_EQ (circle->getHitKind(), Control::hitCircle);
    EXPECT_EQ (circle->getHitCircleShape(), (Control::Circle { 50, 40, 20 }));
    // When both shapes are given the circle wins, and a missing radius reads as 0.
    EXPECT_EQ (both->getHitKind(), Control::hitCircle);
    EXPECT_EQ (both->getHitCircleShape(), (Control::Circle { 10, 20, 0 }));
    EXPECT_EQ (rect->getHitKind(), Control::hitRectangle);
    EXPECT_EQ (rect->getHitRect(), juce::Rectangle<int> (1, 2, 30, 40));
    EXPECT_EQ (none->getHitKind(), Control::hitNone);
}

TEST_F (LayoutVocabulary, TheRootGivesTheBackgroundColour)
{
    struct Case
    {
        const char* root;
        juce::uint32 argb;
    };
    // A value of six hex digits has no alpha byte and reads as fully transparent: "223344" becomes
    // 0x00223344, not an opaque colour.
    for (const auto& c : { Case { "", 0x00000000 }, Case { R"(background="ff223344")", 0xff223344 },
                           Case { R"(background="223344")", 0x00223344 } })
    {
        BuiltPanel built (layoutOf ("", c.root));
        EXPECT_EQ (built.panel->backgroundColour.getARGB(), c.argb) << c.root;
        const auto picture = tarnello::test::snapshot (*built.panel, 1.0f);
        // Only an opaque colour shows in the snapshot. With no background, or one with zero alpha,
        // the pixel stays fully transparent.
        EXPECT_EQ (picture.getPixelAt (150, 100).getARGB(), c.argb == 0xff223344 ? 0xff223344 : 0u) << c.root;
    }
}

TEST_F (LayoutVocabulary, ARootImageIsPaintedAtTheOriginInPlaceOfTheColour)
{
    // The root gives both an image and a red background colour. The image wins and the stored
    // colour becomes 0.
    BuiltPanel built (layoutOf ("", R"(image="panels/knob-large.dovi" background="ffff0000")"));
    ASSERT_NE (built.panel->backgroundImage, nullptr);
    EXPECT_EQ (built.panel->backgroundColour.getARGB(), 0u);
    for (float scale : { 1.0f, 2.0f })
    {
        // At both scales the picture is compared with the image taken at that same scale, sampled
        // at the centre of the strip's first 64 x 64 frame.
        const auto picture = tarnello::test::snapshot (*built.panel, scale);
        const auto strip = built.panel->backgroundImage->getImage (scale);
        ASSERT_TRUE (strip.isValid());
        // The strip's first frame, 64 x 64 at the top left; nothing red anywhere.
        EXPECT_EQ (picture.getPixelAt ((int) (32 * scale), (int) (32 * scale)),
                   strip.getPixelAt ((int) (32 * scale), (int) (32 * scale)))
            << scale;
        // A point outside the image must not be red, so the discarded colour is not painted in any
        // form.
        EXPECT_NE (picture.getPixelAt (250, 150), juce::Colour (0xffff0000)) << scale;
    }
}

TEST_F (LayoutVocabulary, APanelWithoutAModuleOrLayoutBuildsNothing)
{
    // The document is parsed into a tree and handed to the panel directly, instead of through
    // BuiltPanel, so the module and layout can each be left out.
    juce::ValueTree layout = parseLayoutDocument (layoutOf (R"(<control type="iKnob" id="k" param="Gain"/>)"));
    tarnello::test::CountingPanel orphan (nullptr, nullptr, &layout);
    // Without a module nothing is built, not even the after-build step.
    orphan.generateGui (nullptr);
    EXPECT_EQ (orphan.controls.size(), 0);
    EXPECT_EQ (orphan.afterBuilds, 0);

    auto module = std::make_shared<tarnello::test::LayoutModule>();
    tarnello::test::CountingPanel empty (module, nullptr, nullptr);
    // With a module but no layout there are no controls, yet the after-build step still runs once
    // and the refresh flag ends up cleared.
    empty.generateGui (nullptr);
    EXPECT_EQ (empty.controls.size(), 0);
    EXPECT_EQ (empty.afterBuilds, 1);
    EXPECT_FALSE (module->needsRefresh.load());
}

TEST_F (LayoutVocabulary, BuildingTwiceAddsNoSecondSetOfControls)
{
    BuiltPanel built (layoutOf (R"(<control type="iKnob" id="k" param="Gain"/><shape type="rect"/>)"));
    // A second generateGui on an already built panel adds no control or shape and does not run the
    // after-build step again. The rectangle counts as a shape even without bounds.
    built.panel->generateGui (nullptr);
    EXPECT_EQ (built.panel->controls.size(), 1);
    EXPECT_EQ (built.panel->shapes.size(), 1);
    EXPECT_EQ (built.panel->afterBuilds, 1);
}

TEST_F (LayoutVocabulary, HidingControlValuesTurnsOffEveryKnobsFloatingLabel)
{
    BuiltPanel built (layoutOf (R"(
        <control type="iKnob" id="a" param="Gain" label="0, 0, 40, 14"/>
        <control type="knob" id="b" param="Gain" bounds="0, 0, 40, 40"/>)"));
    auto* a = built.find<IKnobControl> ("a");
    auto* b = built.find<KnobControl> ("b");
    // The switch reaches both knob kinds. On the image knob it also hides a label that already
    // exists.
    built.panel->setShowControlValues (false);
    EXPECT_FALSE (a->isLabelEnabled());
    EXPECT_FALSE (b->isLabelEnabled());
    EXPECT_FALSE (a->getFloatingLabel()->isVisible());
    // Turning values back on enables the labels again, including on the vector knob, which was
    // given no label attribute.
    built.panel->setShowControlValues (true);
    EXPECT_TRUE (a->isLabelEnabled());
    EXPECT_TRUE (b->isLabelEnabled());
}

TEST_F (LayoutVocabulary, ControlsShowTheirHelpInTheStripOfTheEditorAroundThePanel)
{
    auto module = std::make_shared<tarnello::test::LayoutModule>();
    auto layout = parseLayoutDocument (layoutOf (R"(
        <control type="iKnob" id="k" param="Gain" help="Level"/>
        <image id="i" image="panels/meter.dovi" help="Meter"/>)"));
    // The strip and the rack are siblings inside the editor, and the panel sits in the rack, so
    // the strip is not among the panel's own ancestors.
    juce::Component editor, rack;
    HelpTextVisor strip;
    editor.addAndMakeVisible (strip);
    editor.addAndMakeVisible (rack);
    tarnello::test::CountingPanel panel (module, nullptr, &layout);
    // The panel is placed in the rack before generateGui runs, so during the build it already sits
    // under the editor.
    rack.addAndMakeVisible (panel);
    panel.generateGui (nullptr);

    // The build stores the strip it found and hands it to every control, including images, and
    // each control keeps the help text from its own element.
    EXPECT_EQ (panel.helpVisor, &strip);
    ASSERT_NE (panel.findControl ("k"), nullptr);
    EXPECT_EQ (panel.findControl ("k")->getHelpTextVisor(), &strip);
    EXPECT_EQ (panel.findControl ("k")->getHelpText(), "Level");
    EXPECT_EQ (panel.findControl ("i")->getHelpTextVisor(), &strip);
}

TEST_F (LayoutVocabulary, HostileValuesBuildAndPaintWithoutHarm)
{
    // Each element carries out-of-range, non-numeric, huge or malformed values. Examples are
    // extreme integers, a path leaving the resource folder, a frame count of zero, a gradient with
    // no colours and panels nested three deep. The loop requires only that building, a forced
    // refresh, layout and painting all complete.
    for (const char* element :
         { R"(<control type="iKnob" param="Gain" x="2147483647" y="-2147483648" frames="-5" speed="1e-300"/>)",
           R"(<control type="iKnob" param="Gain" frames="2000000000" speed="1e300" snap=",,,"/>)",
           R"(<control type="knob" param="Gain" bounds="999999999999, 5, 999999999999, 9" startAngle="-90" endAngle="99999999"/>)",
           R"(<control type="iSwitch" param="Time" image="panels/switch.dovi"/>)",
           R"(<control type="iContact" param="Flat" limited="0" increment="1e308"/>)",
           R"(<label param="Gain" bounds="0, 0, 50, 14" rotate="1e300" fontSize="-4"/>)",
           R"(<caption text="big" bounds="0, 0, 50, 14" fontSize="1e9" rotate="nan"/>)",
           R"(<caption text="TONE" bounds="346, 158, 6077777777777777777, 14"/>)",
           R"(<control type="iKnob" param="Gain" image="panels/knob.dovi" hitRectangle="-2000000000, 0, 10, 10"/>)",
           R"(<shape type="rect" bounds="-1000000000, -1000000000, 2000000000, 2000000000" border="2147483647" cornerSize="-7" gradient="v"/>)",
           R"(<image image="panels/meter.dovi" frames="0" setFrame="-3" param="Gain"/>)",
           R"(<image image="../../../../etc/passwd.dovi" frames="3" meter="yes"/>)",
           R"(<panel param="Low Cut" bounds="0,0,9,9"><panel param="Low Cut"><panel param="Drive"/></panel></panel>)" })
    {
        BuiltPanel built (layoutOf (element));
        // The refresh flag is set by hand so the tick pushes values into every bound control and
        // sub-panel, reaching the refresh path as well as the build.
        built.module->needsRefresh = true;
        built.panel->onTimer();
        built.panel->resized();
        const auto picture = tarnello::test::snapshot (*built.panel, 2.0f);
        // At scale 2 the snapshot stays 600 pixels wide whatever the element holds.
        EXPECT_EQ (picture.getWidth(), 600) << element;
    }
}

TEST_F (LayoutVocabulary, TheGripIsTheTopStripOfThePanel)
{
    BuiltPanel built (layoutOf (R"(<control type="iKnob" id="k" param="Gain" x="7" y="9"/>)"));
    // The drag area is the panel's full width and the top 30 pixels. The test expects itemWidth to
    // be 300 after the panel is resized to 400 x 200.
    built.panel->setSize (400, 200);
    EXPECT_EQ (built.panel->dragArea, juce::Rectangle<int> (0, 0, 400, 30));
    EXPECT_EQ (built.panel->itemWidth, 300);
}
} // namespace
