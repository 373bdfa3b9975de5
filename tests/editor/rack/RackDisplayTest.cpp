// The rack on a real display: its viewport width (as many panels as the screen
// shows side by side, at most 2040 pixels), and items dragged with the real pointer.

#include "editor/rack/RackEditor.h"

#include "tests/editor/rack/RackTestSupport.h"
#include "tests/support/gui/DisplayAtoms.h"
#include "tests/support/gui/DisplayEvents.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using tarnello::test::physicalScreenPoint;
using tarnello::test::pumpFor;
using tarnello::test::pumpUntil;

// Panels of 786 pixels, as the delay module's, in a rack with a viewport.
struct RackOfPanels
{
    // Adds count panels of 786 pixels with no module behind them, all writing to the one log, and
    // calls updateItems once after the last is added; with 3 panels the items sum to 2358 pixels.
    explicit RackOfPanels (int count)
    {
        // With true the viewport owns the rack and deletes it when the viewport goes, so nothing
        // else may delete rack.
        viewport.setViewedComponent (rack, true);
        for (int i = 0; i < count; ++i)
        {
            auto* panel = new tarnello::test::RecordingPanel (nullptr, rack, log);
            panel->itemWidth = 786;
            rack->items.add (panel);
        }
        rack->updateItems (false);
    }

    tarnello::test::RackProcessor processor;
    tarnello::test::PanelLog log;
    // Declared after processor and log and before rack: members are destroyed in reverse order, so
    // the viewport deletes the rack, and with it the panels that write to log, while log and
    // processor still exist.
    juce::Viewport viewport;
    RackEditor* rack = new RackEditor (&processor, &viewport, nullptr);
};

TEST (RackOnADisplay, ShowsThePanelsTheScreenHasRoomFor)
{
    if (! tarnello::test::hasDisplay())
        GTEST_SKIP() << "no X display";

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    ASSERT_GT (display->dpi, 0.0);

    // The usable width in 96-dpi pixels: 1920 pixels at 96 dpi and scale 1 give 1920, which holds
    // two 786-pixel panels (1572) but not three (2358), so the test runs.
    const auto screenWidth = 96.0 / display->dpi * display->userArea.getWidth() * display->scale;
    if (screenWidth < 2 * 786 || screenWidth >= 3 * 786)
        GTEST_SKIP() << "the test wants a screen with room for two panels but not three, not " << screenWidth;

    // Empty, the rack asks for its floor of 240; one panel gets its own width; of three, only the
    // two that fit are summed, 1572.
    EXPECT_EQ (RackOfPanels (0).rack->estimatedViewportWidth(), 240);
    EXPECT_EQ (RackOfPanels (1).rack->estimatedViewportWidth(), 786);
    EXPECT_EQ (RackOfPanels (3).rack->estimatedViewportWidth(), 2 * 786);
}

// A window with a rack of three 200-pixel items, a, b and c, below a free strip
// that is not part of the rack.
struct DragWindow : juce::Component
{
    // The rack is 600 by 234, the three items side by side, and the viewport puts it at y 100 of
    // the window, so window rows 0 to 99 are the free strip; the window goes on the desktop so the
    // real pointer's events reach it.
    DragWindow()
    {
        rack->settings->dragEnabled = true;
        for (const auto* name : { "a", "b", "c" })
            rack->items.add (new tarnello::test::PlainItem (200, name));
        rack->updateItems (false);
        rack->setBounds (0, 0, 600, 234);
        viewport.setViewedComponent (rack, true);
        // No scroll bars, so the 600 by 234 viewport shows all of the rack; horizontal scrolling
        // stays allowed without a bar.
        viewport.setScrollBarsShown (false, false, false, true);
        viewport.setBounds (0, 100, 600, 234);
        addAndMakeVisible (viewport);

        setOpaque (true);
        setBounds (100, 100, 700, 400);
        addToDesktop (0);
        setVisible (true);
    }

