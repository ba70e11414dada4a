#include "effect/hosts/common/host_change_inbox.h"

#include "effect/hosts/common/parameter_change_queue.h"

#include <new>

namespace Tovrik
{

HostChangeInbox::HostChangeInbox(int32_t slotCount) : posts_(slotCount)
{
    if (slotCount <= 0)
        return;
    parameters_.reset(new (std::nothrow) CParameter* [static_cast<size_t>(slotCount)] {});
    collected_.reset(new (std::nothrow) os::SlotPost[static_cast<size_t>(slotCount)]);
    if (!posts_.valid() || parameters_ == nullptr || collected_ == nullptr)
    {
        parameters_.reset();
        collected_.reset();
        valid_ = false;
        return;
    }
    count_ = slotCount;
}

HostChangeInbox::~HostChangeInbox() = default;

void HostChangeInbox::bind(int32_t slot, CParameter* parameter)
{
    if (validSlot(slot))
        parameters_[slot] = parameter;
}

CParameter* HostChangeInbox::parameterAt(int32_t slot) const
{
    return validSlot(slot) ? parameters_[slot] : nullptr;
}

int32_t HostChangeInbox::slotOf(const CParameter* parameter) const
{
    if (parameter == nullptr)
        return -1;
    for (int32_t i = 0; i < count_; ++i)
        if (parameters_[i] == parameter)
            return i;
    return -1;
}

bool HostChangeInbox::post(int32_t slot, float value)
{
    return parameterAt(slot) != nullptr && posts_.post(slot, value);
}

bool HostChangeInbox::pending(int32_t slot, float* value) const
{
    return validSlot(slot) && posts_.pending(slot, value);
}

bool HostChangeInbox::anyPending() const
{
    for (int32_t i = 0; i < count_; ++i)
        if (posts_.pending(i, nullptr))
            return true;
    return false;
}

float HostChangeInbox::value(int32_t slot) const
{
    float posted;
    if (pending(slot, &posted))
        return posted;
    // Cleared only after the queue wrote the parameter: it holds the value by now.
    const CParameter* parameter = parameterAt(slot);
    return parameter != nullptr ? parameter->value.load() : 0.0f;
}

int32_t HostChangeInbox::collect(ParameterChangeQueue* queue)
{
    if (queue == nullptr || count_ == 0)
        return 0;
    const int32_t found = posts_.collect(collected_.get());
    int32_t inserted = 0;
    for (int32_t k = 0; k < found; ++k)
    {
        const os::SlotPost& post = collected_[k];
        ParameterChange change;
        change.value = post.value;
        change.parameter = parameters_[post.slot];
        change.origin = this;
        change.slot = post.slot;
        change.ticket = post.ticket;
        if (queue->insertEntry(change))
            ++inserted;
    }
    return inserted;
}

void HostChangeInbox::settle(int32_t slot, uint32_t ticket)
{
    if (ticket != 0)
        posts_.settle(slot, ticket);
}

} // namespace Tovrik
