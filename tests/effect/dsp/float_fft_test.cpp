#include "effect/dsp/float_fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace DSP;
using Spectrum = std::vector<std::complex<double>>;
using Routine = bool (*)(float*, int);

// Largest error allowed, as a fraction of the peak magnitude. Routines with one twiddle angle per
// butterfly group stay within float rounding. Those that step their angle by repeated addition drift
// by a few units in the last place per step, which grows with the length (about 3.5e-6 at 4096).
// The real-factor recursion loses most near bins 1 and n/2 - 1 (about 3.5e-5 at 4096).
const double kDirect = 1e-6;
const double kStepped = 6e-6;
const double kRealFactor = 6e-5;

std::vector<float> RandomFloats(int count, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> values(static_cast<size_t>(count));
    for (float& v : values)
        v = uniform(engine);
    return values;
}

// Direct evaluation in double precision with exact twiddles: X(k) = scale * sum x(t) e^(sign j 2 pi t k / N).
Spectrum NaiveDft(const Spectrum& x, int sign, double scale)
{
    const int N = static_cast<int>(x.size());
    std::vector<std::complex<double>> w(static_cast<size_t>(N));
    for (int i = 0; i < N; ++i)
        w[i] = std::polar(1.0, sign * 2.0 * M_PI * i / N);
    Spectrum X(x.size());
    for (int k = 0; k < N; ++k)
    {
        std::complex<double> sum = 0.0;
        for (int t = 0; t < N; ++t)
            sum += x[t] * w[(static_cast<long>(t) * k) % N];
        X[k] = sum * scale;
    }
    return X;
}

Spectrum ForwardOfReals(const std::vector<float>& x)
{
    return NaiveDft(Spectrum(x.begin(), x.end()), -1, 1.0 / static_cast<double>(x.size()));
}

std::vector<double> SplitLayout(const Spectrum& X)
{
    const int n = static_cast<int>(X.size());
    std::vector<double> out(X.size());
    for (int k = 0; k <= n / 2; ++k)
        out[k] = X[k].real();
    for (int k = 1; k < n / 2; ++k)
        out[n - k] = X[k].imag();
    return out;
}

std::vector<double> PackedLayout(const Spectrum& X)
{
    const int n = static_cast<int>(X.size());
    std::vector<double> out(X.size());
    out[0] = X[0].real();
    out[1] = X[n / 2].real();
    for (int k = 1; k < n / 2; ++k)
    {
        out[2 * k] = X[k].real();
        out[2 * k + 1] = X[k].imag();
    }
    return out;
}

std::vector<double> FactoredLayout(const Spectrum& X)
{
    const int n = static_cast<int>(X.size());
    std::vector<double> packed = PackedLayout(X);
    std::vector<double> out(packed);
    for (int i = 1; i < n / 2; ++i)
    {
        const int k = FactorOrderIndex(i, n / 2);
        out[2 * i] = packed[2 * k];
        out[2 * i + 1] = packed[2 * k + 1];
    }
    return out;
}

std::vector<double> Interleaved(const Spectrum& X)
{
    std::vector<double> out;
    for (const auto& v : X)
    {
        out.push_back(v.real());
        out.push_back(v.imag());
    }
    return out;
}

Spectrum Pairs(const std::vector<float>& x)
{
    Spectrum out;
    for (size_t i = 0; i + 1 < x.size(); i += 2)
        out.emplace_back(x[i], x[i + 1]);
    return out;
}

// Largest deviation, as a fraction of the largest expected magnitude.
double RelativeError(const std::vector<float>& actual, const std::vector<double>& expected)
{
    double peak = 0.0;
    double error = 0.0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        peak = std::max(peak, std::fabs(expected[i]));
        error = std::max(error, std::fabs(actual[i] - expected[i]));
    }
    return error / peak;
}

std::vector<double> AsDouble(const std::vector<float>& x)
{
    return std::vector<double>(x.begin(), x.end());
}

