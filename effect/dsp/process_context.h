#pragma once
// What a host adapter hands the plug-in for one sub-block: up to two input and two output
// channel pairs as buses that borrow the host's arrays, the frame count and the host's
// transport state. The adapter builds one over the host's arrays per host block, sets every
// transport field, and moves the buses on after each sub-block. The context never frees the
// host's arrays.
//
// Used on the host's processing thread only, by one call at a time; no lock.

#include "effect/dsp/audio_stereo_bus.h"

#include <cstdint>

namespace DSP
{

struct ProcessContext
{
    static constexpr int32_t kMaxPairs = 2;

    // Empty buses, zero counts, every transport field zero or false.
    ProcessContext() = default;
    // Pair p borrows channels 2p (left) and 2p + 1 (right) of the host's arrays for frames
    // frames. The pair counts are limited to 0..2; a null array wraps no pairs. The transport
    // fields stay zero: the adapter sets them.
    ProcessContext(int32_t inputPairs, float** inputChannels, float** outputChannels, int32_t outputPairs,
                   int32_t frames);
    ProcessContext(const ProcessContext&) = delete;
    ProcessContext& operator=(const ProcessContext&) = delete;

    // Moves the borrowed buses in use forward by k frames; owned and empty buses stay.
    void advanceInputs(int32_t k);
    void advanceOutputs(int32_t k);

    AudioStereoBus inputs[kMaxPairs];
    AudioStereoBus outputs[kMaxPairs];
    int32_t inputCount = 0;
    int32_t outputCount = 0;
    int32_t frameCount = 0;
    double samplePosition = 0.0;
    double ppqPosition = 0.0;
    double barStartPosition = 0.0;
    float tempo = 0.0f;
    int32_t samplesToNextBeat = 0;
    bool transportChanged = false;
    bool playing = false;
    bool cycleActive = false;
    bool recording = false;
    bool automationWriting = false;
    bool automationReading = false;
};

} // namespace DSP
