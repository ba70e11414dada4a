#include "effect/filter/filter_transforms.h"

#include "effect/filter/complex_functions.h"

namespace DSP
{

namespace
{

const Complex kInfinity(HUGE_VAL, 0.0);

// The two roots of s^2 - b s + c0^2 = 0 with b = bandwidth * r (band-pass) or bandwidth / r
// (band-stop): t = b / 2, d = sqrt((b / 2)^2 - c0^2), written as t + d and t - d.
void SplitRoot(const Complex& t, const Complex& u, double centreSquared, Complex* out)
{
    const Complex q = ComplexMultiply(u, ComplexScale(u, 0.25)) - centreSquared;
    const Complex d = ComplexSqrt(q);
    out[0] = t + d;
    out[1] = t - d;
}

void BandPassRoot(const Complex& r, double bandwidth, double centreSquared, Complex* out)
{
    SplitRoot(ComplexScale(r, bandwidth / 2.0), ComplexScale(r, -bandwidth), centreSquared, out);
}

void BandStopRoot(const Complex& r, double bandwidth, double centreSquared, Complex* out)
{
    SplitRoot(RealDivideComplex(bandwidth / 2.0, r), RealDivideComplex(-bandwidth, r), centreSquared, out);
}

// A conjugate pair at inputs 2j, 2j+1 gives outputs (a, b, conj a, conj b) at 4j..4j+3;
// exchanging the middle two puts conjugates next to each other again.
void PairUpBlock(Complex* roots, int32_t block)
{
    ComplexSwap(roots[4 * block + 1], roots[4 * block + 2]);
}

// s -> z = (1 + s k) / (1 - s k), k = 1 / (2 fs).
Complex BilinearMap(const Complex& s, double k)
{
    const Complex t = ComplexScale(s, k);
    return ComplexDivide(1.0 + t, 1.0 - t);
}

// Both band transforms: every root becomes two, then each block of four is reordered so
// that conjugates are adjacent again. A band-pass maps a zero at infinity to infinity and
// the origin, a band-stop to the notch pair (+j c0, -j c0), which is already a conjugate
// pair and stays where it is.
void BandTransform(const Complex* poles, const Complex* zeros, int32_t n, double omegaLow, double omegaHigh,
                   bool stop, Complex* outPoles, Complex* outZeros)
{
    const double centre = std::sqrt(omegaLow * omegaHigh);
    const double centreSquared = centre * centre;
    const double bandwidth = omegaHigh - omegaLow;
    void (*const split)(const Complex&, double, double, Complex*) = stop ? BandStopRoot : BandPassRoot;
    for (int32_t i = 0; i < n; ++i)
    {
        split(poles[i], bandwidth, centreSquared, outPoles + 2 * i);
        if (!ComplexIsInfinite(zeros[i]))
        {
            split(zeros[i], bandwidth, centreSquared, outZeros + 2 * i);
        }
        else if (stop)
        {
            outZeros[2 * i] = Complex(0.0, centre);
            outZeros[2 * i + 1] = Complex(0.0, -centre);
        }
        else
        {
            outZeros[2 * i] = kInfinity;
            outZeros[2 * i + 1] = Complex(0.0, 0.0);
        }
    }
    for (int32_t j = 0; 4 * j + 2 < 2 * n; ++j)
    {
        PairUpBlock(outPoles, j);
        if (!stop || !ComplexIsInfinite(zeros[2 * j]))
            PairUpBlock(outZeros, j);
    }
}

} // namespace

void LowPassTransform(const Complex* poles, const Complex* zeros, int32_t n, double omega, Complex* outPoles,
                      Complex* outZeros)
{
    for (int32_t i = 0; i < n; ++i)
    {
        outPoles[i] = ComplexScale(poles[i], omega);
        outZeros[i] = ComplexScale(zeros[i], omega);
    }
}

void HighPassTransform(const Complex* poles, const Complex* zeros, int32_t n, double omega, Complex* outPoles,
                       Complex* outZeros)
{
    for (int32_t i = 0; i < n; ++i)
    {
        outPoles[i] = RealDivideComplex(omega, poles[i]);
        outZeros[i] = ComplexIsInfinite(zeros[i]) ? Complex(0.0, 0.0) : RealDivideComplex(omega, zeros[i]);
    }
}

void HighShelfTransform(const Complex* poles, const Complex* zeros, int32_t n, double omega,
                        Complex* outPoles, Complex* outZeros)
{
    for (int32_t i = 0; i < n; ++i)
    {
        outPoles[i] = ComplexScale(zeros[i], omega);
        outZeros[i] = ComplexScale(poles[i], omega);
    }
}

void BandPassTransform(const Complex* poles, const Complex* zeros, int32_t n, double omegaLow,
                       double omegaHigh, Complex* outPoles, Complex* outZeros)
{
    BandTransform(poles, zeros, n, omegaLow, omegaHigh, false, outPoles, outZeros);
}

void BandStopTransform(const Complex* poles, const Complex* zeros, int32_t n, double omegaLow,
                       double omegaHigh, Complex* outPoles, Complex* outZeros)
{
    BandTransform(poles, zeros, n, omegaLow, omegaHigh, true, outPoles, outZeros);
}

void BilinearTransform(Complex* poles, int32_t poleCount, Complex* zeros, int32_t zeroCount,
                       double sampleRate)
{
    const double k = 0.5 / sampleRate;
    for (int32_t i = 0; i < poleCount; ++i)
        poles[i] = BilinearMap(poles[i], k);
    for (int32_t i = 0; i < zeroCount; ++i)
        zeros[i] = ComplexIsInfinite(zeros[i]) ? Complex(-1.0, 0.0) : BilinearMap(zeros[i], k);
}

} // namespace DSP
