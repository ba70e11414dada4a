#pragma once
// The hand-over of host parameter changes from any host thread to the audio thread, without a
// lock, on os::PostedSlots: one slot per host parameter holds the newest posted plain value.
// The audio thread collects the posts it has not taken yet into its ParameterChangeQueue,
// oldest first; when the queue has applied one, the slot is cleared, unless a newer post has
// replaced it meanwhile, which the next collection then takes.
//
// A change passes here once, from the host's post to the queue that applies it. Because a slot
// stays posted until its change is in the parameter (the parameter is written before the slot
// is cleared), value() answers what the host set at once, whichever thread asks and whether or
// not audio runs: the posted value while there is one, else the parameter's own.
//
// Threads: post, pending, value and anyPending from any thread; collect and settle from one
// consumer at a time (the audio thread, or a thread that holds the product's claim while the
// audio thread does not run). bind before any of them. Nothing here waits, locks or allocates
// after construction.

#include "effect/framework/parameter.h"
#include "os/posted_slots.h"

#include <cstdint>
#include <memory>

namespace Tovrik
{

class ParameterChangeQueue;

class HostChangeInbox
{
public:
    // slotCount slots (none for 0 or fewer); valid() is false when the memory cannot be had,
    // and the inbox then has no slots.
    explicit HostChangeInbox(int32_t slotCount);
    ~HostChangeInbox();
    HostChangeInbox(const HostChangeInbox&) = delete;
    HostChangeInbox& operator=(const HostChangeInbox&) = delete;

    bool valid() const { return valid_; }
    int32_t size() const { return count_; }

    // Set-up: the parameter behind a slot.
    void bind(int32_t slot, CParameter* parameter);
    CParameter* parameterAt(int32_t slot) const;
    // The slot bound to that parameter, -1 when there is none.
    int32_t slotOf(const CParameter* parameter) const;

    // Any thread: the host set slot to this plain value; the newest post of a slot wins. False
    // for a slot that does not exist or has no parameter.
    bool post(int32_t slot, float value);
    // Any thread: the posted value that is not yet in the parameter, if there is one.
    bool pending(int32_t slot, float* value) const;
    bool anyPending() const;
    // Any thread: what the host sees of the slot, the pending value or else the parameter's
    // own; 0 for a slot that does not exist or has no parameter.
    float value(int32_t slot) const;

    // Consumer: inserts every post not taken yet into the queue (samplesLeft 0), oldest first,
    // and returns how many. The queue has room for one change per slot (it holds at most one
    // per parameter), so no post is left behind.
    int32_t collect(ParameterChangeQueue* queue);
    // Consumer: the change with this ticket is done (applied or dropped).
    void settle(int32_t slot, uint32_t ticket);

private:
    bool validSlot(int32_t slot) const { return slot >= 0 && slot < count_; }

    int32_t count_ = 0;
    bool valid_ = true;
    os::PostedSlots posts_;
    std::unique_ptr<CParameter*[]> parameters_;
    std::unique_ptr<os::SlotPost[]> collected_; // consumer only: the posts of one collection
};

} // namespace Tovrik
