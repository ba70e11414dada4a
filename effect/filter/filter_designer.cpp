#include "effect/filter/filter_designer.h"

#include "effect/filter/complex_functions.h"
#include "effect/filter/filter_transforms.h"

namespace DSP
{

namespace
{

const double kPi = 3.14159265358979323846;

void WriteUnitySection(double* b0, double* b1, double* b2, double* a1, double* a2, int32_t k)
{
    b0[k] = 1.0;
    b1[k] = 0.0;
    b2[k] = 0.0;
    a1[k] = 0.0;
    a2[k] = 0.0;
}

// |B(e^jw)| / |A(e^jw)| of one section from its two polynomials. The expanded closed form
// (sums of squares of coefficients) cancels catastrophically at w = 0 for low cutoffs: a
// low-pass at 10 Hz came out 0.3 dB off at 192 kHz, and below a few Hz its denominator
// rounded to zero or below and every coefficient became NaN. At w = 0 this form is the
// ratio of the two coefficient sums, which the cascade's own arithmetic shares.
double SectionMagnitudeAt(double b0, double b1, double b2, double a1, double a2, double w)
{
    const Complex z1 = ComplexExp(Complex(0.0, -w));
    const Complex z2 = ComplexMultiply(z1, z1);
    const Complex num = b0 + ComplexScale(z1, b1) + ComplexScale(z2, b2);
    const Complex den = 1.0 + ComplexScale(z1, a1) + ComplexScale(z2, a2);
    return ComplexMagnitude(num) / ComplexMagnitude(den);
}

// Pre-warped analog frequency (rad/s) of f Hz for the bilinear transform at fs.
double Prewarp(double f, double fs)
{
    return 2.0 * fs * std::tan(kPi * f / fs);
}

// Full list of n roots from a half list: each stored root then its conjugate, and for an
// odd n the real root last.
void ExpandRoots(const Complex* half, int32_t n, Complex* full)
{
    const int32_t pairs = n / 2;
    for (int32_t i = 0; i < pairs; ++i)
    {
        full[2 * i] = half[i];
        full[2 * i + 1] = ComplexConjugate(half[i]);
    }
    if (n % 2 != 0)
        full[n - 1] = half[pairs];
}

// Running product of the section polynomials (c0, c1, c2), starting from 1.
void MultiplySectionsOut(const double* c0, const double* c1, const double* c2, int32_t sections, double* out)
{
    double buffers[2][2 * FilterDesigner::kMaxSections + 1];
    double* current = buffers[0];
    double* next = buffers[1];
    current[0] = 1.0;
    int32_t length = 1;
    for (int32_t k = 0; k < sections; ++k)
    {
        const double kernel[3] = {c0[k], c1[k], c2[k]};
        MultiplyByQuadratic(current, length, kernel, next);
        length += 2;
        double* t = current;
        current = next;
        next = t;
    }
    RealArrayCopy(current, out, length);
}

// One section's polynomial from its root pair (or one real root when second is null).
void SectionFromRoots(const Complex& first, const Complex* second, double* c1, double* c2)
{
    if (second == nullptr)
    {
        *c1 = -first.re;
        *c2 = 0.0;
        return;
    }
    *c1 = -ComplexAdd(first, *second).re;
    *c2 = ComplexMultiply(first, *second).re;
}

// One section's polynomial from one member of a conjugate pair (or its real root).
void SectionFromHalfRoot(const Complex* root, bool firstOrder, double* c1, double* c2)
{
    if (root == nullptr)
    {
        *c1 = 0.0;
        *c2 = 0.0;
    }
    else if (firstOrder)
    {
        *c1 = -root->re;
        *c2 = 0.0;
    }
    else
    {
        const double magnitude = ComplexMagnitude(*root);
        *c1 = -2.0 * root->re;
        *c2 = magnitude * magnitude;
    }
}

// One step of the lattice recursions, in place: x[j] := (x[j] + r x[m - j]) * scale for
// j = 1 .. m - 1, all from the values before the step.
void LatticeStep(double* x, int32_t m, double r, double scale, bool scaled)
{
    for (int32_t j = 1; j < m - j; ++j)
    {
        const double low = x[j];
        const double high = x[m - j];
        x[j] = low + r * high;
        x[m - j] = high + r * low;
        if (scaled)
        {
            x[j] *= scale;
            x[m - j] *= scale;
        }
    }
    if (m % 2 == 0)
    {
        const int32_t j = m / 2;
        x[j] = x[j] + r * x[j];
        if (scaled)
            x[j] *= scale;
    }
}

} // namespace

FilterDesigner::FilterDesigner()
    : sampleRate(44100.0), frequency(1000.0), bandwidth(1.0), lowerEdge(707.1067811865474),
      upperEdge(1414.2135623730949), gain(-12.041199826559248), type(LowPass), order(2)
{
}

void FilterDesigner::setSampleRate(double fs)
{
    if (fs > 0.0 && std::isfinite(fs))
        sampleRate = fs;
}

void FilterDesigner::setFrequency(double f)
{
    // A non-finite frequency would reach every coefficient as NaN: keep the old one.
    if (!std::isfinite(f))
        return;
    frequency = f;
    updateBandEdges();
}

void FilterDesigner::updateBandEdges()
{
    lowerEdge = frequency / std::pow(2.0, bandwidth / 2.0);
    upperEdge = lowerEdge * std::pow(2.0, bandwidth);
}

void FilterDesigner::resetBandwidth()
{
    bandwidth = 1.0;
    updateBandEdges();
}

void FilterDesigner::setLowerEdge(double f)
{
    if (f > 0.0)
        lowerEdge = f;
}

void FilterDesigner::setUpperEdge(double f)
{
    if (f > 0.0)
        upperEdge = f;
}

void FilterDesigner::setGain(double dB)
{
    if (std::isfinite(dB))
        gain = dB;
}

void FilterDesigner::setType(int32_t t)
{
    // Negative types have no reference angle for the gain normalisation.
    if (t >= None && t <= Peaking)
        type = t;
}

void FilterDesigner::setOrder(int32_t n)
{
    if (n >= 1 && n <= kMaxOrder)
        order = n;
}

void FilterDesigner::setButterworth()
{
    prototype.setKind(Butterworth);
}

void FilterDesigner::setStopbandAttenuation(double dB)
{
    prototype.setStopbandAttenuation(dB);
}

void FilterDesigner::setRipple(double x)
{
    prototype.setRipple(x);
    prototype.setUpperFraction(1.0 - x / 100.0);
    prototype.setLowerFraction(x / 100.0);
}

bool FilterDesigner::isBandType() const
{
    return type == BandPass || type == BandStop || type == Peaking;
}

int32_t FilterDesigner::getEffectiveOrder() const
{
    return isBandType() ? 2 * order : order;
}

int32_t FilterDesigner::getSectionCount() const
{
    return (getEffectiveOrder() + 1) / 2;
}

bool FilterDesigner::isShelvingForm() const
{
    return type == None || type == LowShelf || type == HighShelf || type == Peaking;
}

void FilterDesigner::selectPrototypeForm()
{
    prototype.selectForm(isShelvingForm() ? ShelvingForm : PlainForm);
}

void FilterDesigner::clampedBandEdges(double* lower, double* upper) const
{
    *upper = std::fmin(upperEdge, 0.4995 * sampleRate);
    *lower = std::fmin(lowerEdge, 0.999 * *upper);
}

double FilterDesigner::referenceAngle() const
{
    switch (type)
    {
    case HighPass:
    case LowShelf:
        return kPi;
    case BandPass:
    {
        double lower, upper;
        clampedBandEdges(&lower, &upper);
        return 2.0 *
               std::atan(std::sqrt(std::tan(kPi * lower / sampleRate) * std::tan(kPi * upper / sampleRate)));
    }
    default:
        return 0.0;
    }
}

double FilterDesigner::sectionGain() const
{
    const bool evenOrder = order % 2 == 0;
    if (prototype.getForm() == ShelvingForm && prototype.getKind() == ChebyshevII && evenOrder)
    {
        return std::pow(10.0, (1.0 - prototype.getUpperFraction()) * gain / (20.0 * getSectionCount()));
    }
    if (prototype.getForm() == PlainForm && prototype.getKind() == ChebyshevI && evenOrder)
    {
        // The whole cascade then sits at the bottom of the ripple band at the reference angle.
        const double r = std::pow(10.0, -prototype.getRipple() / 20.0);
        return std::pow(r, (isBandType() ? 1.0 : 2.0) / order);
    }
    return 1.0;
}

void FilterDesigner::design(double* b0, double* b1, double* b2, double* a1, double* a2)
{
    const int32_t sections = getSectionCount();
    selectPrototypeForm();
    if (isShelvingForm() && sections > 0 && (type == None || std::fabs(gain) <= 0.001))
    {
        // A flat response: every section the caller runs passes the signal unchanged.
        for (int32_t k = 0; k < sections; ++k)
            WriteUnitySection(b0, b1, b2, a1, a2, k);
        return;
    }

    Complex poles[kMaxEffectiveOrder];
    Complex zeros[kMaxEffectiveOrder];
    computeDigitalRoots(poles, zeros);
    makeSections(poles, zeros, getEffectiveOrder(), b0, b1, b2, a1, a2);

    const double w = referenceAngle();
    const double g = sectionGain();
    for (int32_t k = 0; k < sections; ++k)
    {
        const double factor = g / SectionMagnitudeAt(b0[k], b1[k], b2[k], a1[k], a2[k], w);
        b0[k] *= factor;
        b1[k] *= factor;
        b2[k] *= factor;
    }
}

void FilterDesigner::designDirectForm(double* num, double* den)
{
    double b0[kMaxSections], b1[kMaxSections], b2[kMaxSections], a1[kMaxSections], a2[kMaxSections];
    design(b0, b1, b2, a1, a2);
    const int32_t sections = getSectionCount();
    double ones[kMaxSections];
    for (int32_t k = 0; k < sections; ++k)
        ones[k] = 1.0;
    MultiplySectionsOut(b0, b1, b2, sections, num);
    MultiplySectionsOut(ones, a1, a2, sections, den);
}

void FilterDesigner::computeDigitalRoots(Complex* poles, Complex* zeros)
{
    const int32_t m = getEffectiveOrder();
    selectPrototypeForm();

    prototype.setOrder(order);
    prototype.setGain(gain);
    prototype.setReferenceGain(type >= LowPass && type <= BandStop ? -HUGE_VAL : 0.0);

    Complex halfPoles[AnalogPrototype::kRootCapacity];
    Complex halfZeros[AnalogPrototype::kRootCapacity];
    const int32_t kind = prototype.getKind();
    if (type == HighShelf)
    {
        // The high shelf exchanges poles and zeros, and with them the two Chebyshev families.
        if (kind == ChebyshevI)
            prototype.setKind(ChebyshevII);
        else if (kind == ChebyshevII)
            prototype.setKind(ChebyshevI);
    }
    prototype.getRoots(halfPoles, halfZeros);
    prototype.setKind(kind);

    Complex analogPoles[kMaxOrder];
    Complex analogZeros[kMaxOrder];
    ExpandRoots(halfPoles, order, analogPoles);
    ExpandRoots(halfZeros, order, analogZeros);

    if (isBandType())
    {
        double lower, upper;
        clampedBandEdges(&lower, &upper);
        const double omegaLow = Prewarp(lower, sampleRate);
        const double omegaHigh = Prewarp(upper, sampleRate);
        if (type == BandStop)
            BandStopTransform(analogPoles, analogZeros, order, omegaLow, omegaHigh, poles, zeros);
        else
            BandPassTransform(analogPoles, analogZeros, order, omegaLow, omegaHigh, poles, zeros);
    }
    else
    {
        const double omega = Prewarp(std::fmin(frequency, 0.4995 * sampleRate), sampleRate);
        if (type == HighPass)
            HighPassTransform(analogPoles, analogZeros, order, omega, poles, zeros);
        else if (type == HighShelf)
            HighShelfTransform(analogPoles, analogZeros, order, omega, poles, zeros);
        else
            LowPassTransform(analogPoles, analogZeros, order, omega, poles, zeros);
    }
    BilinearTransform(poles, m, zeros, m, sampleRate);
}

void makeSections(const Complex* poles, const Complex* zeros, int32_t m, double* b0, double* b1, double* b2,
                  double* a1, double* a2)
{
    for (int32_t k = 0; k < m / 2; ++k)
    {
        b0[k] = 1.0;
        SectionFromRoots(zeros[2 * k], &zeros[2 * k + 1], &b1[k], &b2[k]);
        SectionFromRoots(poles[2 * k], &poles[2 * k + 1], &a1[k], &a2[k]);
    }
    if (m % 2 != 0)
    {
        const int32_t last = (m + 1) / 2 - 1;
        b0[last] = 1.0;
        SectionFromRoots(zeros[m - 1], nullptr, &b1[last], &b2[last]);
        SectionFromRoots(poles[m - 1], nullptr, &a1[last], &a2[last]);
    }
}

void makeSectionsFromHalfLists(const Complex* poles, const Complex* zeros, int32_t np, int32_t nz, bool odd,
                               double* b0, double* b1, double* b2, double* a1, double* a2)
{
    const int32_t larger = LargerOf(np, nz);
    const int32_t sections = (2 * larger - (odd ? 1 : 0) + 1) / 2;
    for (int32_t k = 0; k < sections; ++k)
    {
        const bool firstOrder = odd && k == sections - 1;
        b0[k] = 1.0;
        SectionFromHalfRoot(k < nz ? &zeros[k] : nullptr, firstOrder, &b1[k], &b2[k]);
        SectionFromHalfRoot(k < np ? &poles[k] : nullptr, firstOrder, &a1[k], &a2[k]);
    }
}

void reflectionToPolynomial(const double* k, int32_t n, double* a)
{
    for (int32_t m = 1; m <= n; ++m)
    {
        LatticeStep(a, m, k[m], 1.0, false);
        a[m] = -k[m];
    }
    for (int32_t j = 1; j <= n; ++j)
        a[j] = -k[0] * a[j];
    a[0] = k[0];
}

void polynomialToReflection(const double* a, int32_t n, double* k)
{
    // k[1..n] holds the working polynomial until each entry is final.
    k[0] = a[0];
    for (int32_t j = 1; j <= n; ++j)
        k[j] = -a[j] / a[0];
    for (int32_t m = n; m >= 1; --m)
    {
        const double r = k[m];
        LatticeStep(k, m, r, 1.0 / (1.0 - r * r), true);
    }
    for (int32_t j = 1; j <= n; ++j)
        k[j] = -k[j];
}

} // namespace DSP