    ~DragWindow() override
    {
        // The viewport owns the rack, so clearing its viewed component deletes the rack here,
        // before the window leaves the desktop and before processor is destroyed.
        viewport.setViewedComponent (nullptr);
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF161616)); }

    // Item names in rack order: abc at the start, bac once a has moved one place right.
    juce::String order() const
    {
        juce::String names;
        for (auto* each : rack->items)
            names << each->getName();
        return names;
    }

    // The picture that follows the pointer: the rack's child that is not an item.
    juce::Component* dragImage() const
    {
        // dynamic_cast gives null for a child that is not a DragAndDropItem, and items never
        // contains null, so such a child counts as the picture; with no such child this gives
        // nullptr.
        for (auto* child : rack->getChildren())
            if (! rack->items.contains (dynamic_cast<DragAndDropItem*> (child)))
                return child;
        return nullptr;
    }

    // Whether the dragged picture's left edge looks tinted red rather than the item's blue.
    bool imageEdgeIsRed() const
    {
        auto* image = dragImage();
        if (image == nullptr)
            return false;
        // Snapshot at scale 1, so pixel coordinates match the component's; the items paint
        // steelblue, whose blue exceeds its red, so an untinted edge reads false.
        const auto picture = image->createComponentSnapshot (image->getLocalBounds(), true, 1.0f);
        const auto edge = picture.getPixelAt (0, picture.getHeight() / 2);
        return edge.getRed() > edge.getBlue();
    }

    // The opacity of the middle of the dragged picture, 0 to 255; -1 with none.
    int imageCentreAlpha() const
    {
        auto* image = dragImage();
        if (image == nullptr)
            return -1;
        const auto picture = image->createComponentSnapshot (image->getLocalBounds(), true, 1.0f);
        return picture.getPixelAt (picture.getWidth() / 2, picture.getHeight() / 2).getAlpha();
    }

    // Same order as in RackOfPanels: rack is created last, from the addresses of processor and
    // viewport, which already exist.
    tarnello::test::RackProcessor processor;
    juce::Viewport viewport;
    RackEditor* rack = new RackEditor (&processor, &viewport, nullptr);
};

struct RackDragOnDisplay : ::testing::Test
{
    void SetUp() override
    {
        if (! tarnello::test::hasDisplay() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no X display (the display tier runs under xvfb-run)";
        window = std::make_unique<DragWindow>();
        // Waits until the window shows and has a native peer before any pointer move is sent, then
        // pumps so it settles.
        ASSERT_TRUE (pumpUntil ([this] { return window->isShowing() && window->getPeer() != nullptr; }));
        pumpFor (100);
    }

    void TearDown() override
    {
        // window is null when SetUp skipped; a failed ASSERT can leave a test mid-drag with the
        // button or Alt held, and releasing both here keeps them from reaching the next test.
        if (window != nullptr)
        {
            tarnello::test::pressPointer (1, false);
            tarnello::test::holdAltKey (false);
            pumpFor (100);
        }
        window.reset();
    }

    // Moves the real pointer in small steps to a point of the window, as a hand would.
    void moveTo (juce::Point<int> inWindow)
    {
        const auto target = physicalScreenPoint (*window, inWindow);
        // Eight even steps from the last known pointer: from x 100 to x 300 they go 125, 150, ...
        // 300, and i = 8 lands exactly on target; pointer must already be set, as grabFirstItem
        // does.
        for (int i = 1; i <= 8; ++i)
        {
            const auto p = pointer + (target - pointer) * i / 8;
            tarnello::test::movePointerTo (p.x, p.y);
            pumpFor (15);
        }
        pointer = target;
        pumpFor (60);
    }

    // Grabs item a by its grip, 100 pixels from its left edge.
    void grabFirstItem()
    {
        // Window y 110 is rack y 10, inside the 30-pixel drag area along the top of item a, which
        // spans rack x 0 to 199.
        pointer = physicalScreenPoint (*window, { 100, 110 });
        tarnello::test::movePointerTo (pointer.x, pointer.y);
        pumpFor (100);
        tarnello::test::pressPointer (1, true);
        pumpFor (100);
        // A 20-pixel move with the button down; the drag is awaited only after it.
        moveTo ({ 120, 112 });
        ASSERT_TRUE (pumpUntil ([this] { return window->rack->isDragAndDropActive(); }));
    }

    void release()
    {
        tarnello::test::pressPointer (1, false);
        // Waits for the rack to end the drag, then pumps so the drop's layout is done before any
        // check.
        pumpUntil ([this] { return ! window->rack->isDragAndDropActive(); });
        pumpFor (100);
    }

    std::unique_ptr<DragWindow> window;
    juce::Point<int> pointer;
};

TEST_F (RackDragOnDisplay, ADraggedItemTakesItsNewPlaceAndIsTintedOutsideTheRack)
{
    // Baseline, so the one move can be checked as exactly one more undo point.
    const auto undoPoints = window->processor.undoPoints();
    auto* a = window->rack->items[0];

    grabFirstItem();
    EXPECT_FALSE (a->isVisible()) << "its picture stands in for it while it moves";
    EXPECT_EQ (a->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));

