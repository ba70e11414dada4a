/*
 * Replaces the global allocation functions with versions that count, and can refuse, what the
 * calling thread asks for. Every operator new goes through Allocate, which first asks Admit; that
 * one lets everything pass unless an AllocationWatch has armed the thread's t_watch. The throwing
 * forms turn a null answer into std::bad_alloc in AllocateOrThrow, the nothrow forms hand the null
 * on. All memory comes from malloc or posix_memalign, so each operator delete is a plain free.
 */
#include "tests/synth/plugin/counting_allocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{

struct Watch
{
    bool armed = false;
    int64_t count = 0;
    int64_t failAt = 0;
    bool failed = false;
};

// One record per thread: what other threads allocate neither counts nor fails while this one
// watches.
thread_local Watch t_watch;

// False when this allocation is the one to fail.
bool Admit()
{
    Watch& w = t_watch;
    if (!w.armed)
        return true;
    ++w.count;
    // Only the exact number fails: with failAt 2 the first allocation succeeds, the second fails
    // and the third succeeds again.
    if (w.failAt != 0 && w.count == w.failAt)
    {
        w.failed = true;
        return false;
    }
    return true;
}

void* Allocate(std::size_t size, std::size_t alignment)
{
    if (!Admit())
        return nullptr;
    // operator new must not answer null for size 0, but malloc(0) may, and that would pass for a
    // failure.
    if (size == 0)
        size = 1;
    // The plain forms pass alignment 0 and end here. What remains is a larger power of two, such
    // as 64, as posix_memalign requires.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    void* p = nullptr;
    return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* p = Allocate(size, alignment);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace synthtest
{

AllocationWatch::AllocationWatch(int64_t failAt)
{
    // The watch object has no state of its own, so a second one on the same thread would restart
    // this count.
    t_watch = Watch{true, 0, failAt, false};
}

AllocationWatch::~AllocationWatch()
{
    t_watch.armed = false;
}

int64_t AllocationWatch::count() const
{
    return t_watch.count;
}

bool AllocationWatch::failed() const
{
    return t_watch.failed;
}

} // namespace synthtest

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size, 0);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
