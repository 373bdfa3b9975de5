#include "tests/aax/bundle/RealtimeCalls.h"

#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <malloc.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <sstream>

// The counting functions must not themselves allocate or lock where they count. The
// allocator's forward to glibc's own entry points (__libc_malloc and kin), which need
// no look-up. The pthread functions are found with dlsym once; dlsym may allocate, which
// reaches the allocator's forwarders and nothing else, and a call made while it runs is
// not counted. The thread-local flags live in the program's static TLS block
// (initial-exec), which no access ever allocates.
extern "C"
{
void* __libc_malloc (size_t size) noexcept;
void* __libc_calloc (size_t count, size_t size) noexcept;
void* __libc_realloc (void* pointer, size_t size) noexcept;
void* __libc_memalign (size_t alignment, size_t size) noexcept;
void __libc_free (void* pointer) noexcept;
}

namespace tarnello::test::realtime
{
namespace
{
// The four totals that counts() folds the per-call numbers into.
enum class Kind
{
    allocation,
    release,
    lock,
    unlock
};

// Each value indexes both gCalls and callInfo, so its order must match callInfo's entries;
// numCalls sizes both arrays.
enum Call : int
{
    cMalloc,
    cCalloc,
    cRealloc,
    cReallocArray,
    cAlignedAlloc,
    cPosixMemalign,
    cMemalign,
    cValloc,
    cPvalloc,
    cNew,
    cNewArray,
    cNewAligned,
    cNewArrayAligned,
    cFree,
    cDelete,
    cDeleteArray,
    cMutexLock,
    cMutexTryLock,
    cMutexTimedLock,
    cMutexClockLock,
    cMutexUnlock,
    cRwRead,
    cRwWrite,
    cRwTryRead,
    cRwTryWrite,
    cRwTimedRead,
    cRwTimedWrite,
    cRwClockRead,
    cRwClockWrite,
    cRwUnlock,
    cSpinLock,
    cSpinTryLock,
    cSpinUnlock,
    cCondWait,
    cCondTimedWait,
    cCondClockWait,
    cSemWait,
    cSemTryWait,
    cSemTimedWait,
    cSemClockWait,
    numCalls
};

// What describe() prints for a call, and which total counts() adds it to.
struct CallInfo
{
    const char* name;
    Kind kind;
};

// One entry per Call, in the same order. The condition waits and the semaphore waits count as
// locks.
constexpr CallInfo callInfo[numCalls] = {
    { "malloc", Kind::allocation },
    { "calloc", Kind::allocation },
    { "realloc", Kind::allocation },
    { "reallocarray", Kind::allocation },
    { "aligned_alloc", Kind::allocation },
    { "posix_memalign", Kind::allocation },
    { "memalign", Kind::allocation },
    { "valloc", Kind::allocation },
    { "pvalloc", Kind::allocation },
    { "operator new", Kind::allocation },
    { "operator new[]", Kind::allocation },
    { "operator new (aligned)", Kind::allocation },
    { "operator new[] (aligned)", Kind::allocation },
    { "free", Kind::release },
    { "operator delete", Kind::release },
    { "operator delete[]", Kind::release },
    { "pthread_mutex_lock", Kind::lock },
    { "pthread_mutex_trylock", Kind::lock },
    { "pthread_mutex_timedlock", Kind::lock },
    { "pthread_mutex_clocklock", Kind::lock },
    { "pthread_mutex_unlock", Kind::unlock },
    { "pthread_rwlock_rdlock", Kind::lock },
    { "pthread_rwlock_wrlock", Kind::lock },
    { "pthread_rwlock_tryrdlock", Kind::lock },
    { "pthread_rwlock_trywrlock", Kind::lock },
    { "pthread_rwlock_timedrdlock", Kind::lock },
    { "pthread_rwlock_timedwrlock", Kind::lock },
    { "pthread_rwlock_clockrdlock", Kind::lock },
    { "pthread_rwlock_clockwrlock", Kind::lock },
    { "pthread_rwlock_unlock", Kind::unlock },
    { "pthread_spin_lock", Kind::lock },
    { "pthread_spin_trylock", Kind::lock },
    { "pthread_spin_unlock", Kind::unlock },
    { "pthread_cond_wait", Kind::lock },
    { "pthread_cond_timedwait", Kind::lock },
    { "pthread_cond_clockwait", Kind::lock },
    { "sem_wait", Kind::lock },
    { "sem_trywait", Kind::lock },
    { "sem_timedwait", Kind::lock },
    { "sem_clockwait", Kind::lock },
};

// Everything here is constant-initialised: the counting functions run before main.
__attribute__ ((tls_model ("initial-exec"))) thread_local int tDepth = 0;

// Per-call totals, shared by every thread. Relaxed atomics are enough, because only the final sums
// are read.
std::atomic<long> gCalls[numCalls] {};
// Counts how many Sections were ever entered. It is only raised and reset, never lowered on exit.
std::atomic<long> gSections { 0 };

// At most this many counted calls keep a backtrace, each cut to kFrames frames.
constexpr int kKeptStacks = 8;
constexpr int kFrames = 32;

struct KeptStack
{
    Call call;
    int numFrames;
    void* frames[kFrames];
};

// Slots are claimed in call order through gNumKept. That counter keeps rising past kKeptStacks, so
// readers cap it: after 10 counted calls it reads 10, slots 0 to 7 are filled, and describe()
// prints 8 stacks.
KeptStack gKept[kKeptStacks] {};
std::atomic<int> gNumKept { 0 };

#if TARNELLO_INTERPOSE_REALTIME_CALLS
// Lives in static TLS like tDepth, so reading it from inside malloc never allocates.
__attribute__ ((tls_model ("initial-exec"))) thread_local bool tBusy = false;

// Set while this thread runs the counter's own work, so nothing it calls is counted.
class Busy
{
public:
    // Saves the earlier flag and restores it, so a Busy nested inside another leaves the thread
    // still busy when it ends.
    Busy() noexcept : mWas (tBusy) { tBusy = true; }
    ~Busy() { tBusy = mWas; }
    Busy (const Busy&) = delete;
    Busy& operator= (const Busy&) = delete;

private:
    bool mWas;
};

void note (Call call) noexcept
{
    // Outside any Section, or while the counter's own work is running, a call is forwarded without
    // being counted.
    if (tDepth <= 0 || tBusy)
        return;

    // Marks the thread busy before backtrace() runs, because anything backtrace() calls would
    // otherwise reach note() again and be counted as the code under test.
    const Busy busy;
    gCalls[call].fetch_add (1, std::memory_order_relaxed);

    // fetch_add hands each thread its own slot index, so two threads never fill the same stack.
    // Calls past the eighth are still counted, but they keep no stack.
    const int slot = gNumKept.fetch_add (1, std::memory_order_relaxed);
    if (slot < kKeptStacks)
    {
        gKept[slot].call = call;
        gKept[slot].numFrames = backtrace (gKept[slot].frames, kFrames);
    }
}

// backtrace() loads the unwinder on its first call: do that now, not inside a section.
__attribute__ ((constructor)) void loadTheUnwinder()
{
    const Busy busy;
    void* frames[2];
    backtrace (frames, 2);
}

// A pthread function of the C library, found once.
template <typename Signature>
class Next;

// Resolves the named symbol through dlsym(RTLD_NEXT) on first use and caches it, with a release
// store paired with an acquire load. Two threads that both find it unset each look it up and store
// what they found.
template <typename Result, typename... Args>
class Next<Result (Args...)>
{
public:
    explicit constexpr Next (const char* name) : mName (name) {}

