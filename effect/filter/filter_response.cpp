#include "effect/filter/filter_response.h"

#include "effect/filter/complex_functions.h"

namespace DSP
{

namespace
{

const double kPi = 3.14159265358979323846;
const double kFloorDb = -200.0;

// 20 log10 |H| of a magnitude; 0 gives -infinity, which the callers then limit.
double MagnitudeToDb(double m)
{
    return 20.0 * std::log10(m < 0.0 ? 0.0 : m);
}

double LimitDb(double dB)
{
    return dB < kFloorDb ? kFloorDb : dB;
}

Complex UnitCirclePoint(double w)
{
    return ComplexExp(Complex(0.0, w));
}

// num / den of |H|^2 for one section, with c1 = cos w and c2 = cos 2w.
double SquaredMagnitude(double b0, double b1, double b2, double a1, double a2, double c1, double c2)
{
    const double num = b0 * b0 + b1 * b1 + b2 * b2 + 2.0 * c1 * b1 * (b0 + b2) + 2.0 * c2 * b0 * b2;
    const double den = 1.0 + a1 * a1 + a2 * a2 + 2.0 * c1 * a1 * (1.0 + a2) + 2.0 * c2 * a2;
    return num / den;
}

} // namespace

void addMagnitudeResponseDb(const double* b0, const double* b1, const double* b2, const double* a1,
                            const double* a2, int32_t sections, const double* frequencies, double* dB,
                            int32_t n, double sampleRate)
{
    const double toAngle = 2.0 * kPi / sampleRate;
    for (int32_t i = 0; i < n; ++i)
    {
        Complex h(1.0, 0.0);
        const double w = frequencies[i] * toAngle;
        multiplyComplexResponse(&h, b0, b1, b2, a1, a2, sections, &w, 1);
        dB[i] = LimitDb(dB[i] + MagnitudeToDb(ComplexMagnitude(h)));
    }
}

void magnitudeResponse(const double* b0, const double* b1, const double* b2, const double* a1,
                       const double* a2, int32_t sections, const double* angles, double* out, int32_t n,
                       bool inDb, bool accumulate)
{
    for (int32_t i = 0; i < n; ++i)
    {
        Complex h;
        cascadeResponseAt(h, sections, b0, b1, b2, a1, a2, UnitCirclePoint(angles[i]));
        double m = ComplexMagnitude(h);
        if (inDb)
            m = 20.0 * std::log10(m);
        if (!accumulate)
            out[i] = m;
        else if (inDb)
            out[i] += m;
        else
            out[i] *= m;
        if (inDb)
            out[i] = LimitDb(out[i]);
    }
}

void complexResponse(int32_t mode, int32_t n, const double* b0, const double* b1, const double* b2,
                     const double* a1, const double* a2, int32_t sections, const double* angles, Complex* out)
{
    switch (mode)
    {
    case 0:
        ComplexArrayFill(out, n, Complex(1.0, 0.0));
        multiplyComplexResponse(out, b0, b1, b2, a1, a2, sections, angles, n);
        break;
    case 1:
        multiplyComplexResponse(out, b0, b1, b2, a1, a2, sections, angles, n);
        break;
    case 2:
        addComplexResponse(out, b0, b1, b2, a1, a2, sections, angles, n);
        break;
    default:
        break;
    }
}

void multiplyComplexResponse(Complex* out, const double* b0, const double* b1, const double* b2,
                             const double* a1, const double* a2, int32_t sections, const double* angles,
                             int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
    {
        const Complex z = UnitCirclePoint(angles[i]);
        for (int32_t k = 0; k < sections; ++k)
            out[i] = ComplexMultiply(out[i], sectionResponseAt(b0[k], b1[k], b2[k], a1[k], a2[k], z));
    }
}

void addComplexResponse(Complex* out, const double* b0, const double* b1, const double* b2, const double* a1,
                        const double* a2, int32_t sections, const double* angles, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
    {
        Complex h;
        cascadeResponseAt(h, sections, b0, b1, b2, a1, a2, UnitCirclePoint(angles[i]));
        out[i] = ComplexAdd(out[i], h);
    }
}

void cascadeResponseAt(Complex& out, int32_t sections, const double* b0, const double* b1, const double* b2,
                       const double* a1, const double* a2, const Complex& z)
{
    out = Complex(1.0, 0.0);
    for (int32_t k = 0; k < sections; ++k)
        out = ComplexMultiply(out, sectionResponseAt(b0[k], b1[k], b2[k], a1[k], a2[k], z));
}

Complex sectionResponseAt(double b0, double b1, double b2, double a1, double a2, const Complex& z)
{
    const Complex z1 = RealDivideComplex(1.0, z);
    const Complex z2 = ComplexMultiply(z1, z1);
    const Complex num = b0 + ComplexScale(z1, b1) + ComplexScale(z2, b2);
    const Complex den = 1.0 + ComplexScale(z1, a1) + ComplexScale(z2, a2);
    return ComplexDivide(num, den) + 1e-19;
}

double sectionMagnitudeAt(double b0, double b1, double b2, double a1, double a2, double w)
{
    return std::sqrt(SquaredMagnitude(b0, b1, b2, a1, a2, std::cos(w), std::cos(2.0 * w)));
}

double sectionMagnitudeAtWithFloor(double w, double b0, double b1, double b2, double a1, double a2)
{
    const double c1 = std::cos(w);
    return std::sqrt(SquaredMagnitude(b0, b1, b2, a1, a2, c1, 2.0 * c1 * c1 - 1.0)) + 1e-19;
}

void sectionMagnitudes(double b0, double b1, double b2, double a1, double a2, const double* angles,
                       double* out, int32_t n, bool inDb)
{
    for (int32_t i = 0; i < n; ++i)
    {
        out[i] = sectionMagnitudeAtWithFloor(angles[i], b0, b1, b2, a1, a2);
        if (inDb)
            out[i] = GainToDecibelsWithFloor(out[i], 1e-10);
    }
}

void magnitudesOf(const Complex* in, double* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = ComplexMagnitude(in[i]);
}

void phasesOf(const Complex* in, double* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = ComplexArgument(in[i]);
}

void toDecibels(double* values, int32_t n, double floor)
{
    for (int32_t i = 0; i < n; ++i)
        values[i] = GainToDecibelsWithFloor(values[i], floor);
}

void muteAboveNyquist(double* dB, const double* frequencies, int32_t n, double sampleRate)
{
    for (int32_t i = 0; i < n; ++i)
        if (frequencies[i] > 0.5 * sampleRate)
            dB[i] = -100.0;
}

} // namespace DSP
