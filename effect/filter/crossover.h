#pragma once
// A two-band crossover whose bands add up to an all-pass of the input, so that they can be
// processed apart and summed again without a dip at the crossover frequency. The low band
// is one Butterworth low-pass of order N run twice in series (order 2N, -6.02 dB at the
// crossover frequency); the high band is the all-pass of order N with the same poles
// minus the low band.
//
// Settings design at once; the filter state survives designs and is cleared only by
// reset. The gliding split moves the running coefficients towards each new design.
// splitSample allocates nothing; design and the responses run outside the audio path.
// One thread uses a crossover at a time.

#include "effect/filter/complex.h"
#include "effect/filter/section_cascade.h"

#include <cstdint>

namespace DSP
{

class Crossover
{
public:
    static constexpr int32_t kMaxOrder = 8;
    static constexpr double kMaxFrequency = 20000.0;

    Crossover();

    void design();
    // Order 1..kMaxOrder; a refused order keeps the old one, and both design again anyway.
    void setOrder(int32_t n);
    // dB per octave: order = s / 12, truncated.
    void setSlope(int32_t s);
    // Above 0 and up to kMaxFrequency; a refused frequency keeps the old one and designs again.
    void setFrequency(double f);
    // Acts only on a positive rate that differs from the stored one.
    void setSampleRate(double fs);

    double getSampleRate() const { return sampleRate; }
    double getFrequency() const { return frequency; }
    int32_t getOrder() const { return order; }
    int32_t getSlope() const { return 12 * order; }

    // Zero state and jump flags set; coefficients stay.
    void reset();

    // Double precision, gliding coefficients.
    void splitSample(double x, double& low, double& high);
    // Single precision on the target coefficients: each stage's result is rounded to float
    // before the next one reads it, and high is formed in float.
    void splitSample(float x, float& low, float& high);

    // Responses at n frequencies in Hz.
    void lowResponse(const double* frequencies, Complex* out, int32_t n) const;
    void highResponse(const double* frequencies, Complex* out, int32_t n) const;
    // dB values: added with accumulate, else set; each low-pass addition is limited to at least
    // -200 dB, the high band has no floor. Linear values: multiplied with accumulate, else set.
    void lowMagnitude(const double* frequencies, double* out, int32_t n, bool inDb, bool accumulate) const;
    void highMagnitude(const double* frequencies, double* out, int32_t n, bool inDb, bool accumulate) const;

    const SectionCascade& lowPass1() const { return L1; }
    const SectionCascade& lowPass2() const { return L2; }
    const SectionCascade& allPass() const { return AP; }

private:
    SectionCascade L1;
    SectionCascade L2;
    SectionCascade AP;
    double sampleRate;
    double frequency;
    int32_t order;
    int32_t maxOrder;
};

} // namespace DSP
