#pragma once
// The hand-over of host parameter changes from any host thread to the audio thread, without a
// lock: one slot per host parameter holds the newest posted plain value with a ticket (a
// number from one shared counter, 0 meaning "nothing posted"), packed into one 64-bit atomic.
// The audio thread collects the posts it has not taken yet into its ParameterChangeQueue,
// oldest first; when the queue has applied one, the slot is cleared, unless a newer post
// has replaced it meanwhile, which the next collection then takes.
//
// Because a slot stays posted until its change is in the parameter, and each slot also keeps
// the last value the parameter showed (published by whoever changes it), value() answers what
// the host set at once, whichever thread asks and whether or not audio runs.
//
// Threads: post, pending, value and anyPending from any thread; publish from the thread that
// changed the parameter; collect, settle and takeAll from one consumer at a time (the audio
// thread, or a thread that knows the audio thread is not running). bind before any of them.
// Nothing here waits, locks or allocates after construction.

#include "effect/framework/parameter.h"

#include <atomic>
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

    // Set-up: the parameter behind a slot; its current value becomes the slot's shown value.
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
    // Any thread: what the host sees of the slot, the pending value or else the shown one; 0
    // for a slot that does not exist.
    float value(int32_t slot) const;
    // The thread that changed the parameter: the value it shows now.
    void publish(int32_t slot, float value);

    // Consumer: inserts every post not taken yet into the queue (samplesLeft 0), oldest first,
    // and returns how many.
    int32_t collect(ParameterChangeQueue* queue);
    // Consumer: the change with this ticket is done (applied or dropped).
    void settle(int32_t slot, uint32_t ticket);

private:
    struct Slot
    {
        std::atomic<uint64_t> posted{0};
        std::atomic<float> shown{0.0f};
        CParameter* parameter = nullptr;
        uint32_t taken = 0; // consumer only
    };

    struct Post
    {
        int32_t slot;
        uint32_t ticket;
    };

    bool validSlot(int32_t slot) const { return slot >= 0 && slot < count_; }

    int32_t count_ = 0;
    bool valid_ = true;
    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<Post[]> order_; // consumer only: the posts of one collection
    std::atomic<uint32_t> nextTicket_{1};
};

} // namespace Tovrik
