#pragma once

#include <juce_core/juce_core.h>

// The lock that every instance of the plug-in, in every process of the user, holds
// while it reads, changes and writes back the user's files (the settings file, a
// preset group, the presets folder), so that such changes take turns and none
// replaces another's work.
//
// It is a lock on a file in the user's own per-user folder, never in a folder that
// other users may write to: the file is opened without following a link and used
// only when it is a regular file of the user's. A lock that cannot be had is never
// taken as held: the caller fails and tells the user why. The file is removed when
// the lock is let go, so none is left behind.
//
// One thread of a process holds it at a time; the thread that holds it may take it
// again (a save that turns out to be an update). Take it before the state lock, never
// while holding it, and never across a dialog.
class UserFilesLock
{
public:
    // Long enough for another instance that is writing a large group, short enough
    // not to freeze the editor behind one that has stopped.
    static constexpr int defaultTimeoutMs = 5000;

    // Waits for the lock, at most the timeout.
    UserFilesLock();
    ~UserFilesLock();

    UserFilesLock (const UserFilesLock&) = delete;
    UserFilesLock& operator= (const UserFilesLock&) = delete;

    bool isHeld() const noexcept { return result.wasOk(); }
    // Ok when held; otherwise why not, in words for the user.
    const juce::Result& getResult() const noexcept { return result; }

    // The lock file: hidden, in the per-user folder.
    static juce::File getLockFile();

    // Lets a test wait less for a lock another process holds.
    class ScopedTimeoutForTesting
    {
    public:
        explicit ScopedTimeoutForTesting (int milliseconds);
        ~ScopedTimeoutForTesting();

    private:
        int previous;
    };

private:
    juce::Result result;
};
