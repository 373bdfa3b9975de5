#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// Keeps retired shared objects (removed modules above all) alive until the pool is
// their only owner, then releases them on the message thread, so that the audio
// thread never destroys one. Objects are destroyed outside the pool's mutex.
//
// A caller that uses pooled objects through plain pointers, without owning them (the
// audio thread during a block, a host parameter's call), does so inside a Reader: a
// tick that finds a reader inside frees nothing, so an object that was taken out of
// every plain pointer before its owners let go outlives each call that may still be
// using it.
class ReleasePool : public juce::Timer
{
public:
    class Reader
    {
    public:
        explicit Reader (const ReleasePool& pool) noexcept : readers (pool.readers)
        {
            readers.fetch_add (1, std::memory_order_seq_cst);
        }

        ~Reader() { readers.fetch_sub (1, std::memory_order_release); }

        Reader (const Reader&) = delete;
        Reader& operator= (const Reader&) = delete;

    private:
        std::atomic<int>& readers;
    };

    ReleasePool() = default;
    ~ReleasePool() override;

    void add (std::shared_ptr<void> object);
    void timerCallback() override;

    // Whether a reader may still hold what this thread took out of the plain pointers
    // before the call: if not, such an object can go at once.
    bool hasReaders() const;

    // Call after taking a pooled object out of the plain pointers and before letting go
    // of it: a tick that then finds the pool its only owner sees it taken out, so that
    // a reader coming in later cannot read it.
    void unpublished() const;

    size_t size() const;

private:
    std::vector<std::shared_ptr<void>> pool;
    mutable std::mutex lock;
    mutable std::atomic<int> readers { 0 };
};
