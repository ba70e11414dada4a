#pragma once
// Poles and zeros of a normalised analog low-pass prototype (edge at 1 rad/s), plain or
// shelving, of the Butterworth and the two Chebyshev families. The designer embeds one,
// hands it the order, gains and form, and fetches the roots; the prototype regenerates
// them lazily after any accepted change.
//
// A root list holds one member of each conjugate pair, then the real root of an odd
// order. A zero at infinity is stored as (+inf, 0) and is not counted.
//
// Plain object, used by one thread at a time.

#include "effect/filter/complex.h"

#include <cstdint>

namespace DSP
{

enum PrototypeKind : int32_t
{
    Butterworth = 1,
    ChebyshevI = 2,
    ChebyshevII = 3
};

enum PrototypeForm : int32_t
{
    PlainForm = 1,
    ShelvingForm = 2
};

class AnalogPrototype
{
public:
    static constexpr int32_t kRootCapacity = 13;
    static constexpr int32_t kMaxOrder = 2 * kRootCapacity;

    AnalogPrototype();

    // Orders above kMaxOrder are refused: the root lists have no room for them.
    void setOrder(int32_t n);
    void setKind(int32_t kind);
    // Only the shelving form is taken here.
    void setForm(int32_t form);
    // The designer picks either form for each design, and that always asks for a redesign.
    void selectForm(int32_t form);
    // Refused unless its epsilon, sqrt(10^(dB / 10) - 1), is positive and finite: 0 dB
    // would put poles at infinity and NaN into every design.
    void setRipple(double dB);
    void setStopbandAttenuation(double dB);
    void setGain(double dB);
    void setReferenceGain(double dB);
    void setUpperFraction(double x);
    void setLowerFraction(double x);

    int32_t getOrder() const { return order; }
    int32_t getKind() const { return kind; }
    int32_t getForm() const { return form; }
    double getRipple() const { return ripple; }
    double getStopbandAttenuation() const { return stopbandAttenuation; }
    double getUpperFraction() const { return upperFraction; }
    double getLowerFraction() const { return lowerFraction; }
    int32_t getPairs() const { return pairs; }
    int32_t getReals() const { return reals; }
    int32_t getPoleCount() const { return poleCount; }
    int32_t getZeroCount() const { return zeroCount; }
    int32_t getPoleSectionCount() const { return (poleCount + 1) / 2; }
    int32_t getZeroSectionCount() const { return (zeroCount + 1) / 2; }
    bool needsRedesign() const { return redesign; }
    void clearRootCounts();

    void designIfNeeded();
    // Writes pairs + reals entries to each output.
    void getRoots(Complex* outPoles, Complex* outZeros);

    Complex evaluate(Complex s) const;
    double magnitudeAt(double omega) const;
    double frequencyForMagnitude(double target, double lo, double hi) const;

    static double estimateButterworthOrder(double ap, double wp, double ws, double as);
    static double estimateChebyshevOrder(double ap, double wp, double ws, double as);

private:
    void designPlain();
    void designShelving();
    void designButterworth();
    void designChebyshevI();
    void designChebyshevII();
    void designShelvingButterworth(double g, double g0);
    void designShelvingChebyshevI(double g, double g0);
    void designShelvingChebyshevII(double g, double g0);
    double angle(int32_t i) const;
    Complex product(const Complex* roots, int32_t count, Complex s) const;

    int32_t order;
    int32_t kind;
    int32_t form;
    double ripple;
    double stopbandAttenuation;
    double gain;
    double referenceGain;
    double upperFraction;
    double lowerFraction;
    int32_t pairs;
    int32_t reals;
    int32_t poleCount;
    int32_t zeroCount;
    Complex zeros[kRootCapacity];
    Complex poles[kRootCapacity];
    bool redesign;
};

} // namespace DSP
