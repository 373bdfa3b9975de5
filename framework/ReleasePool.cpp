#include "framework/ReleasePool.h"

ReleasePool::~ReleasePool()
{
    stopTimer();
    timerCallback();

    std::vector<std::shared_ptr<void>> remaining;
    {
        const std::lock_guard<std::mutex> guard (lock);
        remaining.swap (pool);
    }

    while (! remaining.empty())
        remaining.pop_back();
}

void ReleasePool::add (std::shared_ptr<void> object)
{
    const std::lock_guard<std::mutex> guard (lock);
    pool.push_back (std::move (object));
}

void ReleasePool::timerCallback()
{
    // Doomed entries leave the pool under the lock and die after it is released:
    // a destructor may take other locks or add to this pool.
    std::vector<std::shared_ptr<void>> doomed;
    {
        const std::lock_guard<std::mutex> guard (lock);

        std::vector<bool> last (pool.size());
        auto anyLast = false;

        for (size_t i = 0; i < pool.size(); ++i)
        {
            last[i] = pool[i] == nullptr || pool[i].use_count() == 1;
            anyLast = anyLast || last[i];
        }

        if (! anyLast)
            return;

        // The owners that let go took the object out of every plain pointer first; the
        // fence makes that visible here. A reader inside now may have read one before,
        // and a reader that comes in later cannot, so only a tick without one frees.
        std::atomic_thread_fence (std::memory_order_seq_cst);

        if (readers.load (std::memory_order_seq_cst) != 0)
            return;

        size_t keep = 0;
        for (size_t i = 0; i < pool.size(); ++i)
        {
            if (last[i])
                doomed.push_back (std::move (pool[i]));
            else
                pool[keep++] = std::move (pool[i]);
        }
        pool.resize (keep);
    }

    while (! doomed.empty())
        doomed.pop_back();
}

size_t ReleasePool::size() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return pool.size();
}
