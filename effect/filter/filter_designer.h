#pragma once
// Turns a filter description (sample rate, type, order, frequency, band edges, gain,
// prototype family) into a cascade of second-order sections: analog prototype roots,
// frequency transform at pre-warped frequencies, bilinear transform, pairing of the
// digital roots into sections in the order the transforms leave them, and a gain
// normalisation of every section at the type's reference angle.
//
// Section k of the output is (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); the
// caller's arrays hold at least getSectionCount() entries. A design uses only fixed
// working storage inside the call, so the filter cache may design on the audio thread.
//
// Plain object, used by one thread at a time.

#include "effect/filter/analog_prototype.h"
#include "effect/filter/complex.h"

#include <cstdint>

namespace DSP
{

enum FilterType : int32_t
{
    None = 0,
    LowPass = 1,
    HighPass = 2,
    BandPass = 3,
    BandStop = 4,
    LowShelf = 5,
    HighShelf = 6,
    Peaking = 7
};

class FilterDesigner
{
public:
    static constexpr int32_t kMaxOrder = AnalogPrototype::kMaxOrder;
    static constexpr int32_t kMaxEffectiveOrder = 2 * kMaxOrder;
    static constexpr int32_t kMaxSections = kMaxOrder;

    FilterDesigner();

    // Setters keep the old value on a bad argument: a sample rate that is not positive and
    // finite, a non-finite frequency or gain, an edge of 0 or below, a type outside 0..7,
    // an order outside 1..kMaxOrder (the prototype's root lists hold no more).
    void setSampleRate(double fs);
    // Also recomputes both band edges from the bandwidth.
    void setFrequency(double f);
    void updateBandEdges();
    void resetBandwidth();
    void setLowerEdge(double f);
    void setUpperEdge(double f);
    void setGain(double dB);
    void setType(int32_t t);
    void setOrder(int32_t n);
    void setButterworth();
    void setStopbandAttenuation(double dB);
    // The Chebyshev I ripple in dB; the same value in percent also sets the shelving
    // fractions (upper 1 - x / 100, lower x / 100).
    void setRipple(double x);

    bool isBandType() const;
    int32_t getEffectiveOrder() const;
    int32_t getSectionCount() const;

    double getSampleRate() const { return sampleRate; }
    double getFrequency() const { return frequency; }
    double getBandwidth() const { return bandwidth; }
    double getLowerEdge() const { return lowerEdge; }
    double getUpperEdge() const { return upperEdge; }
    double getGain() const { return gain; }
    int32_t getType() const { return type; }
    int32_t getOrder() const { return order; }
    AnalogPrototype& getPrototype() { return prototype; }

    void design(double* b0, double* b1, double* b2, double* a1, double* a2);
    // num and den receive 2 S + 1 coefficients each, the highest power of z^-1 last.
    void designDirectForm(double* num, double* den);
    // getEffectiveOrder() digital poles and zeros.
    void computeDigitalRoots(Complex* poles, Complex* zeros);

private:
    void selectPrototypeForm();
    bool isShelvingForm() const;
    double referenceAngle() const;
    double sectionGain() const;
    void clampedBandEdges(double* lower, double* upper) const;

    double sampleRate;
    double frequency;
    double bandwidth;
    double lowerEdge;
    double upperEdge;
    double gain;
    int32_t type;
    int32_t order;
    AnalogPrototype prototype;
};

// Pairs M digital roots into sections, keeping the order of the lists; for odd M the last
// section is first order.
void makeSections(const Complex* poles, const Complex* zeros, int32_t m, double* b0, double* b1, double* b2,
                  double* a1, double* a2);
// For lists holding one member of each conjugate pair (np poles, nz zeros); with odd set
// the last section is first order. A list shorter than the other contributes no root to
// the sections it does not reach.
void makeSectionsFromHalfLists(const Complex* poles, const Complex* zeros, int32_t np, int32_t nz, bool odd,
                               double* b0, double* b1, double* b2, double* a1, double* a2);
// Step-up recursion from reflection coefficients k[0..n] to the polynomial a[0..n].
void reflectionToPolynomial(const double* k, int32_t n, double* a);
// The inverse step-down recursion from a[0..n] to k[0..n].
void polynomialToReflection(const double* a, int32_t n, double* k);

} // namespace DSP
