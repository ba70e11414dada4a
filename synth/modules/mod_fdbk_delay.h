#pragma once
// A feedback delay: four signals pass through unchanged (output n reads the very buffer of
// input n), but every activity change arriving on an input is handed on one engine block
// later, at the same sample index. That breaks the loops from modules that run late in a
// sub-block back to modules that run early.
//
// The container is visited twice per sub-block, first and last. The opening visit replays
// what was captured, going on where the previous replay stopped when the next pass over the
// block buffers comes in several sub-blocks; the closing visit of the sub-block that ends
// the block buffers captures what arrived during the block. The roles are fixed, so a delay
// woken between the two visits neither replays early nor captures late. The pending events
// never go through the ordinary delivery loop.

#include "synth/modules/mod_container.h"

#include <memory>

namespace OSVEL
{

class CModFdbkDelay : public CModInContainer
{
public:
    static constexpr int32_t kChannels = 4;
    static constexpr int32_t kInput1 = 0, kOutput1 = 4;

    void Init() override;
    void Reset() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    // Its events reach the ports only through Capture and Replay.
    void RunStep(int32_t, int32_t) override {}

    // Points output n at the buffer of input n (after the inputs are connected, before the
    // outputs are): the output keeps the buffer it owns, unused, for its lifetime.
    void PassInputBuffers();
    // The opening visit of a sub-block.
    void Replay(int32_t start, int32_t count);
    // The closing visit of a sub-block.
    void Capture(int32_t start, int32_t count);

    float* inputs[kChannels] = {};
    float* outputs[kChannels] = {};
    int32_t delayedCount = 0;
    std::unique_ptr<PortEvent[]> delayedEvents;
    int32_t delayedHead = 0;

private:
    // Idle once nothing waits to be replayed or captured.
    void LeaveWhenDone();
};

// The two passes of the feedback-delay container in a sub-block.
void FeedbackDelayOpening(CProcessHandler<CModFdbkDelay>* delays, int32_t start, int32_t count);
void FeedbackDelayClosing(CProcessHandler<CModFdbkDelay>* delays, int32_t start, int32_t count);

} // namespace OSVEL
