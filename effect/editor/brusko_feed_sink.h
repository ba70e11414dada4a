#pragma once
// Where the audio feed's records go at the editor's idle: the level meters, the spectrum
// analyser, the envelope and limiter windows. The editor's views take them through this
// interface, one call per processed block in block order, so that they follow the sound exactly
// as if the audio thread had fed them itself.
//
// Threads: GUI thread only (the editor's idle pass calls it).

#include <cstdint>

// One processed block as the audio thread saw it.
struct BruskoBlockRecord
{
    // Peak levels of the block, linear: input before the filters, output after them.
    float inputLeft = 0.0f;
    float inputRight = 0.0f;
    float outputLeft = 0.0f;
    float outputRight = 0.0f;
    // The envelope followers of the low-pass and the high-pass.
    float lowEnvelope = 0.0f;
    float highEnvelope = 0.0f;
    float limiterGain = 1.0f;
    // Which open of the editor, and which clears of the displays, the block came after.
    uint32_t session = 0;
    uint32_t envelopeClears = 0;
    uint32_t levelClears = 0;
};

class BruskoFeedSink
{
public:
    virtual ~BruskoFeedSink() = default;

    virtual void takeBlock(const BruskoBlockRecord& record) = 0;
    // A whole window of the processed signal, summed to mono, oldest sample first.
    virtual void takeSpectrumWindow(const float* samples, int32_t count) = 0;
    // A reset of the effect: the envelope history, and the meters with the spectrum, start over.
    virtual void clearEnvelopeDisplay() = 0;
    virtual void clearLevelDisplay() = 0;
    // At every working idle pass: the ring modulator's carrier as the effect plays it now.
    virtual void linkRingModFrequency(float hz) = 0;
};