// Parseval with 1/n scaling: sum x^2 / n equals the energy of the whole two-sided spectrum.
double SignalEnergy(const std::vector<float>& x)
{
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    return sum / static_cast<double>(x.size());
}

double PackedEnergy(const std::vector<float>& p)
{
    double sum = static_cast<double>(p[0]) * p[0] + static_cast<double>(p[1]) * p[1];
    for (size_t i = 2; i < p.size(); ++i)
        sum += 2.0 * static_cast<double>(p[i]) * p[i];
    return sum;
}

double SplitEnergy(const std::vector<float>& s)
{
    const size_t n = s.size();
    double sum = static_cast<double>(s[0]) * s[0] + static_cast<double>(s[n / 2]) * s[n / 2];
    for (size_t i = 1; i < n; ++i)
        if (i != n / 2)
            sum += 2.0 * static_cast<double>(s[i]) * s[i];
    return sum;
}

enum class Layout
{
    Split,
    Packed,
    Factored
};

struct RealForm
{
    const char* name;
    Routine forward;
    Layout layout;
    double tolerance;
    Routine inverse; // null where the layout has no inverse of its own
};

const RealForm kRealForms[] = {
    {"RealFft", RealFft, Layout::Split, kStepped, RealIfftSplitRadix},
    {"RealFftSplitRadix", RealFftSplitRadix, Layout::Split, kDirect, RealIfftSplitRadix},
    {"RealFftPacked", RealFftPacked, Layout::Packed, kStepped, RealIfftViaComplex},
    {"RealFftSplitRadixPacked", RealFftSplitRadixPacked, Layout::Packed, kDirect, RealIfftViaComplex},
    {"RealFftFactoredPacked", RealFftFactoredPacked, Layout::Packed, kRealFactor, RealIfftViaComplex},
    {"RealFftViaComplex", RealFftViaComplex, Layout::Packed, kStepped, RealIfftViaComplex},
    {"RealFftFactored", RealFftFactored, Layout::Factored, kRealFactor, nullptr},
};

std::vector<double> Expected(Layout layout, const Spectrum& X)
{
    switch (layout)
    {
    case Layout::Split:
        return SplitLayout(X);
    case Layout::Packed:
        return PackedLayout(X);
    case Layout::Factored:
        return FactoredLayout(X);
    }
    return {};
}

std::vector<int> Lengths()
{
    std::vector<int> lengths;
    for (int n = 4; n <= 4096; n *= 2)
        lengths.push_back(n);
    return lengths;
}

TEST(FloatFft, EveryRealFormMatchesTheDirectTransform)
{
    for (int n : Lengths())
    {
        const std::vector<float> input = RandomFloats(n, 1000u + n);
        const Spectrum X = ForwardOfReals(input);
        for (const RealForm& form : kRealForms)
        {
            SCOPED_TRACE(std::string(form.name) + " n=" + std::to_string(n));
            std::vector<float> x = input;
            ASSERT_TRUE(form.forward(x.data(), n));
            EXPECT_LT(RelativeError(x, Expected(form.layout, X)), form.tolerance);
        }
    }
}

TEST(FloatFft, ComplexPairMatchesTheDirectTransforms)
{
    for (int N = 1; N <= 4096; N *= 2)
    {
        SCOPED_TRACE("N=" + std::to_string(N));
        const std::vector<float> input = RandomFloats(2 * N, 2000u + N);
        std::vector<float> x = input;
        ASSERT_TRUE(ComplexFft(x.data(), N));
        EXPECT_LT(RelativeError(x, Interleaved(NaiveDft(Pairs(input), -1, 1.0 / N))), kDirect);

        x = input;
        ASSERT_TRUE(ComplexIfft(x.data(), N));
        EXPECT_LT(RelativeError(x, Interleaved(NaiveDft(Pairs(input), +1, 1.0))), kDirect);
    }
}

