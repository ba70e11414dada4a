#pragma once
// Feed-forward peak compressor with a 2 ms look-ahead: a running-maximum detector looks at the
// undelayed input while the gain is applied to the input delayed by the look-ahead, so a peak
// is known before it reaches the output. Threshold, ratio and output gain glide per sample.
// Built with its defaults it is a 0 dBFS peak limiter (threshold 1.0, ratio 10000, attack
// 1 ms, release 100 ms); a release of 1 ms or less follows the gain reduction instead.
//
// The detector window is one frame longer than the look-ahead at every sample rate, so a peak
// stays in it from the moment it enters the delay until it leaves it. The window holds
// squared peaks and its running maximum is kept as one of those single-precision squares:
// when that entry leaves the window the window is searched again.
//
// Scratch and records are sized by setMaxBlockSize (4096 frames at construction); a longer
// block is processed in pieces, so process never allocates. The gain and level records hold
// the frames of the last piece.
//
// One owner, one thread: setters, setSampleRate and setMaxBlockSize between blocks only.

#include "effect/dsp/fx_module.h"
#include "effect/dsp/peak_follower.h"
#include "effect/dsp/stereo_delay.h"

#include <cstdint>

namespace DSP
{

class CFXCompressor : public FXModule
{
public:
    enum Parameter : int32_t
    {
        ThresholdParameter = 0,  // linear amplitude
        RatioParameter = 1,      // the exponent becomes 1 / ratio
        AttackParameter = 2,     // ms
        ReleaseParameter = 3,    // ms; 1 ms or less follows the gain reduction
        OutputGainParameter = 4, // linear
        SpareParameter = 6,      // stored only
        BypassParameter = 7      // on from 0.5
    };

    // Thresholds are never below this (-120 dB), so the makeup factor stays finite.
    static constexpr float kMinimumThreshold = 1e-6f;

    CFXCompressor();
    ~CFXCompressor() override;
    CFXCompressor(const CFXCompressor&) = delete;
    CFXCompressor& operator=(const CFXCompressor&) = delete;

    void setSampleRate(float hz) override;
    // Clears the look-ahead delay and the meter; envelope, window and glides keep their state.
    void reset() override;
    // Scratch and records for blocks of n frames; the window peak starts again from 0. When
    // the arrays cannot be had the old ones stay; n of 0 or less leaves none (blocks then run
    // in short pieces through a small scratch of the module's own, without records).
    virtual void setMaxBlockSize(int32_t n);

    // Values out of range are limited: a threshold to kMinimumThreshold, a ratio to 1 or more,
    // times to 0 or more. NaN values (and an infinite output gain) are ignored, as are unknown
    // indices.
    void setParameter(int32_t index, float value);
    // n frames in place.
    void process(float* left, float* right, int32_t n);

    int32_t lookAheadSamples();
    int32_t detectorWindowLength() const { return windowLength; }
    // The makeup factor from the glided threshold and exponent.
    void recomputeMakeup();
    void clearGainRecord();

    float getMeterGain() const { return meterGain; }
    // Per frame of the last piece: the gain (without makeup and output gain) and the detector level.
    const float* getGainRecord() const { return gainRecord; }
    const float* getLevelRecord() const { return levelRecord; }
    int32_t getBlockCapacity() const { return blockCapacity; }

    // Last gain of the gain computer (without makeup and output gain), for display.
    float meterGain = 1.0f;

private:
    static constexpr int32_t kOwnScratchFrames = 32;

    void recomputeCoefficients();
    // A window one frame longer than the look-ahead; kept when the length is unchanged.
    void fitWindow();
    void setWindowPeak(float peak);
    // One detector value per frame into scratch, from the undelayed input.
    void detect(const float* left, const float* right, float* scratch, int32_t n);
    void processPiece(float* left, float* right, int32_t n, float* scratch, bool programRelease);

    float threshold = 1.0f;
    float exponent = 0.0001f;
    float attackMs = 1.0f;
    float releaseMs = 100.0f;
    float outputGain = 1.0f;
    float spareSetting = 0.0f;
    bool bypass = false;
    float attackCoefficient = 0.0f;
    float releaseMultiplier = 0.0f;
    float envelope = 0.0f;
    float smoothedThreshold = 0.0f;
    float smoothedExponent = 0.0f;
    float smoothedOutputGain = 1.0f;
    float makeup = 0.8f;

    DELAY::CSimpleStereoDelay lookAhead;

    float* window = nullptr;
    int32_t windowLength = 0;
    int32_t windowPos = 0;
    float windowPeak = 0.0f;
    // The largest square in the window, exactly as stored there.
    float windowMaxSquare = 0.0f;

    float* scratch = nullptr;
    float* gainRecord = nullptr;
    float* levelRecord = nullptr;
    int32_t blockCapacity = 0;
    float ownScratch[kOwnScratchFrames] = {};

    PeakFollower releaseFollower;
};

} // namespace DSP
