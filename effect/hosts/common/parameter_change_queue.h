#pragma once
// The host's parameter changes on their way into the product: each adapter puts a host change
// here instead of writing it into the parameter, and before every sub-block the changes that
// are due are applied (value stored, clamped, broadcast), so one sub-block always sees one
// consistent set of values and the product's handler runs in the audio thread.
//
// Threads: one thread at a time, the audio thread while the host processes. Changes from other
// host threads come through a HostChangeInbox, which hands them over without a lock.
// Lifetime: the queue belongs to its adapter; the parameters it points at outlive it. Its
// storage is reserved when the adapter is set up (one entry per parameter is enough, since at
// most one change per parameter is pending), so the audio thread allocates only if a caller
// inserts more than that.

#include "effect/dsp/process_context.h"
#include "effect/framework/parameter.h"

#include <cstdint>
#include <vector>

namespace Tovrik
{

class HostChangeInbox;

// One host change. An applied entry keeps its place, with a null parameter, until the applied
// entries are removed.
struct ParameterChange
{
    int32_t samplesLeft = 0; // frames of the host block to pass before the change takes effect
    float value = 0.0f;      // plain value
    CParameter* parameter = nullptr;
    // Where a change handed over by an inbox came from; it is told when the change is done.
    HostChangeInbox* origin = nullptr;
    int32_t slot = -1;
    uint32_t ticket = 0;
};

class ParameterChangeQueue
{
public:
    ParameterChangeQueue() = default;
    ~ParameterChangeQueue();
    ParameterChangeQueue(const ParameterChangeQueue&) = delete;
    ParameterChangeQueue& operator=(const ParameterChangeQueue&) = delete;

    // Room for capacity entries without allocating; false when the memory cannot be had.
    bool reserve(int32_t capacity);

    // Replaces the value and samplesLeft of the pending entry of that parameter (searched from the
    // last entry), or appends one. A null parameter queues nothing; false then, or when the entry
    // cannot be stored.
    bool insert(int32_t samplesLeft, float value, CParameter* parameter);

    // Counts frames down on every entry (last to first) and applies each pending entry whose
    // samplesLeft reaches 0 or less: the value, clamped to the parameter's range, is stored and
    // broadcast without a sender. Called before every sub-block with its length.
    void apply(int32_t frames);

    // Moves every entry onto the tempo grid of this host block: while the host plays, to the next
    // eighth-note boundary when it falls inside the block (context.frameCount frames), else to the
    // start of the block.
    void retime(const DSP::ProcessContext& context, double sampleRate);

    // Drops the applied entries and keeps the pending ones, in their order, for the next block;
    // called at the end of every host block.
    void removeApplied();

    // Drops every entry, pending ones included; the storage stays.
    void clear();

    bool empty() const { return entries_.empty(); }
    int32_t size() const { return static_cast<int32_t>(entries_.size()); }
    int32_t pendingCount() const;
    // Entry i in insertion order; i must lie in 0..size() - 1.
    const ParameterChange& at(int32_t i) const { return entries_[static_cast<size_t>(i)]; }

private:
    friend class HostChangeInbox;
    bool insertEntry(const ParameterChange& change);
    void settle(ParameterChange& entry);

    std::vector<ParameterChange> entries_;
};

} // namespace Tovrik
