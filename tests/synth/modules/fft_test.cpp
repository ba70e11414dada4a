/*
 * Checks the real-input transform against sums evaluated directly in double precision, for the
 * powers of two from 1 to 256. Forward packs N samples into N values: the real parts of bins 0 to
 * N/2, then the negated imaginary parts of bins 1 to N/2 - 1. Inverse takes that layout back to
 * the signal times N, leaving the scaling to the caller. Both leave their input as it was, and an
 * object built with an unsuitable length reports length 0 and writes nothing.
 */
#include "synth/modules/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

using OSVEL::Fft;

const int kLengths[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};

// A fixed seed gives the same signal on each run with the same standard library, so a failure can
// be repeated.
std::vector<float> RandomSignal(int n, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> x(static_cast<size_t>(n));
    for (float& v : x)
        v = uniform(engine);
    return x;
}

// The packed layout of the transform, evaluated directly in double precision.
std::vector<double> DirectSpectrum(const std::vector<float>& x)
{
    const int n = static_cast<int>(x.size());
    const double pi = std::acos(-1.0);
    std::vector<double> out(static_cast<size_t>(n));
    if (n == 1)
    {
        out[0] = x[0];
        return out;
    }
    for (int k = 0; k <= n / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int t = 0; t < n; ++t)
        {
            const double angle = 2.0 * pi * k * t / n;
            re += x[static_cast<size_t>(t)] * std::cos(angle);
            im -= x[static_cast<size_t>(t)] * std::sin(angle);
        }
        out[static_cast<size_t>(k)] = re;
        // Bins 0 and n/2 of a real signal have no imaginary part, which is why n values are
        // enough. For n = 8 the real parts fill entries 0 to 4 and bins 1 to 3 go to entries 5 to
        // 7.
        if (k > 0 && k < n / 2)
            out[static_cast<size_t>(n / 2 + k)] = -im;
    }
    return out;
}

TEST(Fft, ConstantInputGoesToBinZeroOnly)
{
    Fft fft(256.0);
    const std::vector<float> in(256, 0.75f);
    // Filled with -1 so that an entry the transform fails to write does not pass for a zero.
    std::vector<float> out(256, -1.0f);
    fft.Forward(out.data(), in.data());
    EXPECT_FLOAT_EQ(out[0], 256.0f * 0.75f);
    for (int i = 1; i < 256; ++i)
        EXPECT_NEAR(out[static_cast<size_t>(i)], 0.0f, 1e-4f) << "index " << i;
}

// A cosine lands in the real part of its bin, a sine in the stored (negated) imaginary part.
TEST(Fft, CosineAndSineAtBinThreeFillOneEntryEach)
{
    const double pi = std::acos(-1.0);
    struct Case
    {
        bool sine;
        int index;
    };
    // Over 256 samples the squared cosine or sine sums to 128, the height of the one filled entry.
    // The sine's imaginary part is -128 and is stored negated, hence +128 at index 131.
    for (const Case& c : {Case{false, 3}, Case{true, 128 + 3}})
    {
        std::vector<float> in(256);
        for (int n = 0; n < 256; ++n)
        {
            const double angle = 2.0 * pi * 3 * n / 256;
            in[static_cast<size_t>(n)] = static_cast<float>(c.sine ? std::sin(angle) : std::cos(angle));
        }
        Fft fft(256.0);
        std::vector<float> out(256);
        fft.Forward(out.data(), in.data());
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR(out[static_cast<size_t>(i)], i == c.index ? 128.0f : 0.0f, 2e-4f)
                << (c.sine ? "sine" : "cosine") << ", index " << i;
    }
}

TEST(Fft, ForwardMatchesADoublePrecisionTransform)
{
    for (int n : kLengths)
    {
        Fft fft(n);
        ASSERT_EQ(fft.length(), n);
        const std::vector<float> in = RandomSignal(n, 7u + static_cast<unsigned>(n));
        std::vector<float> out(static_cast<size_t>(n));
        fft.Forward(out.data(), in.data());
        // The tolerance below grows with the length, as the sums do: 0.00002 for one sample, about
        // 0.005 for 256.
        const std::vector<double> expected = DirectSpectrum(in);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(out[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 2e-5 * n)
                << "length " << n << ", index " << i;
    }
}

// The inverse returns N times the signal and only reads its input, so the table builders can
// transform one spectrum back again and again.
TEST(Fft, InverseOfForwardIsLengthTimesTheInputAndKeepsItsInput)
{
    for (int n : kLengths)
    {
        Fft fft(n);
        const std::vector<float> in = RandomSignal(n, 100u + static_cast<unsigned>(n));
        std::vector<float> spectrum(static_cast<size_t>(n));
        fft.Forward(spectrum.data(), in.data());
        const std::vector<float> kept = spectrum;
        std::vector<float> first(static_cast<size_t>(n)), second(static_cast<size_t>(n));
        // The argument order differs from Forward: Inverse takes its input first and its output
        // second. Both are float pointers, so the compiler does not notice a swap.
        fft.Inverse(spectrum.data(), first.data());
        EXPECT_EQ(spectrum, kept) << "length " << n;
        fft.Inverse(spectrum.data(), second.data());
        EXPECT_EQ(first, second) << "length " << n;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(first[static_cast<size_t>(i)], n * in[static_cast<size_t>(i)], 2e-5 * n)
                << "length " << n << ", index " << i;
    }
}

TEST(Fft, ForwardLeavesItsInput)
{
    Fft fft(64.0);
    const std::vector<float> in = RandomSignal(64, 3u);
    std::vector<float> copy = in, out(64);
    fft.Forward(out.data(), copy.data());
    EXPECT_EQ(copy, in);
}

// Such lengths would make the passes run past the caller's arrays: the object stays empty.
TEST(Fft, LengthThatIsNotAPowerOfTwoTransformsNothing)
{
    // NaN has no integer value and converting it is undefined, so it has to be caught before the
    // length becomes an int.
    for (double length : {0.0, -8.0, 6.0, 100.0, std::nan("")})
    {
        Fft fft(length);
        EXPECT_EQ(fft.length(), 0) << length;
        std::vector<float> in(8, 1.0f), out(8, 5.0f);
        fft.Forward(out.data(), in.data());
        fft.Inverse(in.data(), out.data());
        // Both calls above had out as their destination, so the untouched 5s cover Forward and
        // Inverse together.
        EXPECT_EQ(out, std::vector<float>(8, 5.0f)) << length;
    }
}

} // namespace
