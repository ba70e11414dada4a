#include "effect/dsp/process_context.h"

namespace DSP
{

namespace
{

int32_t WrapPairs(AudioStereoBus* buses, int32_t pairs, float** channels, int32_t frames)
{
    if (channels == nullptr || pairs <= 0)
        return 0;
    if (pairs > ProcessContext::kMaxPairs)
        pairs = ProcessContext::kMaxPairs;
    for (int32_t p = 0; p < pairs; ++p)
        buses[p].borrow(channels + 2 * p, frames);
    return pairs;
}

void AdvanceBuses(AudioStereoBus* buses, int32_t count, int32_t k)
{
    for (int32_t p = 0; p < count; ++p)
        buses[p].advance(k);
}

} // namespace

ProcessContext::ProcessContext(int32_t inputPairs, float** inputChannels, float** outputChannels,
                               int32_t outputPairs, int32_t frames)
    : inputCount(WrapPairs(inputs, inputPairs, inputChannels, frames)),
      outputCount(WrapPairs(outputs, outputPairs, outputChannels, frames)), frameCount(frames)
{
}

void ProcessContext::advanceInputs(int32_t k)
{
    AdvanceBuses(inputs, inputCount, k);
}

void ProcessContext::advanceOutputs(int32_t k)
{
    AdvanceBuses(outputs, outputCount, k);
}

} // namespace DSP
