#pragma once
// One second-order section for a stereo pair, with the Audio EQ Cookbook coefficients of
// a type, a frequency, a Q (or a bandwidth in octaves) and a gain. Single-precision
// direct form I; every output gets a tiny offset that keeps the recursion out of
// denormal numbers.
//
// The owner may write sampleRate, type, q, gainDb and useBandwidth directly and then call
// update(). One thread uses a filter at a time (the product's audio thread); nothing here
// allocates.

#include <cmath>
#include <cstdint>

namespace DSP
{

// A section's coefficients, divided by a0, in double precision.
struct BiquadCoefficients
{
    double b0, b1, b2, a1, a2;
    // The raw numerator equals the raw denominator: the section is a unit filter (a peak or a
    // shelf at 0 dB).
    bool unity;
};

// The Audio EQ Cookbook coefficients of a setting (the types of BiquadFilter): the frequency
// clamped into 5..20000 Hz and below 0.49 of the rate, the peaks' and shelves' raw coefficients
// rounded to single precision first when roundShelves is set. False, with *out untouched, when
// the setting gives no finite coefficients (a type outside the table, a rate of 0).
bool CookbookCoefficients(int32_t type, double frequency, double q, double gainDb, bool useBandwidth,
                          double sampleRate, bool roundShelves, BiquadCoefficients* out);

// A section's frequency setting: f clamped into 1 Hz .. half the sample rate.
float ClampToHalfRate(float f, float sampleRate);

class BiquadFilter
{
public:
    enum Type : int32_t
    {
        LowPassType = 0,
        HighPassType = 1,
        BandPassPeakQType = 2,
        BandPassType = 3,
        NotchType = 4,
        AllPassType = 5,
        PeakingType = 6,
        LowShelfType = 7,
        HighShelfType = 8
    };

    struct State
    {
        float x1 = 0.0f;
        float x2 = 0.0f;
        float y1 = 0.0f;
        float y2 = 0.0f;
    };

    BiquadFilter();
    virtual ~BiquadFilter() = default;

    void init(float rate);
    void set(int32_t filterType, float filterFrequency, float filterQ, bool bandwidthForm);
    void setFrequency(float f);
    void setResonance(float r);
    // Recomputes the coefficients. A setting that gives no finite coefficients (a type
    // outside the table, a sample rate of 0) keeps the previous ones.
    void update();
    void clearState();

    // n frames of the channel-pointer pairs (left first); source and destination may be the
    // same arrays.
    void processStereoBlock(int32_t n, float* const* source, float* const* destination);
    // first, then second, on each frame: the same results as two block runs one after the
    // other, with the two recursions interleaved so that they overlap in time.
    static void processStereoBlockSeries(BiquadFilter& first, BiquadFilter& second, int32_t n,
                                         float* const* source, float* const* destination);
    // Two filters, each on its own channel-pointer pair in place, in one loop.
    static void processStereoBlocksSideBySide(BiquadFilter& a, float* const* channelsA, BiquadFilter& b,
                                              float* const* channelsB, int32_t n);
    void processStereoFrame(float& left, float& right);
    float processSample(float x) { return run(left, x); }
    // Moves x into the left history without filtering it.
    void feedSample(float x);

    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    State left;
    State right;
    float sampleRate = 44100.0f;
    int32_t type = LowPassType;
    float frequency = 0.0f;
    float q = 0.0f;
    float gainDb = 0.0f;
    bool useBandwidth = false;

private:
    float run(State& s, float x) const
    {
        float y = b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2;
        // The offset is added in double and rounded back. From 2^-48 on (either sign), half a
        // float step is more than 1e-23, so the rounding gives back exactly y: the detour, which
        // would lengthen every sample's wait on the one before, is taken only below that.
        if (!(std::fabs(y) >= kOffsetInvisible))
            y = static_cast<float>(static_cast<double>(y) + 1e-23);
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }

    static constexpr float kOffsetInvisible = 0x1p-48f;
};

} // namespace DSP
