// The undo history: whole-rack snapshots taken after each change, stepped
// through with the processor's load callback.

#include <gtest/gtest.h>

#include "framework/StateManager.h"
#include "tests/framework/FakeRack.h"

namespace
{
using tarnello::test::FakeRack;

// Each test gets a fresh FakeRack and a StateManager of depth 32 whose save and load callbacks
// write the rack into a snapshot and read it back. The rack is declared first, so it exists before
// the manager and outlives it.
class UndoHistory : public ::testing::Test
{
protected:
    FakeRack rack;
    StateManager manager { 32, [this] (juce::XmlElement* e) { rack.save (e); },
                           [this] (juce::XmlElement* e) { rack.load (e); }, [] {} };

    // A finished change: the value moves, then a snapshot is taken after it.
    void change (int newValue)
    {
        // The value moves before the snapshot so the snapshot holds the new value; in the other
        // order each snapshot would record the value before the change.
        rack.value = newValue;
        manager.saveToHistoricalStates();
    }
};
} // namespace

TEST_F (UndoHistory, StartsEmptyAndUndoOrRedoDoNothing)
{
    EXPECT_FALSE (manager.canUndo());
    EXPECT_FALSE (manager.canRedo());
    manager.undo();
    manager.redo();
    EXPECT_EQ (rack.loads, 0);
    // No snapshot exists until the first save, so undo and redo on an empty history load nothing.
    EXPECT_EQ (manager.history.current, nullptr);
}

TEST_F (UndoHistory, SnapshotIsAStateElementHoldingTheSlots)
{
    change (7);
    ASSERT_NE (manager.history.current, nullptr);
    EXPECT_EQ (manager.history.current->getTagName(), "State");
    auto* slots = manager.history.current->getChildByName ("slots");
    ASSERT_NE (slots, nullptr);
    EXPECT_EQ (slots->getFirstChildElement()->getIntAttribute ("value"), 7);
}

// The first snapshot becomes the current one with nothing older behind it, so undo has nowhere to
// go and load is never called.
TEST_F (UndoHistory, AfterOneChangeUndoCannotReachTheStateBeforeIt)
{
    change (1);
    EXPECT_FALSE (manager.canUndo());
    manager.undo();
    EXPECT_EQ (rack.value, 1);
    EXPECT_EQ (rack.loads, 0);
}

// After changes 1 and 2, snapshot 2 is current and snapshot 1 is the only undo entry. Undo loads 1
// (one load), a second undo is a no-op (still one), redo loads 2 (two loads), and a second redo is
// again a no-op.
TEST_F (UndoHistory, AfterTwoChangesUndoRestoresTheFirstAndRedoTheSecond)
{
    change (1);
    change (2);

    manager.undo();
    EXPECT_EQ (rack.value, 1);
    EXPECT_EQ (rack.lastLoadedRootTag, "State");
    EXPECT_FALSE (manager.canUndo());
    EXPECT_TRUE (manager.canRedo());

    manager.undo();
    EXPECT_EQ (rack.loads, 1);

    manager.redo();
    EXPECT_EQ (rack.value, 2);
    EXPECT_FALSE (manager.canRedo());
    EXPECT_TRUE (manager.canUndo());

    manager.redo();
    EXPECT_EQ (rack.loads, 2);
}

TEST_F (UndoHistory, AChangeAfterAnUndoClearsTheRedoList)
{
    change (1);
    change (2);
    change (3);
    manager.undo();
    manager.undo();
    ASSERT_EQ (rack.value, 1);

    // From 1, with 2 and 3 on the redo list, a recorded change replaces that list. Redo then has
    // nothing to load and leaves 10, while undo still reaches 1.
    change (10);
    EXPECT_FALSE (manager.canRedo());
    manager.redo();
    EXPECT_EQ (rack.value, 10);

    manager.undo();
    EXPECT_EQ (rack.value, 1);
}

TEST_F (UndoHistory, AChangeThatRecordedNoSnapshotIsKeptBeforeAStepReplacesIt)
{
    change (1);
    change (2);
    // Trace: the rack holds 5 and the current snapshot holds 2. Undo keeps 5 as a redo entry
    // before it loads 2, which is why redo can return to 5.
    rack.value = 5; // changed, and nothing recorded (a switch does this)

    // Undo goes back to the last recorded state, and redo returns to the state before undo.
    manager.undo();
    EXPECT_EQ (rack.value, 2);
    manager.redo();
    EXPECT_EQ (rack.value, 5);
    manager.undo();
    manager.undo();
    EXPECT_EQ (rack.value, 1);

    // After an undo, an unrecorded change is a new change: redo keeps it and ends there.
    rack.value = 7;
    // The load count is taken so the next line can show that redo reached 7 by keeping the rack as
    // it was, not by loading a snapshot.
    const int loads = rack.loads;
    manager.redo();
    EXPECT_EQ (rack.value, 7);
    EXPECT_EQ (rack.loads, loads);
    EXPECT_FALSE (manager.canRedo());
    manager.undo();
    EXPECT_EQ (rack.value, 1);

    // A state equal to the current snapshot records nothing.
    const int depth = manager.history.undoStates.size();
    manager.redo();
    manager.undo();
    EXPECT_EQ (manager.history.undoStates.size(), depth);
}

TEST_F (UndoHistory, AfterFortyChangesUndoStepsBackExactlyThirtyTwoTimes)
{
    for (int i = 1; i <= 40; ++i)
        change (i);

    int undos = 0;
    while (manager.canUndo())
    {
        manager.undo();
        ++undos;
        // This guards the loop: were canUndo never false, the test fails here instead of hanging.
        ASSERT_LE (undos, 40);
    }

    EXPECT_EQ (undos, 32);
    // Of 40 snapshots only the newest 33 are kept, 40 as current and 32 behind it, so the oldest
    // reachable value is 40 - 32 = 8.
    EXPECT_EQ (rack.value, 40 - 32);
    // At the oldest kept snapshot, undo is a no-op.
    manager.undo();
    EXPECT_EQ (rack.value, 8);

    int redos = 0;
    while (manager.canRedo())
    {
        manager.redo();
        ++redos;
        ASSERT_LE (redos, 40);
    }
    EXPECT_EQ (redos, 32);
    EXPECT_EQ (rack.value, 40);
}

TEST (UndoHistoryDepth, FollowsTheDepthGiven)
{
    int value = 0;
    // This manager has its own callbacks, keeping one "slots" child with attribute v instead of
    // the FakeRack. Ten saves at depth 3 leave three undo steps, ending at 10 - 3 = 7.
    StateManager manager (
        3, [&] (juce::XmlElement* e) { e->createNewChildElement ("slots")->setAttribute ("v", value); },
        [&] (juce::XmlElement* e) { value = e->getChildByName ("slots")->getIntAttribute ("v"); }, [] {});

    for (int i = 1; i <= 10; ++i)
    {
        value = i;
        manager.saveToHistoricalStates();
    }

    int undos = 0;
    for (; manager.canUndo(); ++undos)
        manager.undo();

    EXPECT_EQ (undos, 3);
    EXPECT_EQ (value, 7);
}
