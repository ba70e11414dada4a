#pragma once
// A fixed-capacity ring between exactly one producer thread and one consumer thread, without
// a lock and without allocating after construction: the hand-over of per-block records from
// the audio thread to an editor's idle, and of events from an editor to the audio thread.
// A push that finds the ring full is refused (the caller drops the record); nothing waits.
//
// Threads: push from the producer only, pop, peek and drop from the consumer only; size and
// empty from either (a snapshot). T must be trivially copyable.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace os
{

template <typename T, size_t Capacity> class SpscQueue
{
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity is a power of two");
    static_assert(std::is_trivially_copyable<T>::value, "records are copied as they are");

public:
    static constexpr size_t capacity() { return Capacity; }

    // Producer: false when the ring is full.
    bool push(const T& item)
    {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= Capacity)
            return false;
        items_[head & (Capacity - 1)] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer: the oldest record, false when there is none.
    bool pop(T* item)
    {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire))
            return false;
        *item = items_[tail & (Capacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer: drops every record pushed so far.
    void drop() { tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release); }

    size_t size() const
    {
        // The tail first: it never passes the head read after it.
        const size_t tail = tail_.load(std::memory_order_acquire);
        return head_.load(std::memory_order_acquire) - tail;
    }
    bool empty() const { return size() == 0; }

private:
    T items_[Capacity] = {};
    // Apart, so that producer and consumer do not share a cache line.
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

} // namespace os
