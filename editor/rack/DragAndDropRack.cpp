/*
 * Keeps an owned row of items and reorders it live while one is dragged across it.
 * dragOperationStarted copies the order. While the item is dragged over the rack, it is hidden and
 * moved in both the list and the child order to the slot its edges are nearest. The other items
 * animate there, and the subclass hears of the move through moveModule. Leaving the rack can mark
 * the item for removal, and dragOperationEnded removes it and records an undo point if the order
 * changed. Animator messages ask the listener to resize once nothing moves. Static helpers derive
 * the viewport width from the primary display.
 */
#include "editor/rack/DragAndDropRack.h"

#include "framework/DovrethProcessor.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace
{
// Atomic, so racks made on different threads still get distinct identities; the first rack gets 1.
std::int64_t nextRackIdentity()
{
    static std::atomic<std::int64_t> counter { 0 };
    return ++counter;
}

// Null when the source is not an item; each callback then ignores the drag.
DragAndDropItem* itemOf (const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<DragAndDropItem*> (details.sourceComponent.get());
}
} // namespace

DragAndDropRack::DragAndDropRack (DovrethProcessor* processorToUse, juce::Viewport* viewportToUse,
                                  Listener* listenerToUse, std::unique_ptr<RackSettings> settingsToUse)
    : identity (nextRackIdentity()),
      description ("_moduleItem_" + juce::String (identity)),
      settings (settingsToUse != nullptr ? std::move (settingsToUse) : std::make_unique<RackSettings>()),
      viewport (viewportToUse),
      listener (listenerToUse),
      processor (processorToUse)
{
    // The animator broadcasts as animations run; the callback waits until all have stopped.
    animator.addChangeListener (this);
}

DragAndDropRack::~DragAndDropRack()
{
    // Unhooked and stopped before the items are deleted, so no message or animation step reaches a
    // deleted item.
    animator.removeChangeListener (this);
    animator.cancelAllAnimations (false);
    deleteAllItems();
}

void DragAndDropRack::deleteAllItems()
{
    // From last to first; each item's animation is cancelled before the item is deleted.
    for (int i = items.size(); --i >= 0;)
    {
        auto* item = items[i];
        animator.cancelAnimation (item, false);
        delete item;
    }

    items.clear();
    // These would otherwise point at deleted items.
    orderAtDragStart.clear();
    itemOutside = nullptr;
}

void DragAndDropRack::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Acts only when nothing moves and no item is over the rack, so the editor is not resized on
    // every step.
    if (animator.isAnimating() || draggingOver)
        return;

    if (viewport == nullptr)
    {
        if (listener != nullptr)
            listener->rackResizeIfNeeded();
        return;
    }

    // A resize of the editor may reset the viewport; keep the user's place.
    const auto viewPosition = viewport->getViewPosition();

    if (listener != nullptr)
        listener->rackResizeIfNeeded();

    viewport->setViewPosition (viewPosition);
}

bool DragAndDropRack::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    // Drags from another rack carry a different identity and are refused.
    return details.description.toString() == description;
}

void DragAndDropRack::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&)
{
    orderAtDragStart.clear();
    itemOutside = nullptr;
    draggingOver = false;
    // dragOperationEnded compares the final order against this copy to decide on an undo point.
    orderAtDragStart.addArray (items);
}

void DragAndDropRack::itemDragEnter (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (auto* item = itemOf (details))
    {
        draggingOver = true;
        item->isOutsideRack = false;
        itemOutside = nullptr;
    }
}

void DragAndDropRack::itemDragMove (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (auto* item = itemOf (details))
    {
        draggingOver = true;
        // Hidden on each move; mouseUp shows it again unless it ended outside the rack.
        item->setVisible (false);
        moveItem (item, details.localPosition);
    }
}

void DragAndDropRack::itemDragExit (const juce::DragAndDropTarget::SourceDetails& details)
{
    // With removal off, leaving the rack changes nothing.
    if (! settings->removeWhenDroppedOutside)
        return;

    if (auto* item = itemOf (details))
    {
        draggingOver = false;
        item->isOutsideRack = true;
        itemOutside = item;
    }
}

void DragAndDropRack::itemDropped (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (itemOf (details) != nullptr)
    {
        draggingOver = true;
        // Snaps every item to its slot without animation.
        updateItems (false);
    }
}

void DragAndDropRack::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    if (itemOutside != nullptr)
    {
        // Looked up again, as the item may no longer be in the list; cleared before removeModule
        // deletes it.
        const auto index = items.indexOf (itemOutside);
        itemOutside = nullptr;

        if (index >= 0)
            removeModule (index);
    }

    itemOutside = nullptr;
    draggingOver = false;

    // juce::Array compares element by element, so a drag that ends in the starting order records
    // nothing.
    if (items != orderAtDragStart)
        recordUndoPoint();

    orderAtDragStart.clear();
}

void DragAndDropRack::recordUndoPoint()
{
    if (processor != nullptr && processor->stateManager != nullptr)
        processor->stateManager->saveToHistoricalStates();
}

juce::Rectangle<int> DragAndDropRack::targetBounds (juce::Component* component)
{
    // The slot search compares where items are heading, not where they are mid-flight.
    return animator.isAnimating (component) ? animator.getComponentDestination (component) : component->getBounds();
}

