// The module rack: how wide its viewport should be, how it makes, builds and
// throws away the module panels, and what it does to the processor's slots.

#include "editor/rack/RackEditor.h"

#include "tests/editor/rack/RackTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using tarnello::test::CountingListener;
using tarnello::test::RackProcessor;
using Metrics = DragAndDropRack::DisplayMetrics;

namespace
{
// One input to viewportWidthLimit: display holds dpi, width in pixels and scale, or nothing when
// no display is known.
struct LimitCase
{
    const char* what;
    std::optional<Metrics> display;
    int expected;
};

TEST (RackWidthRule, LimitFollowsTheDisplayAndFallsBackToTheCap)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // The limit behaves as 96 / dpi * width * scale, dropped to a whole number and capped at 2040:
    // 100 dpi and 1920 pixels give 1843.2, so 1843; 192 dpi at scale 2 gives 1920 again. Zero,
    // negative or NaN dpi, NaN scale or zero width give 2040, and tiny dpi gives 2040 by way of
    // the cap or the fallback.
    const std::vector<LimitCase> cases {
        { "no display", std::nullopt, 2040 },
        { "96 dpi full HD", Metrics { 96.0, 1920, 1.0 }, 1920 },
        { "100 dpi full HD", Metrics { 100.0, 1920, 1.0 }, 1843 },
        { "double density, scale 2", Metrics { 192.0, 1920, 2.0 }, 1920 },
        { "wide display capped", Metrics { 96.0, 3840, 1.0 }, 2040 },
        { "small laptop", Metrics { 96.0, 1366, 1.0 }, 1366 },
        { "dpi 0", Metrics { 0.0, 1920, 1.0 }, 2040 },
        { "negative dpi", Metrics { -96.0, 1920, 1.0 }, 2040 },
        { "dpi not a number", Metrics { nan, 1920, 1.0 }, 2040 },
        { "scale not a number", Metrics { 96.0, 1920, nan }, 2040 },
        { "tiny dpi", Metrics { 1.0e-30, 1920, 1.0 }, 2040 },
        { "no width", Metrics { 96.0, 0, 1.0 }, 2040 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DragAndDropRack::viewportWidthLimit (c.display), c.expected) << c.what;
}

struct WidthCase
{
    std::vector<int> widths;
    int limit;
    int expected;
};

TEST (RackWidthRule, SumsTheItemsThatFitAndNeverGoesBelow240)
{
    // Widths are added in order while the total stays within the limit, and the result is at least
    // 240: three 786 panels under 2040 stop at 1572, as a third would make 2358; one 786 panel
    // under 785 fits none and gives 240.
    const std::vector<WidthCase> cases {
        { {}, 2040, 240 },
        { { 786 }, 2040, 786 },
        { { 786 }, 786, 786 },
        { { 786 }, 785, 240 },
        { { 100 }, 2040, 240 },
        { { 786, 786 }, 1843, 1572 },
        { { 786, 786, 786 }, 2040, 1572 },
        // Stops at the first item that does not fit, even when a later one would.
        { { 786, 2000, 100 }, 2040, 786 },
        { { 100, 100, 100 }, 2040, 300 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DragAndDropRack::viewportWidthFor (c.widths, c.limit), c.expected)
            << c.widths.size() << " items, limit " << c.limit;
}

class RackEditorTest : public ::testing::Test
{
protected:
    RackProcessor processor;
    juce::Viewport viewport;
    CountingListener listener;
    // Built last, from the addresses of the members above; the constructor hands it to the
    // viewport, which then owns it.
    RackEditor* rack = new RackEditor (&processor, &viewport, &listener);

    RackEditorTest()
    {
        viewport.setViewedComponent (rack, true);
        // Rack and viewport are one panel wide, 786, and one item high.
        rack->setBounds (0, 0, 786, rack->settings->itemHeight);
        viewport.setBounds (0, 0, 786, rack->settings->itemHeight);
    }

    // Puts a panelled module into slot 0 through the processor alone; the rack builds no panel
    // until createEditors runs.
    void addToSlot() { ASSERT_NE (processor.addModule (tarnello::test::PanelModule::typeName, 0, true), nullptr); }
};

TEST_F (RackEditorTest, WithoutADisplayOnePanelGetsItsWidthAndAnEmptyRack240)
{
    if (DragAndDropRack::primaryDisplayMetrics().has_value())
        GTEST_SKIP() << "a display is attached";

    // With no display the limit falls back to 2040, so an empty rack gets its floor and one 786
    // panel fits whole.
    EXPECT_EQ (rack->estimatedViewportWidth(), 240);

    addToSlot();
    rack->createEditors();
    EXPECT_EQ (rack->estimatedViewportWidth(), 786);
}

TEST_F (RackEditorTest, CreatesThePanelThroughTheModuleAndBuildsItWithNoParent)
{
    addToSlot();
    rack->createEditors();

    ASSERT_EQ (rack->items.size(), 1);
    auto* panel = dynamic_cast<tarnello::test::RecordingPanel*> (rack->items[0]);
    ASSERT_NE (panel, nullptr);

    // The module was handed the shared pointer that owns it, and the panel holds that same module.
    EXPECT_EQ (processor.module()->selfGiven, processor.module());
    EXPECT_EQ (panel->getModule().get(), processor.module());
    EXPECT_EQ (panel->getRackEditor(), rack);
    // generateGui ran once and was given no parent.
    EXPECT_EQ (processor.log.built, 1);
    EXPECT_EQ (processor.log.builtWithParent, 0);
    // Built while already in the rack, so the panel can reach its rack from the start.
    EXPECT_EQ (panel->parentAtBuild, rack);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 786, 234));
    EXPECT_EQ (rack->getModuleEditors().size(), 1);
}

