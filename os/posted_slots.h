#pragma once
// Newest-wins hand-over of indexed values (parameters) from any thread to one consumer, the
// audio thread, without a lock: one 64-bit atomic per slot holds the newest posted value with
// a ticket from one shared counter (0 meaning "nothing posted"). The consumer collects the
// posts it has not taken yet in the order they were made, and settles each one when it is
// done; a slot posted again meanwhile stays posted, so its newer value is collected next time.
// A producer never waits, and a post made while the consumer collects is either in this
// collection or in the next, never lost.
//
// Threads: post and pending from any thread; collect and settle from the one consumer.
// Storage is made at construction; nothing allocates afterwards.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace os
{

struct SlotPost
{
    int32_t slot;
    uint32_t ticket;
    float value;
};

class PostedSlots
{
public:
    // slotCount slots; valid() is false (and there are none) when the memory cannot be had.
    explicit PostedSlots(int32_t slotCount)
    {
        if (slotCount <= 0)
            return;
        slots_.reset(new (std::nothrow) Slot[static_cast<size_t>(slotCount)]);
        if (slots_ == nullptr)
        {
            valid_ = false;
            return;
        }
        count_ = slotCount;
    }
    PostedSlots(const PostedSlots&) = delete;
    PostedSlots& operator=(const PostedSlots&) = delete;

    bool valid() const { return valid_; }
    int32_t size() const { return count_; }

    // Any thread: false for a slot that does not exist.
    bool post(int32_t slot, float value)
    {
        if (!validSlot(slot))
            return false;
        uint32_t ticket = nextTicket_.fetch_add(1, std::memory_order_relaxed);
        if (ticket == 0) // 0 means "nothing posted"
            ticket = nextTicket_.fetch_add(1, std::memory_order_relaxed);
        slots_[slot].posted.store(Pack(ticket, value), std::memory_order_release);
        return true;
    }

    // Any thread: the newest posted value not yet settled.
    bool pending(int32_t slot, float* value) const
    {
        if (!validSlot(slot))
            return false;
        const uint64_t posted = slots_[slot].posted.load(std::memory_order_acquire);
        if (TicketOf(posted) == 0)
            return false;
        if (value != nullptr)
            *value = ValueOf(posted);
        return true;
    }

    // Consumer: writes the posts not taken yet into out (room for size() entries), oldest
    // first, and returns how many. Each stays posted until settled.
    int32_t collect(SlotPost* out)
    {
        int32_t n = 0;
        for (int32_t i = 0; i < count_; ++i)
        {
            Slot& s = slots_[i];
            const uint64_t posted = s.posted.load(std::memory_order_acquire);
            const uint32_t ticket = TicketOf(posted);
            if (ticket == 0 || ticket == s.taken)
                continue;
            s.taken = ticket;
            // Insertion by ticket: few slots are posted between two collections.
            int32_t at = n++;
            while (at > 0 && Older(ticket, out[at - 1].ticket))
            {
                out[at] = out[at - 1];
                --at;
            }
            out[at] = SlotPost{i, ticket, ValueOf(posted)};
        }
        return n;
    }

    // Consumer: the post with this ticket is done; the slot is cleared unless posted anew.
    void settle(int32_t slot, uint32_t ticket)
    {
        if (!validSlot(slot))
            return;
        uint64_t expected = slots_[slot].posted.load(std::memory_order_relaxed);
        if (TicketOf(expected) == ticket)
            slots_[slot].posted.compare_exchange_strong(expected, 0, std::memory_order_acq_rel,
                                                        std::memory_order_relaxed);
    }

    // Consumer: collects and settles in one go, handing each post to take(slot, value).
    template <typename Take> int32_t drain(SlotPost* scratch, Take&& take)
    {
        const int32_t n = collect(scratch);
        for (int32_t i = 0; i < n; ++i)
        {
            take(scratch[i].slot, scratch[i].value);
            settle(scratch[i].slot, scratch[i].ticket);
        }
        return n;
    }

private:
    struct Slot
    {
        std::atomic<uint64_t> posted{0};
        uint32_t taken = 0; // consumer only
    };

    static uint64_t Pack(uint32_t ticket, float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return static_cast<uint64_t>(ticket) << 32 | bits;
    }
    static uint32_t TicketOf(uint64_t posted) { return static_cast<uint32_t>(posted >> 32); }
    static float ValueOf(uint64_t posted)
    {
        const uint32_t bits = static_cast<uint32_t>(posted);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Tickets wrap: a is older than b when it lies less than half the range before it.
    static bool Older(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }
    bool validSlot(int32_t slot) const { return slot >= 0 && slot < count_; }

    int32_t count_ = 0;
    bool valid_ = true;
    std::unique_ptr<Slot[]> slots_;
    std::atomic<uint32_t> nextTicket_{1};
};

} // namespace os
