/*
 * Keeps a current snapshot plus undo and redo lists, newest at index 0, under `stateLock`;
 * snapshots are "State" elements filled by `saveState`, and a step loads one through `loadState`.
 */
#include "framework/StateManager.h"

StateManager::StateManager (int maxStates, SaveCallback saveStateIn, LoadCallback loadStateIn,
                            LoadDefaultCallback loadDefaultStateIn)
    : saveState (std::move (saveStateIn)),
      loadState (std::move (loadStateIn)),
      loadDefaultState (std::move (loadDefaultStateIn))
{
    // At least 1, because with 0 the trimming loop in record would never end.
    history.maxStates = juce::jmax (1, maxStates);
}

std::unique_ptr<juce::XmlElement> StateManager::snapshotOfPresentState() const
{
    auto snapshot = std::make_unique<juce::XmlElement> ("State");
    if (saveState)
        saveState (snapshot.get());
    return snapshot;
}

void StateManager::saveToHistoricalStates()
{
    const juce::ScopedLock sl (stateLock);
    record (snapshotOfPresentState());
}

void StateManager::record (std::unique_ptr<juce::XmlElement> snapshot)
{
    // Drops the oldest entries first; with maxStates 32 and 32 entries one goes, then current is
    // inserted, leaving 32.
    while (history.undoStates.size() >= history.maxStates)
        history.undoStates.removeLast();

    if (history.current != nullptr)
        history.undoStates.insert (0, history.current.release());

    history.current = std::move (snapshot);
    history.redoStates.clear();
}

bool StateManager::canUndo() const
{
    const juce::ScopedLock sl (stateLock);
    return ! history.undoStates.isEmpty();
}

bool StateManager::canRedo() const
{
    const juce::ScopedLock sl (stateLock);
    return ! history.redoStates.isEmpty();
}

void StateManager::undo()
{
    step (history.undoStates, history.redoStates);
}

void StateManager::redo()
{
    step (history.redoStates, history.undoStates);
}

void StateManager::step (juce::OwnedArray<juce::XmlElement>& from, juce::OwnedArray<juce::XmlElement>& to)
{
    const juce::ScopedLock sl (stateLock);

    if (from.isEmpty())
        return;

    if (history.current != nullptr && saveState)
    {
        auto present = snapshotOfPresentState();
        // The false argument makes attribute order count as a difference.
        if (! present->isEquivalentTo (history.current.get(), false))
        {
            // On undo, record pushes the old current onto the undo list, so the step then stores
            // the present as redo and reloads that old current.
            record (std::move (present));
            // On the way forward that was a new change, and it ended the redo list.
            if (from.isEmpty())
                return;
        }
    }

    if (history.current != nullptr)
        to.insert (0, history.current.release());

    history.current.reset (from.removeAndReturn (0));

    if (loadState)
        loadState (history.current.get());
}
