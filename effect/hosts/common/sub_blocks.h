#pragma once
// How both adapters cut a host block into sub-blocks of about 2 ms: before each sub-block the
// queued changes that are due are applied, then the product processes it, then the context's
// buses and transport move on by its length.
//
// Every length is at least one frame, so no sample rate (below 500 Hz, zero, negative or not a
// number) can make the cut loop without progress.

#include "effect/dsp/process_context.h"
#include "effect/hosts/common/parameter_change_queue.h"

#include <algorithm>
#include <cstdint>

namespace Tovrik
{

// The sample rate times 0.002, multiplied in single precision and truncated (the VST 2.4 form):
// 88 at 44100 Hz, 96 at 48000 Hz. At least 1, at most INT32_MAX.
int32_t SubBlockLength(float sampleRate);
// The sample rate truncated to a whole number, divided by 500 (the VST 3 form): the same
// lengths at the usual rates. At least 1, at most INT32_MAX / 500.
int32_t SubBlockLengthOfWholeRate(double sampleRate);
// The length used for a block of frames: the whole block when it is shorter than two
// sub-blocks of length, else length (at least 1).
int32_t SubBlockSpan(int32_t frames, int32_t length);

// Cuts a block of frames: for each sub-block, frameCount := n, queue->apply(n) (when there is a
// queue), process(context, offset, n) with the sub-block's offset in the block, then the buses
// advance by n, samplesToNextBeat decreases and samplePosition increases by n.
template <typename ProcessSubBlock>
void ProcessInSubBlocks(DSP::ProcessContext* context, int32_t frames, int32_t length,
                        ParameterChangeQueue* queue, ProcessSubBlock&& process)
{
    const int32_t span = SubBlockSpan(frames, length);
    for (int32_t done = 0; done < frames;)
    {
        const int32_t n = std::min(span, frames - done);
        context->frameCount = n;
        if (queue != nullptr)
            queue->apply(n);
        process(context, done, n);
        context->advanceInputs(n);
        context->advanceOutputs(n);
        context->samplesToNextBeat = static_cast<int32_t>(
            std::max<int64_t>(static_cast<int64_t>(context->samplesToNextBeat) - n, INT32_MIN));
        context->samplePosition += n;
        done += n;
    }
}

} // namespace Tovrik