// The inverses checked on spectra of their own, not only on what the forward routines produce.
TEST(FloatFft, RealInversesMatchTheDirectInverse)
{
    for (int n : Lengths())
    {
        SCOPED_TRACE("n=" + std::to_string(n));
        const std::vector<float> packed = RandomFloats(n, 3000u + n);
        // The full Hermitian spectrum that the packed array stands for.
        Spectrum X(static_cast<size_t>(n));
        X[0] = packed[0];
        X[n / 2] = packed[1];
        for (int k = 1; k < n / 2; ++k)
        {
            X[k] = {packed[2 * k], packed[2 * k + 1]};
            X[n - k] = std::conj(X[k]);
        }
        std::vector<double> expected;
        for (const auto& v : NaiveDft(X, +1, 1.0))
            expected.push_back(v.real());

        std::vector<float> x = packed;
        ASSERT_TRUE(RealIfftViaComplex(x.data(), n));
        EXPECT_LT(RelativeError(x, expected), kStepped);

        std::vector<float> split(static_cast<size_t>(n));
        const std::vector<double> splitSource = SplitLayout(X);
        std::copy(splitSource.begin(), splitSource.end(), split.begin());
        ASSERT_TRUE(RealIfftSplitRadix(split.data(), n));
        EXPECT_LT(RelativeError(split, expected), kDirect);
    }
}

TEST(FloatFft, ForwardThenInverseReturnsTheInputInEveryLayout)
{
    for (int n : Lengths())
    {
        const std::vector<float> input = RandomFloats(n, 4000u + n);
        for (const RealForm& form : kRealForms)
        {
            if (!form.inverse)
                continue;
            SCOPED_TRACE(std::string(form.name) + " n=" + std::to_string(n));
            std::vector<float> x = input;
            ASSERT_TRUE(form.forward(x.data(), n));
            ASSERT_TRUE(form.inverse(x.data(), n));
            const double inverseTolerance = form.inverse == RealIfftViaComplex ? kStepped : kDirect;
            EXPECT_LT(RelativeError(x, AsDouble(input)), std::max(form.tolerance, inverseTolerance));
        }
        SCOPED_TRACE("complex N=" + std::to_string(n));
        std::vector<float> x = input;
        ASSERT_TRUE(ComplexFft(x.data(), n / 2));
        ASSERT_TRUE(ComplexIfft(x.data(), n / 2));
        EXPECT_LT(RelativeError(x, AsDouble(input)), kDirect);
    }
}

TEST(FloatFft, SpectrumEnergyEqualsSignalEnergy)
{
    for (int n : Lengths())
    {
        SCOPED_TRACE("n=" + std::to_string(n));
        const std::vector<float> input = RandomFloats(n, 5000u + n);
        const double energy = SignalEnergy(input);

        std::vector<float> x = input;
        ASSERT_TRUE(RealFft(x.data(), n));
        EXPECT_NEAR(energy, SplitEnergy(x), energy * 1e-5);

        x = input;
        ASSERT_TRUE(RealFftViaComplex(x.data(), n));
        EXPECT_NEAR(energy, PackedEnergy(x), energy * 1e-5);

        // The same floats as N = n/2 complex points: with 1/N scaling, sum |Z|^2 = sum |z|^2 / N.
        x = input;
        ASSERT_TRUE(ComplexFft(x.data(), n / 2));
        double complexEnergy = 0.0;
        for (float v : x)
            complexEnergy += static_cast<double>(v) * v;
        EXPECT_NEAR(2.0 * energy, complexEnergy, energy * 1e-5);
    }
}

