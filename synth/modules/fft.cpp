/*
 * Computes the real transform by joining short spectra into longer ones, and its inverse by
 * splitting them again in the opposite order. The constructor prepares the tables, which the
 * transforms only read. Lengths 1 and 2 share one helper, length 4 is written out in each
 * direction, and from 8 on the passes alternate between the caller's output and the scratch
 * buffer. Forward gathers its input through the bit-reversal table at the start; the inverse
 * scatters through it at the end.
 */
#include "synth/modules/fft.h"

#include <cmath>
#include <utility>

namespace OSVEL
{

namespace
{

constexpr double kLongestLength = 1073741824.0; // 2^30: the bit-reversal table stays addressable

} // namespace

Fft::Fft(double length)
{
    // Anything but an exact power of two would let the passes run past the caller's arrays.
    if (!(length >= 1.0 && length <= kLongestLength))
        return;
    // Adding 0.5 rounds away the error of the logarithms. A length of 1000 gives 10 bits, and the
    // comparison with 1024 then rejects it.
    const int32_t bits = static_cast<int32_t>(std::floor(std::log(length) / std::log(2.0) + 0.5));
    const int32_t n = static_cast<int32_t>(length);
    if (n != (int32_t{1} << bits))
        return;
    length_ = n;
    bitCount_ = bits;

    // Entry c is the bit-reversed increment of entry c - 1.
    bitReverse_.assign(static_cast<size_t>(n), 0);
    int32_t r = 0;
    for (int32_t c = 1; c < n; ++c)
    {
        // Adds one from the top bit down, carrying to the right while a bit flips to 0. For n = 8
        // the entries run 0, 4, 2, 6, 1, 5, 3, 7.
        int32_t b = n / 2;
        r ^= b;
        while ((r & b) == 0)
        {
            b /= 2;
            r ^= b;
        }
        bitReverse_[static_cast<size_t>(c)] = r;
    }

    if (bits >= 4)
    {
        const double pi = 4.0 * std::atan(1.0);
        // The sub-tables of 4, 8, ... n/4 entries add up to n/2 - 4; for n = 32 that is 4 + 8 =
        // 12.
        cosineTable_.resize(static_cast<size_t>(n / 2 - 4));
        for (int32_t p = 3; p < bits; ++p)
        {
            const int32_t L = int32_t{1} << (p - 1);
            for (int32_t i = 0; i < L; ++i)
                cosineTable_[static_cast<size_t>(L - 4 + i)] =
                    static_cast<float>(std::cos(i * pi / (2.0 * L)));
        }
    }
    sqrt2Half_ = static_cast<float>(std::sqrt(2.0) * 0.5);
    if (bits >= 3)
        scratch_.resize(static_cast<size_t>(n));
}

bool Fft::TransformedAsTrivial(float* out, const float* in) const
{
    // Reporting true makes both transforms return with the output untouched.
    if (length_ == 0)
        return true;
    // Lengths 1 and 2 are their own inverse.
    if (bitCount_ == 0)
    {
        out[0] = in[0];
        return true;
    }
    if (bitCount_ == 1)
    {
        out[0] = in[0] + in[1];
        out[1] = in[0] - in[1];
        return true;
    }
    return false;
}

void Fft::Forward(float* out, const float* in)
{
    if (TransformedAsTrivial(out, in))
        return;
    if (bitCount_ > 2)
    {
        ForwardPasses(out, in);
        return;
    }
    out[1] = in[0] - in[2];
    out[3] = in[1] - in[3];
    out[0] = (in[0] + in[2]) + (in[1] + in[3]);
    out[2] = (in[0] + in[2]) - (in[1] + in[3]);
}

void Fft::ForwardPasses(float* out, const float* in)
{
    const int32_t N = length_;
    const int32_t* br = bitReverse_.data();
    // The two working arrays alternate so that the last pass lands in `out`.
    float* D = (bitCount_ & 1) ? scratch_.data() : out;
    float* S = (bitCount_ & 1) ? out : scratch_.data();

    // Stages one and two together: each group of four becomes a finished length-4 spectrum in the
    // stored layout.
    for (int32_t c = 0; c < N; c += 4)
    {
        const float x0 = in[br[c]], x1 = in[br[c + 1]], x2 = in[br[c + 2]], x3 = in[br[c + 3]];
        D[c + 1] = x0 - x1;
        D[c + 3] = x2 - x3;
        const float a = x0 + x1;
        const float b = x2 + x3;
        D[c] = a + b;
        D[c + 2] = a - b;
    }

    for (int32_t c = 0; c < N; c += 8)
    {
        S[c] = D[c] + D[c + 4];
        S[c + 4] = D[c] - D[c + 4];
        // The middle bin's rotation is a quarter turn, so the two real values are only copied, one
        // as real part and one as negated imaginary part.
        S[c + 2] = D[c + 2];
        S[c + 6] = D[c + 6];
        const float v = (D[c + 5] - D[c + 7]) * sqrt2Half_;
        S[c + 1] = D[c + 1] + v;
        S[c + 3] = D[c + 1] - v;
        const float w = (D[c + 5] + D[c + 7]) * sqrt2Half_;
        S[c + 5] = w + D[c + 3];
        S[c + 7] = w - D[c + 3];
    }

    for (int32_t p = 3; p < bitCount_; ++p)
    {
        const int32_t n = int32_t{1} << p;
        const int32_t h = n / 2;
        const float* T = cosineTable_.data() + (h - 4);
        for (int32_t c = 0; c < N; c += 2 * n)
        {
            D[c] = S[c] + S[c + n];
            D[c + n] = S[c] - S[c + n];
            D[c + h] = S[c + h];
            D[c + n + h] = S[c + n + h];
            for (int32_t i = 1; i < h; ++i)
            {
                const float co = T[i];
                // The sine is the cosine table read from its other end: for h = 4 and i = 1, T[3]
                // = cos(67.5 degrees) = sin(22.5 degrees). Index i = 0 would read past the
                // sub-table, so the lines above the loop handle it.
                const float si = T[h - i];
                const float v = S[c + n + i] * co - S[c + n + h + i] * si;
                D[c + i] = S[c + i] + v;
                D[c + n - i] = S[c + i] - v;
                const float w = S[c + n + i] * si + S[c + n + h + i] * co;
                D[c + n + i] = w + S[c + h + i];
                D[c + 2 * n - i] = w - S[c + h + i];
            }
        }
        std::swap(D, S);
    }
}

void Fft::Inverse(const float* in, float* out)
{
    if (TransformedAsTrivial(out, in))
        return;
    if (bitCount_ > 2)
    {
        InversePasses(in, out);
        return;
    }
    // Bin 1 counts twice because its mirror, bin 3, is not stored. The spectrum 1, 1, 1, 0 of a
    // unit impulse gives 4, 0, 0, 0, which is N times the signal.
    const float a = in[0] + in[2];
    const float b = in[0] - in[2];
    out[0] = a + 2.0f * in[1];
    out[2] = a - 2.0f * in[1];
    out[1] = b + 2.0f * in[3];
    out[3] = b - 2.0f * in[3];
}

void Fft::InversePasses(const float* in, float* out)
{
    const int32_t N = length_;
    // The passes only ever read `in`: each one writes D, which the next one reads while the spare
    // array takes its place; the parity choice makes the third stage always write the scratch buffer.
    const float* S = in;
    float* D = (bitCount_ & 1) ? scratch_.data() : out;
    float* spare = (bitCount_ & 1) ? out : scratch_.data();

    for (int32_t p = bitCount_ - 1; p >= 3; --p)
    {
        const int32_t n = int32_t{1} << p;
        const int32_t h = n / 2;
        const float* T = cosineTable_.data() + (h - 4);
        for (int32_t c = 0; c < N; c += 2 * n)
        {
            D[c] = S[c] + S[c + n];
            D[c + n] = S[c] - S[c + n];
            // The sums and differences around it return twice the forward stage's inputs, so the
            // bins that stage merely copied are doubled to match.
            D[c + h] = 2.0f * S[c + h];
            D[c + n + h] = 2.0f * S[c + n + h];
            for (int32_t i = 1; i < h; ++i)
            {
                D[c + i] = S[c + i] + S[c + n - i];
                D[c + h + i] = S[c + n + i] - S[c + 2 * n - i];
                const float co = T[i];
                const float si = T[h - i];
                const float vr = S[c + i] - S[c + n - i];
                const float vi = S[c + n + i] + S[c + 2 * n - i];
                // Rotates back by the same angle: the forward products cancel and leave twice the
                // original pair, as co * co + si * si is 1.
                D[c + n + i] = vr * co + vi * si;
                D[c + n + h + i] = vi * co - vr * si;
            }
        }
        float* written = D;
        D = spare;
        spare = written;
        S = written;
    }

    // For length 8 the loop above does not run, and this stage reads the caller's spectrum
    // directly.
    for (int32_t c = 0; c < N; c += 8)
    {
        D[c] = S[c] + S[c + 4];
        D[c + 4] = S[c] - S[c + 4];
        D[c + 2] = 2.0f * S[c + 2];
        D[c + 6] = 2.0f * S[c + 6];
        D[c + 1] = S[c + 1] + S[c + 3];
        D[c + 3] = S[c + 5] - S[c + 7];
        const float vr = S[c + 1] - S[c + 3];
        const float vi = S[c + 5] + S[c + 7];
        D[c + 5] = (vr + vi) * sqrt2Half_;
        D[c + 7] = (vi - vr) * sqrt2Half_;
    }

    const int32_t* br = bitReverse_.data();
    // The writes to out jump about in bit-reversed order, so D has to be the scratch buffer here;
    // reading from out itself would meet values already overwritten.
    for (int32_t c = 0; c < N; c += 4)
    {
        const float a = D[c] + D[c + 2];
        const float b = D[c] - D[c + 2];
        const float g = 2.0f * D[c + 1];
        const float k = 2.0f * D[c + 3];
        out[br[c]] = a + g;
        out[br[c + 1]] = a - g;
        out[br[c + 2]] = b + k;
        out[br[c + 3]] = b - k;
    }
}

} // namespace OSVEL