void DragAndDropRack::placeItem (DragAndDropItem* item, juce::Rectangle<int> bounds, bool animate)
{
    if (animate)
    {
        // Full alpha, the settings' duration, no proxy, and speeds of 1.0 at start and end.
        animator.animateComponent (item, bounds, 1.0f, settings->animationMs, false, 1.0, 1.0);
    }
    else
    {
        // Cancelled first, so a running animation cannot pull the item away again.
        animator.cancelAnimation (item, false);
        item->setBounds (bounds);
    }
}

void DragAndDropRack::updateItems (bool animate)
{
    int x = 0;

    for (int i = 0; i < items.size(); ++i)
    {
        auto* item = items[i];

        // Items that are not yet children are added at their list index and shown.
        if (item->getParentComponent() != this)
        {
            item->setVisible (true);
            addChildComponent (item, i);
        }

        // Each item keeps its size; widths 300 and 486 put the second item at x 300.
        placeItem (item, { x, 0, item->getWidth(), item->getHeight() }, animate);
        x += item->getWidth();
    }
}

void DragAndDropRack::moveItem (DragAndDropItem* item, juce::Point<int> position)
{
    const auto startIndex = items.indexOf (item);

    if (startIndex < 0)
        return;

    const auto left = position.x - item->grabX;
    const auto right = left + item->getWidth();
    auto index = startIndex;

    // One step per pass, repeated until no neighbour is nearer, so a quick drag past several items
    // still lands. For a 100-wide item at 0 grabbed at x 10, with the pointer at 170, left is 160
    // and right is 260. The next item ends at 200, so 60 beats 160 and the item moves right.
    for (int pass = 0; pass < items.size(); ++pass)
    {
        const auto cur = items.indexOf (item);
        const auto own = targetBounds (item);
        const auto distance = std::abs (right - own.getRight());
        auto newIndex = cur;

        // Moves left when the left edge is nearer the previous item's left than the right edge is
        // to its own right.
        if (cur > 0 && std::abs (left - targetBounds (items[cur - 1]).getX()) < distance)
            newIndex = cur - 1;

        // A right move overrides a left move in the same pass.
        if (cur < items.size() - 1
            && std::abs (left - own.getX()) > std::abs (right - targetBounds (items[cur + 1]).getRight()))
            newIndex = cur + 1;

        if (newIndex == cur)
            break;

        items.remove (cur);
        items.insert (newIndex, item);
        // The child order follows the list order.
        removeChildComponent (item);
        addChildComponent (item, newIndex);
        index = newIndex;

        int x = 0;
        for (auto* each : items)
        {
            // The others animate to their new slots; the hidden dragged item jumps to its slot.
            placeItem (each, { x, 0, each->getWidth(), each->getHeight() }, each != item);
            x += each->getWidth();
        }
    }

    // The subclass is told once, from the starting slot to the final one.
    if (index != startIndex)
        moveModule (startIndex, index);
}

int DragAndDropRack::contentWidth() const
{
    int width = 0;
    for (auto* item : items)
        width += juce::jmax (0, item->itemWidth);
    return juce::jmax (minViewportWidth, width);
}

std::optional<DragAndDropRack::DisplayMetrics> DragAndDropRack::primaryDisplayMetrics()
{
    // With no display server there is no primary display at all.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return DisplayMetrics { display->dpi, display->userArea.getWidth(), display->scale };

    return std::nullopt;
}

int DragAndDropRack::viewportWidthLimit (std::optional<DisplayMetrics> display)
{
    if (! display.has_value())
        return maxViewportWidth;

    const auto dpi = (float) display->dpi;
    const auto scale = (float) display->scale;

    // A zero, negative, NaN or infinite density or scale falls back to the cap.
    if (! (dpi > 0.0f) || ! std::isfinite (dpi) || ! std::isfinite (scale))
        return maxViewportWidth;

    // 96 dpi, 1920 wide, scale 1 gives 1920; 192 dpi at scale 2 also gives 1920.
    const auto limit = (96.0f / dpi) * (float) display->userAreaWidth * scale;

    // A display that reports no width is as good as none.
    if (! (limit >= 1.0f) || ! std::isfinite (limit))
        return maxViewportWidth;

    return limit >= (float) maxViewportWidth ? maxViewportWidth : (int) limit;
}

int DragAndDropRack::viewportWidthFor (const std::vector<int>& itemWidths, int limit)
{
    std::int64_t sum = 0;

    for (auto width : itemWidths)
    {
        // A 64-bit sum cannot overflow. The first item that doesn't fit ends the sum: widths 786,
        // 786, 786 under 1920 give 1572.
        const auto next = sum + juce::jmax (0, width);
        if (next > limit)
            break;
        sum = next;
    }

    // No items, or a sum below the minimum, gives 240.
    return sum < minViewportWidth ? minViewportWidth : (int) sum;
}

int DragAndDropRack::estimatedViewportWidth() const
{
    std::vector<int> widths;
    widths.reserve ((size_t) items.size());
    for (auto* item : items)
        widths.push_back (item->itemWidth);

    return viewportWidthFor (widths, viewportWidthLimit (primaryDisplayMetrics()));
}
