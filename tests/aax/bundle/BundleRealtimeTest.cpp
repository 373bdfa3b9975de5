// The process callback, as the host calls it on its audio thread, neither allocates
// nor takes a lock. The stand-in host loads the product's bundle and runs the process
// procedure the bundle registered inside a counting section (RealtimeCalls.h), with
// the allocator and the pthread lock functions of the whole process replaced by
// counting versions.

#include "tests/aax/bundle/BundleTestSupport.h"
#include "tests/aax/bundle/RealtimeCalls.h"

#include "aax/acf/AAXIDs.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <thread>

namespace
{
using namespace tarnello::test;
namespace realtime = tarnello::test::realtime;

// Reason given when realtime::interposing() is false, which skips every test below that depends on
// the counts.
const char* const kNotInterposed = "the sanitizers replace the allocator and the pthread lock functions themselves, "
                                   "so the counting versions are built into the plain build only";

// Through volatile pointers, so that the compiler cannot drop a pair of calls.
void* (*volatile gMalloc) (size_t) = &std::malloc;
void* (*volatile gCalloc) (size_t, size_t) = &std::calloc;
void* (*volatile gRealloc) (void*, size_t) = &std::realloc;
void* (*volatile gAlignedAlloc) (size_t, size_t) = &std::aligned_alloc;
void (*volatile gFree) (void*) = &std::free;
void* (*volatile gNew) (std::size_t) = &::operator new;
void (*volatile gDelete) (void*) noexcept = &::operator delete;
// The explicit pointer types pick the (size, align_val_t) overloads out of the operator new[] and
// delete[] families.
void* (*volatile gNewArrayAligned) (std::size_t, std::align_val_t) = &::operator new[];
void (*volatile gDeleteArrayAligned) (void*, std::align_val_t) noexcept = &::operator delete[];

// One call under test, with the allocations, releases, locks and unlocks expected when it runs
// once inside a section.
struct CounterCase
{
    const char* what;
    std::function<void()> call;
    long allocations, releases, locks, unlocks;
};

// Gives gtest the case's label for its messages in place of a dump of the struct's bytes.
void PrintTo (const CounterCase& c, std::ostream* os)
{
    *os << c.what;
}

std::mutex gMutex;
std::shared_mutex gSharedMutex;
// The table expects std::atomic_load on this shared_ptr to take and release one lock.
auto gShared = std::make_shared<int> (1);
std::atomic<int> gAtomic { 0 };

// Expected counts follow the calls: calloc and realloc count as two allocations with a single
// free, free of null counts nothing, and the lock-free fetch_add counts no lock.
const CounterCase counterCases[] = {
    { "malloc and free", [] { gFree (gMalloc (64)); }, 1, 1, 0, 0 },
    { "calloc, realloc and free", [] { gFree (gRealloc (gCalloc (4, 16), 256)); }, 2, 1, 0, 0 },
    { "aligned_alloc and free", [] { gFree (gAlignedAlloc (64, 128)); }, 1, 1, 0, 0 },
    { "free of null", [] { gFree (nullptr); }, 0, 0, 0, 0 },
    { "operator new and delete", [] { gDelete (gNew (24)); }, 1, 1, 0, 0 },
    { "aligned new[] and delete[]",
      [] { gDeleteArrayAligned (gNewArrayAligned (256, std::align_val_t { 64 }), std::align_val_t { 64 }); },
      1, 1, 0, 0 },
    { "a mutex", [] { const std::lock_guard<std::mutex> hold (gMutex); }, 0, 0, 1, 1 },
    { "a mutex tried", [] { if (gMutex.try_lock()) gMutex.unlock(); }, 0, 0, 1, 1 },
    { "a reader-writer lock read", [] { const std::shared_lock<std::shared_mutex> hold (gSharedMutex); }, 0, 0, 1, 1 },
    { "an atomic load of a shared pointer", [] { (void) std::atomic_load (&gShared); }, 0, 0, 1, 1 },
    { "a lock-free atomic", [] { gAtomic.fetch_add (1); }, 0, 0, 0, 0 },
};

// Skips every case in the plain fixture when the counting versions are not interposed.
class RealtimeCallCounter : public testing::TestWithParam<CounterCase>
{
protected:
    void SetUp() override
    {
        if (! realtime::interposing())
            GTEST_SKIP() << kNotInterposed;
    }
};

// Resets first so that earlier cases leave nothing behind; exactly one section must have been
// entered.
TEST_P (RealtimeCallCounter, CountsWhatTheThreadInsideASectionCalls)
{
    const auto& c = GetParam();
    realtime::reset();
    {
        const realtime::Section section;
        c.call();
    }
    const auto counted = realtime::counts();
    EXPECT_EQ (counted.allocations, c.allocations) << realtime::describe();
    EXPECT_EQ (counted.releases, c.releases) << realtime::describe();
    EXPECT_EQ (counted.locks, c.locks) << realtime::describe();
    EXPECT_EQ (counted.unlocks, c.unlocks) << realtime::describe();
    EXPECT_EQ (realtime::sectionsEntered(), 1);
}

// The counting is per thread and per section: the same call must count nothing outside a section,
// and nothing on another thread while this one is inside a section.
TEST_P (RealtimeCallCounter, CountsNothingOutsideASectionNorOnAnotherThread)
{
    const auto& c = GetParam();
    realtime::reset();
    c.call();
    EXPECT_EQ (realtime::counts().total(), 0) << realtime::describe();

    // The other thread makes the call while this one is inside a section; the two
    // meet through lock-free flags only.
    std::atomic<int> step { 0 };
    // This thread stays inside its section until step reaches 2, so the other thread's call falls
    // entirely within the section's lifetime.
    std::thread other ([&] {
        while (step.load() != 1)
            std::this_thread::yield();
        c.call();
        step.store (2);
    });
    {
        const realtime::Section section;
        step.store (1);
        while (step.load() != 2)
            std::this_thread::yield();
    }
    other.join();
    EXPECT_EQ (realtime::counts().total(), 0) << realtime::describe();
}

// Each row of counterCases runs both tests above.
INSTANTIATE_TEST_SUITE_P (Calls, RealtimeCallCounter, testing::ValuesIn (counterCases));

// The counting reaches into a loaded bundle: its state chunk is written under its
// locks and allocates.
TEST_F (ProductBundle, RealtimeCallCounterSeesTheBundlesOwnCalls)
{
    if (! realtime::interposing())
        GTEST_SKIP() << kNotInterposed;

    auto* instance = newInstance();
    ASSERT_NE (instance, nullptr);
    uint32_t size = 0;
    ACFRESULT result = -1;
    realtime::reset();
    {
        const realtime::Section section;
        // The chunk call is code inside the loaded bundle, so nonzero allocations and locks show
        // that the counting reaches it and not only the test's own calls.
        result = instance->effect().GetChunkSize (fourCharCode ("juce"), &size);
    }
    ASSERT_EQ (result, ACF_OK);
    EXPECT_GT (size, 0u);
    const auto counted = realtime::counts();
    EXPECT_GT (counted.allocations, 0);
    EXPECT_GT (counted.locks, 0);
}

//==============================================================================
// The bundle's process procedure, called inside a counting section.
AAX_CProcessProc gBundleProcess = nullptr;

// Each host call of the process procedure enters one section, so sectionsEntered counts callbacks.
// gBundleProcess must be set before any instance runs this.
void countedProcess (void* const instancesBegin[], const void* instancesEnd)
{
    const realtime::Section section;
    gBundleProcess (instancesBegin, instancesEnd);
}

// One layout under test: the input stem format and the block size, with stereo output in every
// case.
struct Playing
{
    AAX_EStemFormat input; // into stereo
    int blockSize;
};

void PrintTo (const Playing& p, std::ostream* os)
{
    *os << (p.input == kMono ? "mono" : "stereo") << " in, blocks of " << p.blockSize;
}

class ProcessCallback : public ProductBundle, public testing::WithParamInterface<Playing>
{
protected:
    // An instance whose process procedure is the counted one.
    tarnello::host::PluginInstance* newCountedInstance (AAX_EStemFormat input)
    {
        // The bundle's component for this input into stereo, or null when it has none.
        const auto* component = bundle->component (input, kStereo);
        if (component == nullptr)
            return nullptr;
        // Native procedures with a process pointer are redirected to countedProcess in a copy of
        // the record, and the instance is built from that copy.
        countedComponent = *component;
        for (auto& proc : countedComponent.processProcs)
        {
            if (! proc.native || proc.processProc == nullptr)
                continue;
            gBundleProcess = reinterpret_cast<AAX_CProcessProc> (const_cast<void*> (proc.processProc));
            proc.processProc = reinterpret_cast<const void*> (&countedProcess);
        }
        return newInstanceOf (countedComponent);
    }

