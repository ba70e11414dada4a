#include "tests/support/counting_allocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{

struct ThreadCounts
{
    int64_t allocations = 0;
    int64_t releases = 0;
    int64_t failAt = 0; // the allocation number that fails; 0 for none
    bool fired = false;
};

thread_local ThreadCounts counts;

// Counts the allocation and tells whether it must fail.
bool CountAllocation()
{
    ++counts.allocations;
    if (counts.failAt != 0 && counts.allocations == counts.failAt)
    {
        // A refused request is no allocation: it is never released.
        --counts.allocations;
        counts.failAt = 0;
        counts.fired = true;
        return true;
    }
    return false;
}

void* Allocate(std::size_t size, std::size_t alignment, bool throwing)
{
    if (CountAllocation())
    {
        if (throwing)
            throw std::bad_alloc();
        return nullptr;
    }
    if (size == 0)
        size = 1;
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t))
        block = std::malloc(size);
    else if (posix_memalign(&block, alignment, size) != 0)
        block = nullptr;
    if (block == nullptr && throwing)
        throw std::bad_alloc();
    if (block == nullptr)
        --counts.allocations;
    return block;
}

void Release(void* block)
{
    if (block == nullptr)
        return;
    ++counts.releases;
    std::free(block);
}

} // namespace

namespace testsupport
{

AllocationScope::AllocationScope()
    : allocationsAtStart_(counts.allocations), releasesAtStart_(counts.releases)
{
}
AllocationScope::~AllocationScope() = default;
int64_t AllocationScope::allocations() const
{
    return counts.allocations - allocationsAtStart_;
}
int64_t AllocationScope::releases() const
{
    return counts.releases - releasesAtStart_;
}

FailingAllocation::FailingAllocation(int64_t nth)
{
    counts.fired = false;
    counts.failAt = nth >= 1 ? counts.allocations + nth : 0;
}
FailingAllocation::~FailingAllocation()
{
    counts.failAt = 0;
}
bool FailingAllocation::fired() const
{
    return counts.fired;
}

int64_t ThreadAllocations()
{
    return counts.allocations;
}

} // namespace testsupport

// The replaced global forms. Every form goes through Allocate and Release, so the counts
// see new and delete of every kind alike.
void* operator new(std::size_t size)
{
    return Allocate(size, 0, true);
}
void* operator new[](std::size_t size)
{
    return Allocate(size, 0, true);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0, false);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0, false);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment), true);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment), true);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment), false);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment), false);
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
