#pragma once
// Counts the allocations of the calling thread through the global operator new while a watch
// is alive, and can make the n-th of them fail, as a full memory would. The executable that
// links counting_allocator.cpp has every form of operator new and delete replaced.

#include <cstdint>

namespace synthtest
{

class AllocationWatch
{
public:
    // failAt: the number (1, 2, ...) of the allocation that throws or answers null; 0: none.
    explicit AllocationWatch(int64_t failAt = 0);
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // Allocations asked for so far (the failed one included).
    int64_t count() const;
    bool failed() const;
};

} // namespace synthtest
