#pragma once
// The resonance peak of one of the effect's filters: a peaking section (the Audio EQ Cookbook's,
// in bandwidth form) for a stereo pair, with coefficients and state in double precision like the
// cascades it sits in front of. At the lowest cutoffs its poles lie a few 1e-4 from z = 1, where
// a single-precision recursion amplifies its own rounding error into low tones some 60 dB below
// the signal; in double that error stays far below what a float sample can carry.
//
// A peak whose gain is 0 dB (its raw numerator equals its denominator) is a unit filter: it
// passes its input unchanged, bit for bit, and keeps the history a unit filter has (outputs equal
// to inputs), so that turning the resonance up continues from the signal without a step.
//
// Direct form I per channel: y = b0 x + b1 x1 + b2 x2 + 1e-23 - a2 y2 - a1 y1, summed in this
// order (the last output enters last, which keeps the recursion short); the offset keeps a
// silent filter out of subnormal numbers. Input and output are float, as the buses are.
//
// The owner writes sampleRate, q, gainDb and useBandwidth directly and then calls update(). One
// thread uses a peak at a time; nothing here allocates.

#include "effect/filter/biquad_filter.h"

#include <cstdint>

namespace DSP
{

class ResonancePeak
{
public:
    struct State
    {
        double x1 = 0.0;
        double x2 = 0.0;
        double y1 = 0.0;
        double y2 = 0.0;
    };

    // sampleRate := rate; frequency 500 Hz, q 5, gain 0 dB, bandwidth form; update(); state cleared.
    void init(float rate);
    // frequency := f clamped into 1 .. sampleRate / 2; update().
    void setFrequency(float f);
    // Recomputes the coefficients; a setting without finite ones keeps the previous ones.
    void update();
    void clearState();

    // n frames of the channel-pointer pairs (left first); source and destination may be the
    // same arrays.
    void processStereoBlock(int32_t n, float* const* source, float* const* destination);
    // first, then second, on each frame (the first one's output rounded to float, as a bus
    // holds it): the results of the two block runs one after the other.
    static void processStereoBlockSeries(ResonancePeak& first, ResonancePeak& second, int32_t n,
                                         float* const* source, float* const* destination);
    // Two peaks, each on its own channel-pointer pair in place.
    static void processStereoBlocksSideBySide(ResonancePeak& a, float* const* channelsA, ResonancePeak& b,
                                              float* const* channelsB, int32_t n);

    bool isUnity() const { return coefficients.unity; }
    const BiquadCoefficients& getCoefficients() const { return coefficients; }
    const State& getLeft() const { return left; }
    const State& getRight() const { return right; }

    float sampleRate = 44100.0f;
    float frequency = 0.0f;
    float q = 0.0f;
    float gainDb = 0.0f;
    bool useBandwidth = false;

private:
    // n frames through this peak alone (not a unit filter), either pair in place or apart.
    void run(int32_t n, const float* inLeft, const float* inRight, float* outLeft, float* outRight);
    // The history a unit filter has after passing these n frames.
    void pass(int32_t n, const float* inLeft, const float* inRight);
    // frame(i, a's lanes, b's lanes) for each of n frames, both states in registers.
    template <typename Frame> static void RunBoth(ResonancePeak& a, ResonancePeak& b, int32_t n, Frame frame);

    BiquadCoefficients coefficients = {1.0, 0.0, 0.0, 0.0, 0.0, true};
    State left;
    State right;
};

} // namespace DSP
