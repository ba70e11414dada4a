#pragma once
// Counts what the calling thread allocates, and can make an allocation fail, through the
// global operator new and delete that counting_allocator.cpp replaces. A test executable
// gets them by linking the object library test_counting_allocator (tests/support).
//
//   testsupport::AllocationScope scope;          // counts this thread's allocations from here
//   engine.ProcessSubBlock(0, 128);
//   EXPECT_EQ(0, scope.allocations());
//
//   testsupport::FailingAllocation failing(12);  // the 12th allocation of this thread throws
//   EXPECT_FALSE(engine.BuildGraph());            // std::bad_alloc (nothrow forms: null)
//
// live() is the number of blocks this thread allocated and has not released since the
// scope began (a leak check without the sanitizers). Only the scope's own thread is
// counted, so the test framework and other threads do not disturb the figures. Scopes
// nest; each sees the allocations made while it exists.
//
// The replacements are the whole program's, libraries the test opens with dlopen (a plug-in
// loaded through a test host) included. heapAllocations() also counts what reaches the C
// library's allocator directly (malloc, calloc, realloc, the aligned forms: sample buffers are
// taken so), in builds without a sanitizer; the sanitizers keep those functions to themselves,
// so there it counts operator new alone (CountsCLibraryAllocations() tells which).

#include <cstdint>

namespace testsupport
{

class AllocationScope
{
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    int64_t allocations() const;
    int64_t releases() const;
    int64_t live() const { return allocations() - releases(); }
    // Every heap block this thread took from the C library since the scope began, whoever
    // asked (operator new among them); see above for the sanitizer builds.
    int64_t heapAllocations() const;

private:
    int64_t allocationsAtStart_;
    int64_t releasesAtStart_;
    int64_t heapAtStart_;
};

// While it exists, the nth allocation of this thread from now on fails (n >= 1); later ones
// succeed again.
class FailingAllocation
{
public:
    explicit FailingAllocation(int64_t nth);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    bool fired() const;
};

// Allocations of this thread since it started (all of them, counted or not).
int64_t ThreadAllocations();

// Whether heapAllocations() sees the C library's allocation functions in this build.
bool CountsCLibraryAllocations();

} // namespace testsupport
