#pragma once
// A value that several threads may read and write without a lock: every access is one relaxed
// atomic load or store, so there is no torn value and no data race, but no ordering either.
// It reads and assigns like the plain value it stands for.

#include <atomic>

namespace Tovrik
{

template <typename T> class RelaxedAtomic
{
public:
    constexpr RelaxedAtomic(T v = T()) noexcept : value_(v) {}
    RelaxedAtomic(const RelaxedAtomic&) = delete;

    operator T() const noexcept { return value_.load(std::memory_order_relaxed); }
    RelaxedAtomic& operator=(T v) noexcept
    {
        value_.store(v, std::memory_order_relaxed);
        return *this;
    }
    RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept { return *this = static_cast<T>(other); }
    T load() const noexcept { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<T> value_;
};

} // namespace Tovrik
