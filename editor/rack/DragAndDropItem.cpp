/*
 * Lets a rack item be picked up and dragged along its rack. A left-button press records where the
 * item was grabbed and runs the drag step at once. Each drag step either starts a drag through the
 * nearest drag container or swaps the drag image when the item's state changes. The release shows
 * the item again and resets its state. The rack sets isOutsideRack from its drag callbacks, and
 * each drag step reads it. Dragging only happens under a rack parent whose settings switch it on.
 */
#include "editor/rack/DragAndDropItem.h"

#include "editor/rack/DragAndDropRack.h"

namespace
{
// Every pixel's alpha in each drag image is multiplied by this, so the rack shows through.
constexpr float dragImageAlpha = 0.8f;
// ARGB colours for the fill and the 1-pixel outline laid over the snapshot while the item is
// outside the rack.
constexpr juce::uint32 outsideFillColour = 0x15ee4422;
constexpr juce::uint32 outsideOutlineColour = 0x88ee4422;
// Passed to juce::Viewport::autoScroll: the distance from the viewport's edge where scrolling
// starts, and its largest step.
constexpr int autoScrollBorder = 50;
constexpr int autoScrollMaxSpeed = 60;
} // namespace

// The base item stands for no parameter, so it gives -1 whatever the component.
int DragAndDropItem::getRackParamIndex (juce::Component*)
{
    return -1;
}

DragAndDropRack* DragAndDropItem::getRack() const
{
    // Null when there is no parent or the parent is not a rack; every caller checks.
    return dynamic_cast<DragAndDropRack*> (getParentComponent());
}

void DragAndDropItem::mouseDown (const juce::MouseEvent& e)
{
    // Only the left button grabs the item.
    if (! e.mods.isLeftButtonDown())
        return;

    // The rack subtracts this from the pointer's x to find where the item's left edge would be.
    grabX = e.getPosition().x;
    isDragging = false;
    // Runs the drag step straight away, so a press inside dragArea starts the drag without waiting
    // for movement.
    mouseDrag (e);
}

void DragAndDropItem::mouseDrag (const juce::MouseEvent& e)
{
    auto* rack = getRack();

    // With no rack or settings, or with dragging off, isDragging stays false, so mouseUp leaves
    // visibility alone.
    if (rack == nullptr || rack->settings == nullptr || ! rack->settings->dragEnabled)
        return;

    if (! e.mods.isLeftButtonDown())
        return;

    isDragging = true;
    const auto position = e.getPosition();

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
    {
        if (container->isDragAndDropActive())
        {
            // A fixed state lasts the whole drag. Otherwise the image follows isOutsideRack, and
            // setDraggingState returns early when the state is unchanged, which is the case on
            // most steps.
            if (draggingState != DraggingState::fixed)
                setDraggingState (container, isOutsideRack ? DraggingState::outsideRack : DraggingState::insideRack);
        }
        else if (dragArea.contains (position))
        {
            setMouseCursor (juce::MouseCursor::DraggingHandCursor);

            // Must equal the rack's description, which isInterestedInDragSource compares; both are
            // built from the rack identity.
            if (description.isEmpty())
                description = "_moduleItem_" + juce::String (rack->getIdentity());

            // Keeps the point where the item was grabbed under the pointer.
            const juce::Point<int> offset (-position.x, -position.y);
            // The first image is clipped to the item and untinted; false keeps the drag off other
            // JUCE windows.
            container->startDragging (description, this, juce::ScaledImage (makeDragImage (true, false), 1.0), false,
                                      &offset, &e.source);

            // Alt at the start pins the state at fixed: the image is redrawn once, untinted, and
            // kept whatever the rack reports.
            if (e.mods.isAltDown())
                setDraggingState (container, DraggingState::fixed);
        }
    }

    // Runs on each step that gets this far, whether or not a drag started, with the point in
    // viewport coordinates.
    if (auto* viewport = rack->viewport)
    {
        const auto inViewport = viewport->getLocalPoint (this, position);
        viewport->autoScroll (inViewport.x, inViewport.y, autoScrollBorder, autoScrollMaxSpeed);
    }
}

void DragAndDropItem::mouseUp (const juce::MouseEvent&)
{
    // The rack hides the item while it is dragged over it; one dropped outside
    // stays hidden, since the rack may be about to remove it.
    if (isDragging && ! isOutsideRack)
        setVisible (true);

    setMouseCursor (juce::MouseCursor::NormalCursor);
    // The next press starts from none, so a fixed state does not outlive its drag.
    draggingState = DraggingState::none;
    isDragging = false;
}

void DragAndDropItem::setDraggingState (juce::DragAndDropContainer* container, DraggingState state)
{
    if (state == draggingState)
        return;

    // Stored even when there is no image to replace, so a repeat of the same state returns early.
    draggingState = state;

    // A drag that never started (the pointer was not really held) has no image to replace.
    if (container != nullptr && container->isDragAndDropActive())
        container->setCurrentDragImage (
            juce::ScaledImage (makeDragImage (false, state == DraggingState::outsideRack), 1.0));
}

juce::Image DragAndDropItem::makeDragImage (bool clipToItem, bool tinted) const
{
    // The snapshot is taken at the display scale, and the tint area is scaled to match: a 100 by
    // 50 item at scale 2 is tinted over 200 by 100 pixels.
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (this);
    // createComponentSnapshot is not const; the ARGB conversion gives every pixel an alpha to
    // fade.
    auto image = const_cast<DragAndDropItem*> (this)
                     ->createComponentSnapshot (getLocalBounds(), clipToItem, scale)
                     .convertedToFormat (juce::Image::ARGB);

    if (tinted && image.isValid())
    {
        juce::Graphics g (image);
        const auto area = getLocalBounds().toFloat() * scale;
        g.setColour (juce::Colour (outsideFillColour));
        g.fillRect (area);
        g.setColour (juce::Colour (outsideOutlineColour));
        g.drawRect (area, 1.0f);
    }

    image.multiplyAllAlphas (dragImageAlpha);
    return image;
}