    Result operator() (Args... args)
    {
        auto* function = mFunction.load (std::memory_order_acquire);
        if (function == nullptr)
        {
            const Busy busy;
            function = reinterpret_cast<Result (*) (Args...)> (dlsym (RTLD_NEXT, mName));
            mFunction.store (function, std::memory_order_release);
        }
        // Only a call from inside dlsym itself could find nothing yet: the process is
        // still starting, single-threaded, and the lock is not needed.
        if (function == nullptr)
            return Result {};
        return function (args...);
    }

private:
    const char* mName;
    std::atomic<Result (*) (Args...)> mFunction { nullptr };
};

// Falls back to 4096 when sysconf reports an error (-1) or a non-positive size.
size_t pageSize() noexcept
{
    const long size = sysconf (_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t> (size) : 4096;
}

// Follows operator new's contract by hand. A zero size becomes 1, so the result is a distinct
// pointer. On failure it runs the installed new-handler and retries, or throws bad_alloc when
// there is no handler. An alignment of 0 selects plain malloc.
void* newOrThrow (std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    for (;;)
    {
        void* p = alignment == 0 ? __libc_malloc (size) : __libc_memalign (alignment, size);
        if (p != nullptr)
            return p;
        auto* handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

// Serves the nothrow forms. The handler or bad_alloc may throw, and any exception becomes a null
// result.
void* newOrNull (std::size_t size, std::size_t alignment) noexcept
{
    try
    {
        return newOrThrow (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

// Freeing null is forwarded but not counted, so a release count means real memory was given back.
void release (Call call, void* p) noexcept
{
    if (p != nullptr)
        note (call);
    __libc_free (p);
}
#endif
} // namespace

//==============================================================================
Section::Section() noexcept
{
    // Sections nest: each one adds one depth for the current thread only, so other threads' calls
    // stay uncounted.
    ++tDepth;
    gSections.fetch_add (1, std::memory_order_relaxed);
}

Section::~Section() noexcept
{
    // Only the depth is lowered. gSections keeps its count of entries.
    --tDepth;
}

// Adds each per-call total into its kind's sum. For example, 3 mallocs and 2 operator news give
// allocations = 5.
Counts counts() noexcept
{
    Counts result;
    for (int i = 0; i < numCalls; ++i)
    {
        const long n = gCalls[i].load (std::memory_order_relaxed);
        switch (callInfo[i].kind)
        {
            case Kind::allocation: result.allocations += n; break;
            case Kind::release: result.releases += n; break;
            case Kind::lock: result.locks += n; break;
            case Kind::unlock: result.unlocks += n; break;
        }
    }
    return result;
}

long sectionsEntered() noexcept
{
    return gSections.load (std::memory_order_relaxed);
}

// Lists every call seen at least once, then the kept stacks in the order their slots were claimed.
std::string describe()
{
    std::ostringstream text;
    for (int i = 0; i < numCalls; ++i)
        if (const long n = gCalls[i].load (std::memory_order_relaxed); n > 0)
            text << callInfo[i].name << ": " << n << "\n";

    const int kept = std::min (gNumKept.load (std::memory_order_relaxed), kKeptStacks);
    for (int k = 0; k < kept; ++k)
    {
        text << "call " << (k + 1) << ", " << callInfo[gKept[k].call].name << ":\n";
        // backtrace_symbols returns one malloc'd block, released by the single free below. If it
        // fails, each frame prints as "?".
        char** symbols = backtrace_symbols (gKept[k].frames, gKept[k].numFrames);
        for (int f = 0; f < gKept[k].numFrames; ++f)
            text << "  " << (symbols != nullptr ? symbols[f] : "?") << "\n";
        free (symbols);
    }
    return text.str();
}

// Zeroes every total and the kept-stack count. The old stack contents stay in gKept, but a zero
// gNumKept hides them from describe().
void reset() noexcept
{
    for (auto& calls : gCalls)
        calls.store (0, std::memory_order_relaxed);
    gSections.store (0, std::memory_order_relaxed);
    gNumKept.store (0, std::memory_order_relaxed);
}

bool interposing() noexcept
{
#if TARNELLO_INTERPOSE_REALTIME_CALLS
    return true;
#else
    return false;
#endif
}
} // namespace tarnello::test::realtime

#if TARNELLO_INTERPOSE_REALTIME_CALLS
//==============================================================================
// The stand-ins. Each counts, then does what the library's would.
using namespace tarnello::test::realtime;

extern "C"
{
void* malloc (size_t size) noexcept
{
    note (cMalloc);
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    note (cCalloc);
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size) noexcept
{
    note (cRealloc);
    return __libc_realloc (pointer, size);
}

void* reallocarray (void* pointer, size_t count, size_t size) noexcept
{
    note (cReallocArray);
    // The multiplication is checked before forwarding: on 64-bit, count = 2^62 with size = 8
    // overflows, so the call fails with ENOMEM and null. It is still counted, because note() ran
    // first.
    size_t bytes = 0;
    if (__builtin_mul_overflow (count, size, &bytes))
    {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc (pointer, bytes);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    note (cAlignedAlloc);
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    note (cPosixMemalign);
    // The alignment must be a nonzero power of two and a multiple of the pointer size. 24 fails
    // because 24 & 23 = 16, and 4 fails on 64-bit. On failure *result is left untouched.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof (void*) != 0)
        return EINVAL;
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}

void* memalign (size_t alignment, size_t size) noexcept
{
    note (cMemalign);
    return __libc_memalign (alignment, size);
}

void* valloc (size_t size) noexcept
{
    note (cValloc);
    // Page-aligned, with the size passed through unchanged.
    return __libc_memalign (pageSize(), size);
}

void* pvalloc (size_t size) noexcept
{
    note (cPvalloc);
    const size_t page = pageSize();
    // Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192, and 0 becomes one page.
    return __libc_memalign (page, size == 0 ? page : (size + page - 1) / page * page);
}

void free (void* pointer) noexcept
{
    release (cFree, pointer);
}

//------------------------------------------------------------------------------
int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    // A function-local static with a constexpr constructor, so it holds no resolved function until
    // its first call, where Next looks it up.
    static Next<int (pthread_mutex_t*)> next ("pthread_mutex_lock");
    note (cMutexLock);
    return next (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    static Next<int (pthread_mutex_t*)> next ("pthread_mutex_trylock");
    note (cMutexTryLock);
    return next (mutex);
}

int pthread_mutex_timedlock (pthread_mutex_t* mutex, const struct timespec* until) noexcept
{
    static Next<int (pthread_mutex_t*, const struct timespec*)> next ("pthread_mutex_timedlock");
    note (cMutexTimedLock);
    return next (mutex, until);
}

int pthread_mutex_clocklock (pthread_mutex_t* mutex, clockid_t clock, const struct timespec* until) noexcept
{
    static Next<int (pthread_mutex_t*, clockid_t, const struct timespec*)> next ("pthread_mutex_clocklock");
    note (cMutexClockLock);
    return next (mutex, clock, until);
}

int pthread_mutex_unlock (pthread_mutex_t* mutex) noexcept
{
    static Next<int (pthread_mutex_t*)> next ("pthread_mutex_unlock");
    // Unlocks are counted in their own total, so a check can compare locks against unlocks.
    note (cMutexUnlock);
    return next (mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
{
    static Next<int (pthread_rwlock_t*)> next ("pthread_rwlock_rdlock");
    note (cRwRead);
    return next (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
{
    static Next<int (pthread_rwlock_t*)> next ("pthread_rwlock_wrlock");
    note (cRwWrite);
    return next (lock);
}

int pthread_rwlock_tryrdlock (pthread_rwlock_t* lock) noexcept
{
    static Next<int (pthread_rwlock_t*)> next ("pthread_rwlock_tryrdlock");
    note (cRwTryRead);
    return next (lock);
}

int pthread_rwlock_trywrlock (pthread_rwlock_t* lock) noexcept
{
    static Next<int (pthread_rwlock_t*)> next ("pthread_rwlock_trywrlock");
    note (cRwTryWrite);
    return next (lock);
}

int pthread_rwlock_timedrdlock (pthread_rwlock_t* lock, const struct timespec* until) noexcept
{
    static Next<int (pthread_rwlock_t*, const struct timespec*)> next ("pthread_rwlock_timedrdlock");
    note (cRwTimedRead);
    return next (lock, until);
}

int pthread_rwlock_timedwrlock (pthread_rwlock_t* lock, const struct timespec* until) noexcept
{
    static Next<int (pthread_rwlock_t*, const struct timespec*)> next ("pthread_rwlock_timedwrlock");
    note (cRwTimedWrite);
    return next (lock, until);
}

int pthread_rwlock_clockrdlock (pthread_rwlock_t* lock, clockid_t clock, const struct timespec* until) noexcept
{
    static Next<int (pthread_rwlock_t*, clockid_t, const struct timespec*)> next ("pthread_rwlock_clockrdlock");
    note (cRwClockRead);
    return next (lock, clock, until);
}

int pthread_rwlock_clockwrlock (pthread_rwlock_t* lock, clockid_t clock, const struct timespec* until) noexcept
{
    static Next<int (pthread_rwlock_t*, clockid_t, const struct timespec*)> next ("pthread_rwlock_clockwrlock");
    note (cRwClockWrite);
    return next (lock, clock, until);
}

int pthread_rwlock_unlock (pthread_rwlock_t* lock) noexcept
{
    static Next<int (pthread_rwlock_t*)> next ("pthread_rwlock_unlock");
    note (cRwUnlock);
    return next (lock);
}

int pthread_spin_lock (pthread_spinlock_t* lock) noexcept
{
    static Next<int (pthread_spinlock_t*)> next ("pthread_spin_lock");
    note (cSpinLock);
    return next (lock);
}

int pthread_spin_trylock (pthread_spinlock_t* lock) noexcept
{
    static Next<int (pthread_spinlock_t*)> next ("pthread_spin_trylock");
    note (cSpinTryLock);
    return next (lock);
}

int pthread_spin_unlock (pthread_spinlock_t* lock) noexcept
{
    static Next<int (pthread_spinlock_t*)> next ("pthread_spin_unlock");
    note (cSpinUnlock);
    return next (lock);
}

// The condition waits are counted under the lock kind, since waiting may block the thread.
int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    static Next<int (pthread_cond_t*, pthread_mutex_t*)> next ("pthread_cond_wait");
    note (cCondWait);
    return next (condition, mutex);
}

int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until)
{
    static Next<int (pthread_cond_t*, pthread_mutex_t*, const struct timespec*)> next ("pthread_cond_timedwait");
    note (cCondTimedWait);
    return next (condition, mutex, until);
}

int pthread_cond_clockwait (pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock,
                            const struct timespec* until)
{
    static Next<int (pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*)> next (
        "pthread_cond_clockwait");
    note (cCondClockWait);
    return next (condition, mutex, clock, until);
}

int sem_wait (sem_t* semaphore)
{
    static Next<int (sem_t*)> next ("sem_wait");
    note (cSemWait);
    return next (semaphore);
}

int sem_trywait (sem_t* semaphore) noexcept
{
    static Next<int (sem_t*)> next ("sem_trywait");
    note (cSemTryWait);
    return next (semaphore);
}

int sem_timedwait (sem_t* semaphore, const struct timespec* until)
{
    static Next<int (sem_t*, const struct timespec*)> next ("sem_timedwait");
    note (cSemTimedWait);
    return next (semaphore, until);
}

int sem_clockwait (sem_t* semaphore, clockid_t clock, const struct timespec* until)
{
    static Next<int (sem_t*, clockid_t, const struct timespec*)> next ("sem_clockwait");
    note (cSemClockWait);
    return next (semaphore, clock, until);
}
} // extern "C"

//==============================================================================
void* operator new (std::size_t size)
{
    note (cNew);
    return newOrThrow (size, 0);
}

void* operator new[] (std::size_t size)
{
    note (cNewArray);
    return newOrThrow (size, 0);
}

// The nothrow forms are counted under the same Call as the throwing ones.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    note (cNew);
    return newOrNull (size, 0);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    note (cNewArray);
    return newOrNull (size, 0);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    note (cNewAligned);
    return newOrThrow (size, static_cast<std::size_t> (alignment));
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    note (cNewArrayAligned);
    return newOrThrow (size, static_cast<std::size_t> (alignment));
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    note (cNewAligned);
    return newOrNull (size, static_cast<std::size_t> (alignment));
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    note (cNewArrayAligned);
    return newOrNull (size, static_cast<std::size_t> (alignment));
}

// Every delete form, sized, aligned or nothrow, ignores its size and alignment and hands the
// pointer to __libc_free through release().
void operator delete (void* p) noexcept
{
    release (cDelete, p);
}
void operator delete[] (void* p) noexcept
{
    release (cDeleteArray, p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (cDelete, p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (cDeleteArray, p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (cDelete, p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (cDeleteArray, p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (cDelete, p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (cDeleteArray, p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (cDelete, p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (cDeleteArray, p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (cDelete, p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (cDeleteArray, p);
}
#endif