TEST(FloatFft, KnownSmallTransforms)
{
    std::vector<float> ones(8, 1.0f);
    ASSERT_TRUE(RealFft(ones.data(), 8));
    EXPECT_EQ((std::vector<float>{1, 0, 0, 0, 0, 0, 0, 0}), ones);

    std::vector<float> c(8), s(8);
    for (int t = 0; t < 8; ++t)
    {
        c[t] = static_cast<float>(std::cos(2.0 * M_PI * t / 8));
        s[t] = static_cast<float>(std::sin(2.0 * M_PI * t / 8));
    }
    ASSERT_TRUE(RealFft(c.data(), 8));
    ASSERT_TRUE(RealFft(s.data(), 8));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR(i == 1 ? 0.5f : 0.0f, c[i], 1e-7f) << i;
        EXPECT_NEAR(i == 7 ? -0.5f : 0.0f, s[i], 1e-7f) << i;
    }

    std::vector<float> two = {3.0f, 1.0f};
    ASSERT_TRUE(RealFft(two.data(), 2));
    EXPECT_EQ((std::vector<float>{2.0f, 1.0f}), two);

    std::vector<float> pairs;
    for (int i = 0; i < 16; ++i)
        pairs.insert(pairs.end(), {1.0f, 0.0f});
    ASSERT_TRUE(ComplexFft(pairs.data(), 16));
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR(i == 0 ? 1.0f : 0.0f, pairs[i], 1e-7f) << i;
}

// An impulse at t = 1 has the spectrum e^(-j 2 pi k / n) / n, and both stepped routines reach it
// with exact arithmetic apart from the twiddles themselves, so their output shows each twiddle bit
// for bit: the library cosine and sine of the angle stepped by repeated single-precision addition.
TEST(FloatFft, SteppedRoutinesUseTheAccumulatedAngles)
{
    const int n = 4096;
    std::vector<float> x(n, 0.0f);
    x[1] = 1.0f;
    ASSERT_TRUE(RealFft(x.data(), n));
    const float e = 6.2831855f / n;
    float a = 0.0f;
    for (int j = 1; j < n / 4; ++j)
    {
        a += e;
        ASSERT_EQ(static_cast<float>(std::cos(static_cast<double>(a))), x[j] * n) << j;
        ASSERT_EQ(-static_cast<float>(std::sin(static_cast<double>(a))), x[n - j] * n) << j;
    }

    const int M = n / 2;
    std::fill(x.begin(), x.end(), 0.0f);
    x[1] = 1.0f;
    ASSERT_TRUE(RealFftViaComplex(x.data(), n));
    const float step = 3.1415927f / M;
    a = 0.0f;
    for (int p = 1; p < M / 2; ++p)
    {
        a += step;
        const float c = static_cast<float>(std::cos(static_cast<double>(a)));
        const float s = static_cast<float>(std::sin(static_cast<double>(a)));
        ASSERT_EQ(c, x[2 * p] * n) << p;
        ASSERT_EQ(-s, x[2 * p + 1] * n) << p;
        ASSERT_EQ(-c, x[2 * (M - p)] * n) << p;
        ASSERT_EQ(-s, x[2 * (M - p) + 1] * n) << p;
    }
}

TEST(FloatFft, SplitPreUndoesSplitPost)
{
    for (int M : {1, 2, 4, 64, 1024})
    {
        SCOPED_TRACE("M=" + std::to_string(M));
        const std::vector<float> input = RandomFloats(2 * M, 7000u + M);
        std::vector<float> x = input;
        ASSERT_TRUE(RealSplitPost(x.data(), M));
        ASSERT_TRUE(RealSplitPre(x.data(), M));
        EXPECT_LT(RelativeError(x, AsDouble(input)), kDirect);
    }
}

std::vector<int> FactorOrder(int N)
{
    std::vector<int> order;
    for (int i = 1; i < N; ++i)
        order.push_back(FactorOrderIndex(i, N));
    return order;
}