TEST_F (RackEditorTest, RebuildingDeletesTheOldPanelsAndLeavesOneNewOne)
{
    addToSlot();
    rack->createEditors();
    rack->createEditors();
    rack->createEditors();

    // Each createEditors asks the module for a new panel and deletes the previous one, so three
    // builds leave two deleted and one alive.
    EXPECT_EQ (processor.log.created, 3);
    EXPECT_EQ (processor.log.deleted, 2);
    EXPECT_EQ (rack->items.size(), 1);
    EXPECT_EQ (rack->getNumChildComponents(), 1);

    // Deletes the rack through the viewport, and rack is cleared so nothing below uses it; the log
    // lives in the processor, so it outlasts the rack.
    delete viewport.getViewedComponent();
    rack = nullptr;
    EXPECT_EQ (processor.log.alive(), 0) << "the rack deletes its panels when it goes";
}

TEST_F (RackEditorTest, AnEmptySlotLeavesTheRackEmpty)
{
    rack->createEditors();
    EXPECT_TRUE (rack->items.isEmpty());
    EXPECT_EQ (rack->getNumChildComponents(), 0);

    addToSlot();
    rack->createEditors();
    // The module leaves the processor directly, so the next build finds slot 0 empty and the old
    // panel is deleted.
    processor.removeModule (0);
    rack->createEditors();
    EXPECT_TRUE (rack->items.isEmpty());
    EXPECT_EQ (processor.log.alive(), 0);
}

TEST_F (RackEditorTest, LaysItsPanelsOutLeftToRightAndPaintsItsBackground)
{
    addToSlot();
    rack->createEditors();
    // Bounds are set wrong so that resized has to put the panel back at x 0, full size.
    rack->items[0]->setBounds (50, 20, 10, 10);
    rack->resized();
    EXPECT_EQ (rack->items[0]->getBounds(), juce::Rectangle<int> (0, 0, 786, 234));

    rack->deleteAllItems();
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (image);
    // With no items left the background fills the whole image; its middle pixel is checked.
    rack->paint (g);
    EXPECT_EQ (image.getPixelAt (10, 10).getARGB(), 0xff181818u);
}

