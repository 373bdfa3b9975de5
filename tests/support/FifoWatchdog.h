#pragma once

// For tests of code that must never wait on a FIFO it finds where a file should be.
// Should the code open or read one all the same, it would block for ever; after far
// longer than the code needs, the watchdog opens each FIFO for writing and closes it
// again, which ends the blocked open or read with nothing, so the test fails on
// `fired()` instead of hanging.

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarnello::test
{
class FifoWatchdog
{
public:
    explicit FifoWatchdog (std::vector<juce::File> fifosIn, std::chrono::seconds patience = std::chrono::seconds (30))
        : fifos (std::move (fifosIn)), thread ([this, patience] { watch (patience); })
    {
    }

    ~FifoWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }

    FifoWatchdog (const FifoWatchdog&) = delete;
    FifoWatchdog& operator= (const FifoWatchdog&) = delete;

    bool fired() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return hasFired;
    }

private:
    void watch (std::chrono::seconds patience)
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (wake.wait_for (lock, patience, [this] { return done; }))
            return;

        hasFired = true;
        while (! done)
        {
            lock.unlock();
            for (const auto& fifo : fifos)
            {
                // Succeeds only while a reader waits on the other end.
                const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close (fd);
            }
            lock.lock();
            wake.wait_for (lock, std::chrono::milliseconds (50), [this] { return done; });
        }
    }

    const std::vector<juce::File> fifos;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool hasFired = false;
    std::thread thread;
};
} // namespace tarnello::test