    // Kept for as long as the instances that run its procedure.
    tarnello::host::ComponentRecord countedComponent;
};

TEST_P (ProcessCallback, NeitherAllocatesNorLocksOnceWarmWithDelaySyncOn)
{
    if (! realtime::interposing())
        GTEST_SKIP() << kNotInterposed;

    const int blockSize = GetParam().blockSize;
    constexpr int kWarmUpBlocks = 20;
    // Integer division drops any remainder, so the counted blocks cover at most one second.
    const int numBlocks = static_cast<int> (kRate) / blockSize; // one second
    const int totalBlocks = kWarmUpBlocks + numBlocks;

    auto* instance = newCountedInstance (GetParam().input);
    ASSERT_NE (instance, nullptr);
    set (*instance, "Delay Sync", "Sync");
    set (*instance, "Time Note", "1/8");
    set (*instance, "Mix", "50");
    set (*instance, "Feedback", "60");

    // The host moves settings between blocks, as automation does; the audio thread
    // takes them up inside the callback.
    struct Move
    {
        std::string id;
        double from, to;
    };
    const Move moves[] = { { instance->findParameter ("Feedback"), 0.2, 0.9 },
                           { instance->findParameter ("Mix"), 0.3, 0.8 },
                           { instance->findParameter ("Tone"), 0.1, 0.7 },
                           { instance->findParameter ("Output"), 0.4, 0.6 } };
    for (const auto& move : moves)
        ASSERT_FALSE (move.id.empty());

    const auto length = static_cast<size_t> (totalBlocks) * static_cast<size_t> (blockSize);
    const auto input = noiseChannels (2, length, 3, 0.5);
    Channels output (2, std::vector<float> (length, 0.0f));

    for (int block = 0; block < totalBlocks; ++block)
    {
        // Resetting after the twenty warm-up blocks leaves their first-time allocations and locks
        // uncounted, and sectionsEntered then counts only the numBlocks that follow.
        if (block == kWarmUpBlocks)
            realtime::reset();
        // Blocks 8, 24, 40, 56 and so on set one parameter each, cycling Feedback, Mix, Tone and
        // Output by block / 16. The value moves from `from` to `to` by t: Mix at block 24 of 120
        // gives 0.3 + 0.5 x 0.2 = 0.4. These calls come before processBlock and outside the
        // section, so they are not counted.
        if (block % 16 == 8)
        {
            const auto& move = moves[static_cast<size_t> (block / 16) % std::size (moves)];
            const double t = static_cast<double> (block) / totalBlocks;
            ASSERT_EQ (instance->effect().SetParameterNormalizedValue (move.id.c_str(),
                                                                       move.from + (move.to - move.from) * t),
                       ACF_OK);
        }
        // Each block reads and writes its own slice of the long buffers, and start doubles as the
        // sample position passed to processBlock.
        const auto start = static_cast<size_t> (block) * static_cast<size_t> (blockSize);
        const float* in[] = { input[0].data() + start, input[1].data() + start };
        float* out[] = { output[0].data() + start, output[1].data() + start };
        instance->processBlock (in, out, blockSize, static_cast<int64_t> (start));
    }

    const auto counted = realtime::counts();
    // Equality shows that every block after the reset went through the counted callback.
    EXPECT_EQ (realtime::sectionsEntered(), numBlocks) << "every block went through the counted callback";
    EXPECT_EQ (counted.total(), 0) << counted.allocations << " allocations, " << counted.releases << " releases, "
                                   << counted.locks << " locks, " << counted.unlocks << " unlocks in " << numBlocks
                                   << " blocks of " << blockSize << ":\n"
                                   << realtime::describe();
    // Processed output must differ from the noise that went in.
    EXPECT_NE (output, input) << "the effect ran";
}

// Builds names such as "monoIn_32", which gtest appends to the test name.
std::string playingName (const testing::TestParamInfo<Playing>& p)
{
    return std::string (p.param.input == kMono ? "monoIn" : "stereoIn") + "_" + std::to_string (p.param.blockSize);
}

// Mono and stereo input, each at blocks of 32 and 512.
INSTANTIATE_TEST_SUITE_P (Layouts, ProcessCallback,
                          testing::Values (Playing { kStereo, 32 }, Playing { kStereo, 512 }, Playing { kMono, 32 },
                                           Playing { kMono, 512 }),
                          playingName);
} // namespace