TEST_F (RackEditorTest, AddingAModuleBuildsItsPanelAndRecordsTheRestoredState)
{
    const auto undoPointsBefore = processor.undoPoints();

    juce::XmlElement state ("panelled");
    state.setAttribute ("Gain", 1.5);
    // The saved state carries Gain 1.5, which the new module takes on before the undo point is
    // recorded.
    ASSERT_TRUE (rack->addModule (-1, tarnello::test::PanelModule::typeName, false, &state));

    ASSERT_EQ (rack->items.size(), 1);
    EXPECT_EQ (processor.log.built, 1);
    EXPECT_EQ (rack->items[0]->getBounds(), juce::Rectangle<int> (0, 0, 786, 234));
    EXPECT_DOUBLE_EQ (processor.module()->gain->getValue(), 1.5);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (processor.undoPoints(), undoPointsBefore + 1);

    // The undo point holds the module as restored, not as it was created.
    auto& current = processor.stateManager->history.current;
    ASSERT_NE (current, nullptr);
    // contains matches any text that begins Gain="1.5, whatever digits follow.
    EXPECT_TRUE (current->toString().contains ("Gain=\"1.5"));
}

TEST_F (RackEditorTest, AddingWhatTheProcessorCannotMakeChangesNothing)
{
    const auto undoPointsBefore = processor.undoPoints();

    // An unknown type name fails before any panel is made.
    EXPECT_FALSE (rack->addModule (0, "no such module", false, nullptr));
    addToSlot();
    // The one slot is taken now, and there is no slot 1.
    EXPECT_FALSE (rack->addModule (0, tarnello::test::PanelModule::typeName, false, nullptr));
    EXPECT_FALSE (rack->addModule (1, tarnello::test::PanelModule::typeName, false, nullptr));

    EXPECT_TRUE (rack->items.isEmpty());
    // created stays 0 because addToSlot goes through the processor, so even the add that worked
    // built no panel.
    EXPECT_EQ (processor.log.created, 0);
    EXPECT_EQ (processor.undoPoints(), undoPointsBefore);
    EXPECT_EQ (listener.calls, 0);
}

TEST_F (RackEditorTest, RemovingAModuleDeletesItsPanelAndEmptiesTheSlot)
{
    addToSlot();
    rack->createEditors();

    rack->removeModule (0);
    EXPECT_TRUE (rack->items.isEmpty());
    EXPECT_EQ (processor.log.alive(), 0);
    EXPECT_EQ (processor.getModule (0), nullptr);

    // Out of range: nothing to remove, nothing breaks.
    rack->removeModule (5);
    // Indices past the end and below zero both leave the rack as it was.
    rack->removeModule (-1);
    EXPECT_TRUE (rack->items.isEmpty());
}

TEST_F (RackEditorTest, MovesAndSwapsOutsideTheSlotsLeaveTheModuleInPlace)
{
    addToSlot();
    const auto module = processor.getModule (0);

    // The processor has one slot, so each of these names either the same slot twice or a slot that
    // does not exist.
    rack->moveModule (0, 0);
    rack->moveModule (0, 3);
    rack->moveModule (-2, 0);
    rack->swapModule (0, 1);
    rack->swapModule (0, 0);

    EXPECT_EQ (processor.getModule (0), module);
}

TEST_F (RackEditorTest, RacksHaveTheirOwnDescriptionAndIgnoreOtherDrags)
{
    // A second rack on the stack, with no viewport or listener, only to compare descriptions.
    RackEditor other (&processor, nullptr, nullptr);
    EXPECT_NE (other.description, rack->description);
    EXPECT_TRUE (rack->description.startsWith ("_moduleItem_"));

    juce::Component source;
    // Only a source carrying this rack's own description is accepted; the other rack's and any
    // other string are turned away.
    EXPECT_TRUE (rack->isInterestedInDragSource ({ rack->description, &source, {} }));
    EXPECT_FALSE (rack->isInterestedInDragSource ({ other.description, &source, {} }));
    EXPECT_FALSE (rack->isInterestedInDragSource ({ "files", &source, {} }));
}
} // namespace
