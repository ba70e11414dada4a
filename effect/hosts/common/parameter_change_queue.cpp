#include "effect/hosts/common/parameter_change_queue.h"

#include "effect/hosts/common/host_change_inbox.h"
#include "effect/hosts/common/tempo_functions.h"

#include <limits>
#include <new>
#include <stdexcept>

namespace Tovrik
{

namespace
{

int32_t SubtractSaturated(int32_t a, int32_t b)
{
    const int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    if (d < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (d > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(d);
}

} // namespace

ParameterChangeQueue::~ParameterChangeQueue()
{
    clear();
}

bool ParameterChangeQueue::reserve(int32_t capacity)
{
    if (capacity <= 0)
        return true;
    try
    {
        entries_.reserve(static_cast<size_t>(capacity));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    catch (const std::length_error&)
    {
        return false;
    }
}

bool ParameterChangeQueue::insert(int32_t samplesLeft, float value, CParameter* parameter)
{
    ParameterChange change;
    change.samplesLeft = samplesLeft;
    change.value = value;
    change.parameter = parameter;
    return insertEntry(change);
}

bool ParameterChangeQueue::insertEntry(const ParameterChange& change)
{
    if (change.parameter == nullptr)
        return false;
    for (size_t i = entries_.size(); i-- > 0;)
    {
        ParameterChange& entry = entries_[i];
        if (entry.parameter != change.parameter)
            continue;
        // The change it replaces will never be applied: its inbox stops showing it.
        if (entry.origin != change.origin || entry.slot != change.slot || entry.ticket != change.ticket)
            settle(entry);
        entry = change;
        return true;
    }
    try
    {
        entries_.push_back(change);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void ParameterChangeQueue::apply(int32_t frames)
{
    for (size_t i = entries_.size(); i-- > 0;)
    {
        ParameterChange& entry = entries_[i];
        entry.samplesLeft = SubtractSaturated(entry.samplesLeft, frames);
        if (entry.samplesLeft > 0 || entry.parameter == nullptr)
            continue;
        CParameter* parameter = entry.parameter;
        entry.parameter = nullptr;
        SetValue(parameter, entry.value, nullptr);
        // Only now, so that a reader of the inbox sees the posted value until the parameter has it.
        settle(entry);
    }
}

void ParameterChangeQueue::retime(const DSP::ProcessContext& context, double sampleRate)
{
    if (entries_.empty())
        return;
    int32_t r = SamplesToNextSyncStep(context.tempo, sampleRate, context.samplePosition);
    if (r > context.frameCount || !context.playing || r < 0)
        r = 0;
    for (ParameterChange& entry : entries_)
        entry.samplesLeft = r;
}

void ParameterChangeQueue::removeApplied()
{
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].parameter != nullptr)
            entries_[kept++] = entries_[i];
    entries_.resize(kept);
}

void ParameterChangeQueue::clear()
{
    for (ParameterChange& entry : entries_)
        if (entry.parameter != nullptr)
            settle(entry);
    entries_.clear();
}

int32_t ParameterChangeQueue::pendingCount() const
{
    int32_t n = 0;
    for (const ParameterChange& entry : entries_)
        if (entry.parameter != nullptr)
            ++n;
    return n;
}

void ParameterChangeQueue::settle(ParameterChange& entry)
{
    if (entry.origin != nullptr)
        entry.origin->settle(entry.slot, entry.ticket);
    entry.origin = nullptr;
}

} // namespace Tovrik
