#include "framework/ReleasePool.h"

#include <algorithm>

ReleasePool::~ReleasePool()
{
    stopTimer();
    ReleasePool::timerCallback();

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
    // An entry the tick frees may have been the last other owner of another (a host
    // parameter's replaced binding holds its module): that one goes in the same tick.
    // What a destructor adds meanwhile is appended, after `considered`, and waits.
    auto considered = size();

    while (considered > 0)
    {
        // Doomed entries leave the pool under the lock and die after it is released:
        // a destructor may take other locks or add to this pool.
        std::vector<std::shared_ptr<void>> doomed;
        {
            const std::lock_guard<std::mutex> guard (lock);

            considered = std::min (considered, pool.size()); // another tick may have run meanwhile
            std::vector<bool> last (considered);
            auto anyLast = false;

            for (size_t i = 0; i < considered; ++i)
            {
                last[i] = pool[i] == nullptr || pool[i].use_count() == 1;
                anyLast = anyLast || last[i];
            }

            // Whoever let go of an entry passed through this lock after taking it out of
            // the plain pointers: a reader inside now may have read it before, one that
            // comes in later cannot.
            if (! anyLast || hasReaders())
                return;

            size_t keep = 0;
            for (size_t i = 0; i < pool.size(); ++i)
            {
                if (i < considered && last[i])
                    doomed.push_back (std::move (pool[i]));
                else
                    pool[keep++] = std::move (pool[i]);
            }
            pool.resize (keep);
            considered -= doomed.size();
        }

        while (! doomed.empty())
            doomed.pop_back();
    }
}

bool ReleasePool::hasReaders() const
{
    return readers.load (std::memory_order_seq_cst) != 0;
}

void ReleasePool::unpublished() const
{
    const std::lock_guard<std::mutex> guard (lock);
}

size_t ReleasePool::size() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return pool.size();
}
