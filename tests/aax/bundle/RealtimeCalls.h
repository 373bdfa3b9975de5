// Counts the allocator and lock calls a thread makes while it is inside a marked
// section, for the tests that hold the process callback to making none.
//
// RealtimeCalls.cpp defines counting versions of malloc and its kin, of every form of
// operator new and delete, and of the pthread lock and wait functions. The test program
// exports them (RealtimeCalls.symbols), so they stand in for the C and C++ libraries'
// everywhere in the process, inside a bundle loaded with dlopen too. They count a call
// only on a thread that is inside a Section, and pass every call on unchanged.
//
// The sanitizer builds leave the interposing functions out (AddressSanitizer and
// ThreadSanitizer replace the same functions themselves): there nothing is counted
// and interposing() is false.
#pragma once

#include <string>

namespace tarnello::test::realtime
{
struct Counts
{
    long allocations = 0; // malloc, calloc, realloc and the aligned forms, operator new
    long releases = 0;    // free and operator delete of a pointer other than null
    long locks = 0;       // mutex, reader-writer and spin locks (tried and timed too), condition and semaphore waits
    long unlocks = 0;

    long total() const noexcept { return allocations + releases + locks + unlocks; }
};

// Marks the calling thread as inside the section for the scope's life. Sections nest;
// other threads are not counted meanwhile.
class Section
{
public:
    Section() noexcept;
    ~Section() noexcept;
    Section (const Section&) = delete;
    Section& operator= (const Section&) = delete;
};

// Whether the counting functions stand in for the libraries' in this build.
bool interposing() noexcept;

// What was counted since the last reset, and how many sections were entered.
Counts counts() noexcept;
long sectionsEntered() noexcept;

// Each counted function with its count, then the call stacks of the first calls.
std::string describe();

// Starts counting afresh; call it while no thread is inside a section.
void reset() noexcept;
} // namespace tarnello::test::realtime
