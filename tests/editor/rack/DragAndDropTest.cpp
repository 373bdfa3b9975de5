// Dragging rack items: when a press starts a drag or scrolls the rack, and how the
// rack reorders, drops and records what a drag did.

#include "editor/rack/DragAndDropItem.h"
#include "editor/rack/RackEditor.h"

#include "tests/editor/rack/RackTestSupport.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using tarnello::test::mouseEvent;
using tarnello::test::RackProcessor;
using Details = juce::DragAndDropTarget::SourceDetails;

namespace
{
using tarnello::test::PlainItem;

// Presses pass the left-button modifier as the held button, while releases pass an empty modifier
// set because no button is down any more.
const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// Three 200-pixel items fill a 600-wide rack inside a 400-wide viewport, so the view can scroll
// from 0 to 200 pixels; each test builds a fresh fixture.
class DragAndDropTest : public ::testing::Test
{
protected:
    RackProcessor processor;
    juce::Viewport viewport;
    tarnello::test::CountingListener listener;
    // The viewport takes ownership at construction because it is given true as
    // deleteComponentWhenNoLongerNeeded, so the fixture never deletes the rack itself.
    RackEditor* rack = new RackEditor (&processor, &viewport, &listener);

    DragAndDropTest()
    {
        viewport.setViewedComponent (rack, true);
        // Both scroll bars stay hidden but horizontal scrolling is still allowed, so the full
        // 234-pixel height goes to the rack while the view can still move sideways.
        viewport.setScrollBarsShown (false, false, false, true);
        viewport.setBounds (0, 0, 400, 234);
        for (const auto* name : { "a", "b", "c" })
            rack->items.add (new PlainItem (200, name));
        // Passing false lays the items out at once, without the animator, so the bounds can be
        // checked straight away.
        rack->updateItems (false);
        // 600 is three items of 200, the same as contentWidth.
        rack->setBounds (0, 0, 600, 234);
    }

    // Clearing the viewed component deletes the rack here, while the listener it was given still
    // exists; members are destroyed in reverse order, so the listener goes before the viewport.
    ~DragAndDropTest() override { viewport.setViewedComponent (nullptr); }

    // Indexes follow the rack's current order, which changes during a drag, so item(0) after a
    // swap is a different object.
    DragAndDropItem& item (int index) { return *rack->items[index]; }

    // Joins the item names in rack order, so the starting layout reads "abc".
    juce::String order() const
    {
        juce::String names;
        for (auto* each : rack->items)
            names << each->getName();
        return names;
    }

