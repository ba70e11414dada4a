#include "effect/hosts/common/host_change_inbox.h"

#include "effect/hosts/common/parameter_change_queue.h"

#include <cstring>
#include <new>

namespace Tovrik
{

namespace
{

uint64_t Pack(uint32_t ticket, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint64_t>(ticket) << 32 | bits;
}

uint32_t TicketOf(uint64_t posted)
{
    return static_cast<uint32_t>(posted >> 32);
}

float ValueOf(uint64_t posted)
{
    const uint32_t bits = static_cast<uint32_t>(posted);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Tickets come from a wrapping counter: a is older than b when it lies less than half the
// counter's range before it.
bool Older(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b) < 0;
}

} // namespace

HostChangeInbox::HostChangeInbox(int32_t slotCount)
{
    if (slotCount <= 0)
        return;
    slots_.reset(new (std::nothrow) Slot[static_cast<size_t>(slotCount)]);
    order_.reset(new (std::nothrow) Post[static_cast<size_t>(slotCount)]);
    if (slots_ == nullptr || order_ == nullptr)
    {
        slots_.reset();
        order_.reset();
        valid_ = false;
        return;
    }
    count_ = slotCount;
}

HostChangeInbox::~HostChangeInbox() = default;

void HostChangeInbox::bind(int32_t slot, CParameter* parameter)
{
    if (!validSlot(slot))
        return;
    Slot& s = slots_[slot];
    s.parameter = parameter;
    s.shown.store(parameter != nullptr ? parameter->value.load() : 0.0f, std::memory_order_relaxed);
    s.posted.store(0, std::memory_order_relaxed);
    s.taken = 0;
}

CParameter* HostChangeInbox::parameterAt(int32_t slot) const
{
    return validSlot(slot) ? slots_[slot].parameter : nullptr;
}

int32_t HostChangeInbox::slotOf(const CParameter* parameter) const
{
    if (parameter == nullptr)
        return -1;
    for (int32_t i = 0; i < count_; ++i)
        if (slots_[i].parameter == parameter)
            return i;
    return -1;
}

bool HostChangeInbox::post(int32_t slot, float value)
{
    if (!validSlot(slot) || slots_[slot].parameter == nullptr)
        return false;
    uint32_t ticket = nextTicket_.fetch_add(1, std::memory_order_relaxed);
    if (ticket == 0)
        ticket = nextTicket_.fetch_add(1, std::memory_order_relaxed);
    slots_[slot].posted.store(Pack(ticket, value), std::memory_order_release);
    return true;
}

bool HostChangeInbox::pending(int32_t slot, float* value) const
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

bool HostChangeInbox::anyPending() const
{
    for (int32_t i = 0; i < count_; ++i)
        if (TicketOf(slots_[i].posted.load(std::memory_order_acquire)) != 0)
            return true;
    return false;
}

float HostChangeInbox::value(int32_t slot) const
{
    float posted;
    if (pending(slot, &posted))
        return posted;
    return validSlot(slot) ? slots_[slot].shown.load(std::memory_order_acquire) : 0.0f;
}

void HostChangeInbox::publish(int32_t slot, float value)
{
    if (validSlot(slot))
        slots_[slot].shown.store(value, std::memory_order_release);
}

int32_t HostChangeInbox::collect(ParameterChangeQueue* queue)
{
    if (queue == nullptr)
        return 0;
    // Gather the new posts, then order them by ticket (at most one per slot: a short
    // insertion sort on the preallocated slot list).
    int32_t found = 0;
    for (int32_t i = 0; i < count_; ++i)
    {
        const uint32_t ticket = TicketOf(slots_[i].posted.load(std::memory_order_acquire));
        if (ticket == 0 || ticket == slots_[i].taken)
            continue;
        int32_t at = found++;
        for (; at > 0 && Older(ticket, order_[at - 1].ticket); --at)
            order_[at] = order_[at - 1];
        order_[at] = Post{i, ticket};
    }
    int32_t inserted = 0;
    for (int32_t k = 0; k < found; ++k)
    {
        const int32_t slot = order_[k].slot;
        Slot& s = slots_[slot];
        // Read again: a newer post may have come since the scan; it is newer still.
        const uint64_t posted = s.posted.load(std::memory_order_acquire);
        const uint32_t ticket = TicketOf(posted);
        if (ticket == 0 || ticket == s.taken)
            continue;
        ParameterChange change;
        change.value = ValueOf(posted);
        change.parameter = s.parameter;
        change.origin = this;
        change.slot = slot;
        change.ticket = ticket;
        if (!queue->insertEntry(change))
            continue; // stays posted and untaken: the next collection tries again
        s.taken = ticket;
        ++inserted;
    }
    return inserted;
}

void HostChangeInbox::settle(int32_t slot, uint32_t ticket)
{
    if (!validSlot(slot) || ticket == 0)
        return;
    uint64_t expected = slots_[slot].posted.load(std::memory_order_relaxed);
    if (TicketOf(expected) != ticket)
        return; // a newer post is waiting
    if (slots_[slot].posted.compare_exchange_strong(expected, 0, std::memory_order_acq_rel,
                                                    std::memory_order_relaxed))
        slots_[slot].taken = 0;
}

} // namespace Tovrik