TEST(FloatFft, IndexPermutations)
{
    EXPECT_EQ((std::vector<int>{4, 2, 6, 1, 7, 3, 5}), FactorOrder(8));
    EXPECT_EQ((std::vector<int>{8, 4, 12, 2, 14, 6, 10, 1, 15, 7, 9, 3, 13, 5, 11}), FactorOrder(16));

    EXPECT_EQ(0, BitReverseIndex(0, 1));
    EXPECT_EQ(1, BitReverseIndex(1, 2));
    EXPECT_EQ(4, BitReverseIndex(1, 8));
    EXPECT_EQ(3, BitReverseIndex(6, 8));
    EXPECT_EQ(0b1011000000, BitReverseIndex(0b0000001101, 1024));

    // Both must be permutations at every length, or a re-laying step would lose bins.
    for (int N = 2; N <= 4096; N *= 2)
    {
        std::vector<int> factor = FactorOrder(N);
        std::vector<int> reverse;
        for (int i = 0; i < N; ++i)
            reverse.push_back(BitReverseIndex(i, N));
        std::sort(factor.begin(), factor.end());
        std::sort(reverse.begin(), reverse.end());
        std::vector<int> all(static_cast<size_t>(N));
        for (int i = 0; i < N; ++i)
            all[i] = i;
        EXPECT_EQ(all, reverse) << "N=" << N;
        EXPECT_EQ(std::vector<int>(all.begin() + 1, all.end()), factor) << "N=" << N;
    }
}

TEST(FloatFft, IndexFunctionsRefuseArgumentsOutOfRange)
{
    EXPECT_EQ(-1, FactorOrderIndex(0, 8)); // would never terminate
    EXPECT_EQ(-1, FactorOrderIndex(8, 8));
    EXPECT_EQ(-1, FactorOrderIndex(-1, 8));
    EXPECT_EQ(-1, FactorOrderIndex(1, 6));
    EXPECT_EQ(-1, FactorOrderIndex(1, 1));
    EXPECT_EQ(-1, BitReverseIndex(8, 8));
    EXPECT_EQ(-1, BitReverseIndex(-1, 8));
    EXPECT_EQ(-1, BitReverseIndex(1, 12));
    EXPECT_EQ(-1, BitReverseIndex(0, 0));
}

bool BitReverseComplexRoutine(float* x, int N)
{
    return BitReverseComplex(N, x);
}

TEST(FloatFft, LengthsOutsideTheSupportedSetAreRefusedUntouched)
{
    struct Case
    {
        const char* name;
        Routine routine;
        int smallest; // smallest accepted power of two
    };
    const Case cases[] = {
        {"RealFft", RealFft, 2},
        {"RealFftSplitRadix", RealFftSplitRadix, 4},
        {"RealIfftSplitRadix", RealIfftSplitRadix, 4},
        {"RealFftPacked", RealFftPacked, 4},
        {"RealFftSplitRadixPacked", RealFftSplitRadixPacked, 4},
        {"RealFftFactored", RealFftFactored, 4},
        {"RealFftFactoredPacked", RealFftFactoredPacked, 4},
        {"RealFftViaComplex", RealFftViaComplex, 4},
        {"RealIfftViaComplex", RealIfftViaComplex, 4},
        {"ComplexFft", ComplexFft, 1},
        {"ComplexIfft", ComplexIfft, 1},
        {"BitReverseComplex", BitReverseComplexRoutine, 1},
        {"DifPasses", DifPasses, 1},
        {"DitPasses", DitPasses, 1},
        {"RealSplitPost", RealSplitPost, 1},
        {"RealSplitPre", RealSplitPre, 1},
    };
    // The array is larger than any refused length asks for, so touching it would show.
    const std::vector<float> sentinel = RandomFloats(64, 8000u);
    for (const Case& c : cases)
    {
        std::vector<int> refused = {0, -4, 3, 6, 12, 24, 20};
        for (int n = c.smallest / 2; n >= 1; n /= 2)
            refused.push_back(n);
        for (int n : refused)
        {
            SCOPED_TRACE(std::string(c.name) + " n=" + std::to_string(n));
            std::vector<float> x = sentinel;
            EXPECT_FALSE(c.routine(x.data(), n));
            EXPECT_EQ(sentinel, x);
        }
        EXPECT_FALSE(c.routine(nullptr, 16)) << c.name;
        std::vector<float> x = sentinel;
        EXPECT_TRUE(c.routine(x.data(), c.smallest)) << c.name;
    }
}

} // namespace
