#include "tests/support/counting_allocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define COUNTING_C_LIBRARY 0
#else
#define COUNTING_C_LIBRARY 1
#endif

// A replacement is the program's only when the libraries it loads see it too, whatever the
// build's default visibility.
#define COUNTING_EXPORT __attribute__((visibility("default")))

namespace
{

struct ThreadCounts
{
    int64_t allocations = 0;
    int64_t releases = 0;
    int64_t failAt = 0; // the allocation number that fails; 0 for none
    bool fired = false;
    int64_t heap = 0; // blocks taken from the C library (operator new's in sanitizer builds)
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
#if !COUNTING_C_LIBRARY
    ++counts.heap;
#endif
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
    : allocationsAtStart_(counts.allocations), releasesAtStart_(counts.releases), heapAtStart_(counts.heap)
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
int64_t AllocationScope::heapAllocations() const
{
    return counts.heap - heapAtStart_;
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

bool CountsCLibraryAllocations()
{
    return COUNTING_C_LIBRARY != 0;
}

} // namespace testsupport

// The replaced global forms. Every form goes through Allocate and Release, so the counts
// see new and delete of every kind alike.
COUNTING_EXPORT void* operator new(std::size_t size)
{
    return Allocate(size, 0, true);
}
COUNTING_EXPORT void* operator new[](std::size_t size)
{
    return Allocate(size, 0, true);
}
COUNTING_EXPORT void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0, false);
}
COUNTING_EXPORT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0, false);
}
COUNTING_EXPORT void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment), true);
}
COUNTING_EXPORT void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment), true);
}
COUNTING_EXPORT void* operator new(std::size_t size, std::align_val_t alignment,
                                   const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment), false);
}
COUNTING_EXPORT void* operator new[](std::size_t size, std::align_val_t alignment,
                                     const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment), false);
}
COUNTING_EXPORT void operator delete(void* block) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete[](void* block) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete(void* block, std::align_val_t) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
COUNTING_EXPORT void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}

#if COUNTING_C_LIBRARY

// The C library's allocator under its own names: every block still comes from it, so what is
// taken here may be freed anywhere and the other way round.
extern "C"
{
    void* __libc_malloc(std::size_t size) noexcept;
    void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
    void* __libc_realloc(void* block, std::size_t size) noexcept;
    void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
    void __libc_free(void* block) noexcept;

    COUNTING_EXPORT void* malloc(std::size_t size) noexcept
    {
        ++counts.heap;
        return __libc_malloc(size);
    }
    COUNTING_EXPORT void* calloc(std::size_t count, std::size_t size) noexcept
    {
        ++counts.heap;
        return __libc_calloc(count, size);
    }
    COUNTING_EXPORT void* realloc(void* block, std::size_t size) noexcept
    {
        ++counts.heap;
        return __libc_realloc(block, size);
    }
    COUNTING_EXPORT void free(void* block) noexcept
    {
        __libc_free(block);
    }
    COUNTING_EXPORT void* memalign(std::size_t alignment, std::size_t size) noexcept
    {
        ++counts.heap;
        return __libc_memalign(alignment, size);
    }
    COUNTING_EXPORT void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        ++counts.heap;
        return __libc_memalign(alignment, size);
    }
    COUNTING_EXPORT int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
    {
        ++counts.heap;
        if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* block = __libc_memalign(alignment, size);
        if (block == nullptr)
            return ENOMEM;
        *out = block;
        return 0;
    }
}

#endif