    // A press that holds the left button on the item at (x, y) of its own.
    void press (DragAndDropItem& target, int x, int y, juce::ModifierKeys mods = left)
    {
        // The press point doubles as the point where the press began.
        target.mouseDown (mouseEvent (target, { (float) x, (float) y }, mods, { (float) x, (float) y }));
    }
};

TEST_F (DragAndDropTest, RackItemsAreLaidOutSideBySide)
{
    EXPECT_EQ (item (0).getBounds(), juce::Rectangle<int> (0, 0, 200, 234));
    EXPECT_EQ (item (1).getBounds(), juce::Rectangle<int> (200, 0, 200, 234));
    EXPECT_EQ (item (2).getBounds(), juce::Rectangle<int> (400, 0, 200, 234));
    EXPECT_EQ (rack->contentWidth(), 600);
}

TEST_F (DragAndDropTest, ARightButtonPressDoesNothing)
{
    // Dragging is switched on so that only the button differs from a left press.
    rack->settings->dragEnabled = true;
    // Close to the viewport's right edge, where a held left button would scroll.
    press (item (1), 190, 10, right);

    // A grabX of 0 shows the right press was not recorded as a grab at all.
    EXPECT_EQ (item (1).grabX, 0);
    EXPECT_FALSE (item (1).isDragging);
    EXPECT_EQ (viewport.getViewPositionX(), 0);
}

TEST_F (DragAndDropTest, WithDraggingOffAPressNeitherDragsNorScrolls)
{
    // Dragging is off by default, so this press and drag at the edge must leave everything as it
    // was.
    ASSERT_FALSE (rack->settings->dragEnabled);
    press (item (1), 190, 10);
    // x 195 in item 1 is rack x 395, 5 pixels from the viewport's right edge at 400, where a drag
    // would otherwise scroll.
    item (1).mouseDrag (mouseEvent (item (1), { 195.0f, 12.0f }, left, { 190.0f, 10.0f }, true));

    EXPECT_FALSE (item (1).isDragging);
    EXPECT_FALSE (rack->isDragAndDropActive());
    EXPECT_EQ (viewport.getViewPositionX(), 0);
    EXPECT_EQ (item (1).getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (DragAndDropTest, APressOutsideTheGripScrollsButStartsNoDrag)
{
    rack->settings->dragEnabled = true;
    // Below the 30-pixel grip, 10 pixels from the viewport's right edge.
    press (item (1), 190, 100);

    // grabX records the press's x inside the item, here 190.
    EXPECT_EQ (item (1).grabX, 190);
    EXPECT_FALSE (rack->isDragAndDropActive());
    EXPECT_EQ (item (1).getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_GT (viewport.getViewPositionX(), 0);
    EXPECT_LE (viewport.getViewPositionX(), 60) << "one step scrolls at most 60 pixels";

    // Away from the edges the rack stays where it is.
    const auto scrolled = viewport.getViewPositionX();
    // x 100 in item 1 is rack x 300 less the scroll, well away from both viewport edges.
    item (1).mouseDrag (mouseEvent (item (1), { 100.0f, 100.0f }, left, { 190.0f, 100.0f }, true));
    EXPECT_EQ (viewport.getViewPositionX(), scrolled);
}

TEST_F (DragAndDropTest, APressInTheGripTakesTheHandAndNamesTheDragAsTheRackDoes)
{
    rack->settings->dragEnabled = true;
    // With alt held the image is fixed from the start; the pointer here is not
    // really down, so no drag can start and there is no image to change.
    press (item (1), 20, 10, left.withFlags (juce::ModifierKeys::altModifier));

    // y 10 lies inside the grip, which switches to the dragging hand cursor.
    EXPECT_EQ (item (1).getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    EXPECT_EQ (item (1).description, rack->description);
    EXPECT_EQ (item (1).draggingState, DragAndDropItem::DraggingState::fixed);
    // The rack accepts a source whose description matches its own.
    EXPECT_TRUE (rack->isInterestedInDragSource ({ item (1).description, &item (1), {} }));

    item (1).mouseUp (mouseEvent (item (1), { 20.0f, 10.0f }, {}, { 20.0f, 10.0f }, true));
    EXPECT_EQ (item (1).getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (item (1).draggingState, DragAndDropItem::DraggingState::none);
}

TEST_F (DragAndDropTest, ReleasingShowsTheItemAgainUnlessItWasDraggedOutside)
{
    rack->settings->dragEnabled = true;

    // isDragging is set by any left press while dragging is on, even below the grip, and is
    // separate from the rack's drag-and-drop being active.
    press (item (0), 20, 100);
    ASSERT_TRUE (item (0).isDragging);
    item (0).setVisible (false); // as the rack hides it while it is dragged over it
    item (0).mouseUp (mouseEvent (item (0), { 20.0f, 100.0f }, {}, { 20.0f, 100.0f }, true));
    EXPECT_TRUE (item (0).isVisible());
    EXPECT_FALSE (item (0).isDragging);
    EXPECT_EQ (item (0).draggingState, DragAndDropItem::DraggingState::none);

    press (item (0), 20, 100);
    item (0).setVisible (false);
    // This is set by hand here; the rack sets it on itemDragExit when removeWhenDroppedOutside is
    // on.
    item (0).isOutsideRack = true;
    item (0).mouseUp (mouseEvent (item (0), { 20.0f, 100.0f }, {}, { 20.0f, 100.0f }, true));
    EXPECT_FALSE (item (0).isVisible()) << "the rack may be removing it";
}

TEST_F (DragAndDropTest, TheDragImageStateChangesOnlyWhenItDiffers)
{
    item (0).setDraggingState (rack, DragAndDropItem::DraggingState::outsideRack);
    EXPECT_EQ (item (0).draggingState, DragAndDropItem::DraggingState::outsideRack);
    item (0).setDraggingState (rack, DragAndDropItem::DraggingState::insideRack);
    EXPECT_EQ (item (0).draggingState, DragAndDropItem::DraggingState::insideRack);
    // Without a container there is no image to redo, but the state still follows.
    item (0).setDraggingState (nullptr, DragAndDropItem::DraggingState::fixed);
    EXPECT_EQ (item (0).draggingState, DragAndDropItem::DraggingState::fixed);
}

TEST_F (DragAndDropTest, DraggingPastANeighbourSwapsThemAndRecordsOneUndoPoint)
{
    // These calls drive the rack's drop-target methods directly, so dragEnabled and the item's
    // mouse handling play no part.
    const auto before = processor.undoPoints();
    item (0).grabX = 50;
    const Details details { rack->description, &item (0), {} };
    rack->dragOperationStarted (details);
    rack->itemDragEnter (details);

    // A pointer is kept because item(0) names whichever item is first, which after the swap is
    // "b".
    auto* dragged = &item (0);
    // x 300 lies in b's slot, which spans 200 to 400, so a and b trade places.
    rack->itemDragMove ({ rack->description, dragged, { 300, 10 } });
    EXPECT_EQ (order(), "bac");
    EXPECT_FALSE (dragged->isVisible()) << "hidden while its image is dragged";
    EXPECT_EQ (dragged->getBounds().getX(), 200) << "the dragged item goes to its slot at once";
    // item(0) is now "b", animating toward x 0.
    EXPECT_TRUE (rack->getAnimator().isAnimating (&item (0))) << "the neighbour slides into place";

    rack->itemDropped ({ rack->description, dragged, { 300, 10 } });
    rack->dragOperationEnded (details);

    // After the drop item(0) is "b" at 0 and item(1) is "a" at 200, so the swap is kept.
    EXPECT_EQ (item (0).getBounds().getX(), 0);
    EXPECT_EQ (item (1).getBounds().getX(), 200);
    EXPECT_EQ (rack->getChildComponent (0), &item (0)) << "children follow the items' order";
    EXPECT_EQ (processor.undoPoints(), before + 1);
}

TEST_F (DragAndDropTest, ADragThatEndsInTheStartingOrderRecordsNothing)
{
    const auto before = processor.undoPoints();
    auto* dragged = &item (0);
    dragged->grabX = 50;
    const Details details { rack->description, dragged, {} };
    rack->dragOperationStarted (details);
    rack->itemDragEnter (details);
    rack->itemDragMove ({ rack->description, dragged, { 300, 10 } });
    ASSERT_EQ (order(), "bac");
    // x 60 lies back in the first slot, restoring "abc"; since the final order equals the starting
    // one, no undo point is added.
    rack->itemDragMove ({ rack->description, dragged, { 60, 10 } });
    EXPECT_EQ (order(), "abc");
    rack->itemDropped ({ rack->description, dragged, { 60, 10 } });
    rack->dragOperationEnded (details);

    EXPECT_EQ (processor.undoPoints(), before);
}

TEST_F (DragAndDropTest, DroppedOutsideTheItemGoesOnlyWhenTheRackRemovesThem)
{
    // Both passes share one fixture, so the second pass drags the last item of whatever the first
    // pass left.
    for (const bool remove : { false, true })
    {
        SCOPED_TRACE (remove ? "removing" : "keeping");
        rack->settings->removeWhenDroppedOutside = remove;
        const auto before = processor.undoPoints();
        const auto itemsBefore = rack->items.size();
        auto* dragged = &item (itemsBefore - 1);
        const Details details { rack->description, dragged, {} };

        rack->dragOperationStarted (details);
        rack->itemDragEnter (details);
        rack->itemDragExit (details);
        // Leaving the rack marks the item outside only when removal is on.
        EXPECT_EQ (dragged->isOutsideRack, remove);
        rack->dragOperationEnded (details);

        EXPECT_EQ (rack->items.size(), remove ? itemsBefore - 1 : itemsBefore);
        // PlainItem::live counts items still in existence, so a removed item must also have been
        // deleted.
        EXPECT_EQ (PlainItem::live, rack->items.size());
        EXPECT_EQ (processor.undoPoints(), remove ? before + 1 : before);
    }
}
TEST_F (DragAndDropTest, WhenTheItemsHaveSettledTheEditorChecksItsSizeAndTheViewStays)
{
    // 120 lies within the 0 to 200 scroll range.
    viewport.setViewPosition (120, 0);
    // The editor's resize may reset the view; the rack puts it back.
    listener.onResize = [this] { viewport.setViewPosition (0, 0); };

    // Moving item 0 out of its slot makes updateItems(true) animate it back to x 0.
    item (0).setTopLeftPosition (300, 0);
    rack->updateItems (true);
    ASSERT_TRUE (rack->getAnimator().isAnimating());
    // The animator's change callback is called by hand instead of waiting for the animator to send
    // it.
    rack->changeListenerCallback (&rack->getAnimator());
    EXPECT_EQ (listener.calls, 0) << "not while the items still move";

    tarnello::test::finishAnimations (rack->getAnimator());
    EXPECT_EQ (item (0).getX(), 0);
    rack->changeListenerCallback (&rack->getAnimator());
    EXPECT_EQ (listener.calls, 1);
    // The resize handler reset the view to 0, and the rack moved it back to 120.
    EXPECT_EQ (viewport.getViewPositionX(), 120);

    // Nor while an item is dragged over the rack.
    const Details details { rack->description, &item (0), {} };
    rack->dragOperationStarted (details);
    rack->itemDragEnter (details);
    // An item dragged over the rack holds back the size check even though nothing is animating.
    rack->changeListenerCallback (&rack->getAnimator());
    EXPECT_EQ (listener.calls, 1);
    rack->dragOperationEnded (details);
    rack->changeListenerCallback (&rack->getAnimator());
    // Ending the drag lets the next callback run the size check once more.
    EXPECT_EQ (listener.calls, 2);
}
} // namespace