    // Rack x 300 lies in the second 200-pixel slot, so a and b trade places.
    moveTo ({ 300, 112 });
    EXPECT_EQ (window->order(), "bac");
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::insideRack);
    EXPECT_FALSE (window->imageEdgeIsRed());
    // 204 is 80 percent of 255; the tolerance of 2 allows for rounding in the snapshot.
    EXPECT_NEAR (window->imageCentreAlpha(), 204, 2) << "the picture lets the rack show through";

    // Out of the rack into the strip above it, and back.
    moveTo ({ 300, 50 });
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::insideRack)
        << "a rack that keeps what is dropped outside never calls an item outside";
    // The setting changes while the pointer is outside; a is then brought back in and out again so
    // it meets the new setting on a fresh crossing.
    window->rack->settings->removeWhenDroppedOutside = true;
    moveTo ({ 300, 112 });
    moveTo ({ 300, 50 });
    EXPECT_TRUE (a->isOutsideRack);
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::outsideRack);
    EXPECT_TRUE (window->imageEdgeIsRed());
    tarnello::test::snapshot (*window->dragImage(), 1.0f, "editor", "rack-item-dragged-outside");

    moveTo ({ 300, 112 });
    EXPECT_FALSE (a->isOutsideRack);
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::insideRack);
    EXPECT_FALSE (window->imageEdgeIsRed());

    release();
    EXPECT_EQ (window->order(), "bac");
    EXPECT_TRUE (a->isVisible());
    // The second slot of 200-pixel items starts at x 200.
    EXPECT_EQ (a->getBounds().getX(), 200);
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::none);
    EXPECT_EQ (window->processor.undoPoints(), undoPoints + 1);
}

TEST_F (RackDragOnDisplay, WithAltHeldTheImageNeverChanges)
{
    window->rack->settings->removeWhenDroppedOutside = true;
    auto* a = window->rack->items[0];

    // Alt is held before the grab, so the drag starts in the fixed state.
    ASSERT_TRUE (tarnello::test::holdAltKey (true));
    pumpFor (50);
    grabFirstItem();
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::fixed);

    moveTo ({ 300, 50 });
    EXPECT_TRUE (a->isOutsideRack);
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::fixed);
    // Outside the rack yet untinted: in the fixed state the picture keeps its look.
    EXPECT_FALSE (window->imageEdgeIsRed());
    moveTo ({ 300, 112 });
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::fixed);

    release();
    tarnello::test::holdAltKey (false);
    EXPECT_EQ (a->draggingState, DragAndDropItem::DraggingState::none);
}

TEST_F (RackDragOnDisplay, DroppedOutsideAnItemIsRemovedOnlyWhenTheRackSaysSo)
{
    // Both passes share one window: keeping leaves abc for the removing pass, which then drops a.
    for (const bool remove : { false, true })
    {
        SCOPED_TRACE (remove ? "removing" : "keeping");
        window->rack->settings->removeWhenDroppedOutside = remove;
        const auto undoPoints = window->processor.undoPoints();
        const auto itemsBefore = window->rack->items.size();
        const auto order = window->order();

        grabFirstItem();
        // Window y 40 is in the free strip above the rack.
        moveTo ({ 120, 40 });
        release();

        EXPECT_EQ (window->rack->items.size(), remove ? itemsBefore - 1 : itemsBefore);
        // live counts PlainItems in existence, so equality shows a removed item was deleted, not
        // just taken out of items.
        EXPECT_EQ (tarnello::test::PlainItem::live, window->rack->items.size());
        EXPECT_EQ (window->order(), remove ? order.substring (1) : order);
        EXPECT_EQ (window->processor.undoPoints(), remove ? undoPoints + 1 : undoPoints);
        if (! remove)
        {
            EXPECT_TRUE (window->rack->items[0]->isVisible());
        }
    }
}
} // namespace
