#include "effect/dsp/float_fft.h"

#include "effect/dsp/aligned_memory.h"

#include <cmath>

namespace DSP
{

namespace
{

const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;
const float kSqrtHalf = 0.70710677f;

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

bool Accepts(const float* x, int n, int minimum)
{
    return x != nullptr && n >= minimum && IsPowerOfTwo(n);
}

// The library functions in double, rounded once to single precision.
float Cos(float angle)
{
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

float Sin(float angle)
{
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

void Scale(float* x, int count, float factor)
{
    for (int i = 0; i < count; ++i)
        x[i] *= factor;
}

void SumDifference(float* x, int i, int j)
{
    const float a = x[i];
    x[i] = a + x[j];
    x[j] = a - x[j];
}

void BitReverseReals(float* x, int n)
{
    int j = 0;
    for (int i = 0; i < n - 1; ++i)
    {
        if (i < j)
        {
            const float t = x[i];
            x[i] = x[j];
            x[j] = t;
        }
        int k = n / 2;
        while (k <= j)
        {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

void BitReversePairs(int N, float* x)
{
    for (int i = 0; i < N; ++i)
    {
        const int j = BitReverseIndex(i, N);
        if (i < j)
        {
            const float re = x[2 * i];
            const float im = x[2 * i + 1];
            x[2 * i] = x[2 * j];
            x[2 * i + 1] = x[2 * j + 1];
            x[2 * j] = re;
            x[2 * j + 1] = im;
        }
    }
}

void RealFftCore(float* x, int n)
{
    BitReverseReals(x, n);
    for (int i = 0; i < n; i += 2)
        SumDifference(x, i, i + 1);

    for (int span = 4; span <= n; span *= 2)
    {
        const int half = span / 2;
        const int quarter = span / 4;
        const float e = kTwoPi / static_cast<float>(span);
        for (int i = 0; i < n; i += span)
        {
            SumDifference(x, i, i + half);
            x[i + half + quarter] = -x[i + half + quarter];
        }
        float a = 0.0f;
        for (int j = 1; j < quarter; ++j)
        {
            a += e;
            const float cc = Cos(a);
            const float ss = Sin(a);
            for (int i = 0; i < n; i += span)
            {
                const int i1 = i + j;
                const int i2 = i - j + half;
                const int i3 = i1 + half;
                const int i4 = i - j + span;
                const float t1 = cc * x[i3] + ss * x[i4];
                const float t2 = ss * x[i3] - cc * x[i4];
                x[i4] = x[i2] - t2;
                x[i3] = -x[i2] - t2;
                x[i2] = x[i1] - t1;
                x[i1] = x[i1] + t1;
            }
        }
    }
    Scale(x, n, 1.0f / static_cast<float>(n));
}

// Length-two butterflies at the positions the split-radix decomposition leaves for them.
void SplitRadixPairs(float* x, int n)
{
    for (int is = 0, id = 4; is < n - 1; is = 2 * id - 2, id *= 4)
        for (int i = is; i < n; i += id)
            SumDifference(x, i, i + 1);
}

struct Octet
{
    int i1, i2, i3, i4, i5, i6, i7, i8;
};

struct TripleTwiddle
{
    float cc1, ss1, cc3, ss3;
};

// The L-shaped butterflies of one split-radix stage of length n2 over all its blocks: first the
// corner butterflies of each block (offset 0, and n2/8 where the stage is long enough), then one
// group per twiddle index j = 1 .. n2/8 - 1 sharing the twiddles of a and 3a, a = j 2 pi / n2.
template <typename Corner, typename General>
void SplitRadixStage(int n, int n2, Corner corner, General general)
{
    const int n4 = n2 / 4;
    const int n8 = n2 / 8;
    for (int is = 0, id = 2 * n2; is < n; is = 2 * id - n2, id *= 4)
        for (int i = is; i < n; i += id)
            corner(i, n4, n8);

    const float e = kTwoPi / static_cast<float>(n2);
    for (int j = 1; j < n8; ++j)
    {
        const float a = static_cast<float>(j) * e;
        const float a3 = 3.0f * a;
        const TripleTwiddle w = {Cos(a), Sin(a), Cos(a3), Sin(a3)};
        for (int is = 0, id = 2 * n2; is < n; is = 2 * id - n2, id *= 4)
        {
            for (int i = is; i < n; i += id)
            {
                Octet o;
                o.i1 = i + j;
                o.i2 = o.i1 + n4;
                o.i3 = o.i2 + n4;
                o.i4 = o.i3 + n4;
                o.i5 = i + n4 - j;
                o.i6 = o.i5 + n4;
                o.i7 = o.i6 + n4;
                o.i8 = o.i7 + n4;
                general(o, w);
            }
        }
    }
}

void RealFftSplitRadixCore(float* x, int n)
{
    BitReverseReals(x, n);
    SplitRadixPairs(x, n);

    const auto corner = [x](int i, int n4, int n8)
    {
        int i1 = i;
        int i2 = i1 + n4;
        int i3 = i2 + n4;
        int i4 = i3 + n4;
        float t1 = x[i4] + x[i3];
        x[i4] = x[i4] - x[i3];
        x[i3] = x[i1] - t1;
        x[i1] = x[i1] + t1;
        if (n4 == 1)
            return;
        i1 += n8;
        i2 += n8;
        i3 += n8;
        i4 += n8;
        t1 = (x[i3] + x[i4]) * kSqrtHalf;
        const float t2 = (x[i3] - x[i4]) * kSqrtHalf;
        x[i4] = x[i2] - t1;
        x[i3] = -x[i2] - t1;
        x[i2] = x[i1] - t2;
        x[i1] = x[i1] + t2;
    };
    const auto general = [x](const Octet& o, const TripleTwiddle& w)
    {
        float t1 = x[o.i3] * w.cc1 + x[o.i7] * w.ss1;
        float t2 = x[o.i7] * w.cc1 - x[o.i3] * w.ss1;
        float t3 = x[o.i4] * w.cc3 + x[o.i8] * w.ss3;
        float t4 = x[o.i8] * w.cc3 - x[o.i4] * w.ss3;
        const float t5 = t1 + t3;
        const float t6 = t2 + t4;
        t3 = t1 - t3;
        t4 = t2 - t4;
        t2 = x[o.i6] + t6;
        x[o.i3] = t6 - x[o.i6];
        x[o.i8] = t2;
        t2 = x[o.i2] - t3;
        x[o.i7] = -x[o.i2] - t3;
        x[o.i4] = t2;
        t1 = x[o.i1] + t5;
        x[o.i6] = x[o.i1] - t5;
        x[o.i1] = t1;
        t1 = x[o.i5] + t4;
        x[o.i5] = x[o.i5] - t4;
        x[o.i2] = t1;
    };
    for (int n2 = 4; n2 <= n; n2 *= 2)
        SplitRadixStage(n, n2, corner, general);
    Scale(x, n, 1.0f / static_cast<float>(n));
}

// Undoes the stages of RealFftSplitRadixCore in reverse order, each without its scaling, so the
// result is n times the inverse of the forward stages' input.
void RealIfftSplitRadixCore(float* x, int n)
{
    const auto corner = [x](int i, int n4, int n8)
    {
        int i1 = i;
        int i2 = i1 + n4;
        int i3 = i2 + n4;
        int i4 = i3 + n4;
        float t1 = x[i1] - x[i3];
        x[i1] = x[i1] + x[i3];
        x[i2] = 2.0f * x[i2];
        x[i3] = t1 - 2.0f * x[i4];
        x[i4] = t1 + 2.0f * x[i4];
        if (n4 == 1)
            return;
        i1 += n8;
        i2 += n8;
        i3 += n8;
        i4 += n8;
        t1 = (x[i2] - x[i1]) * kSqrtHalf;
        const float t2 = (x[i4] + x[i3]) * kSqrtHalf;
        x[i1] = x[i1] + x[i2];
        x[i2] = x[i4] - x[i3];
        x[i3] = 2.0f * (-t2 - t1);
        x[i4] = 2.0f * (-t2 + t1);
    };
    const auto general = [x](const Octet& o, const TripleTwiddle& w)
    {
        float t1 = x[o.i1] - x[o.i6];
        x[o.i1] = x[o.i1] + x[o.i6];
        float t2 = x[o.i5] - x[o.i2];
        x[o.i5] = x[o.i2] + x[o.i5];
        const float t3 = x[o.i8] + x[o.i3];
        x[o.i6] = x[o.i8] - x[o.i3];
        float t4 = x[o.i4] + x[o.i7];
        x[o.i2] = x[o.i4] - x[o.i7];
        const float t5 = t1 - t4;
        t1 = t1 + t4;
        t4 = t2 - t3;
        t2 = t2 + t3;
        x[o.i3] = t5 * w.cc1 + t4 * w.ss1;
        x[o.i7] = -t4 * w.cc1 + t5 * w.ss1;
        x[o.i4] = t1 * w.cc3 - t2 * w.ss3;
        x[o.i8] = t2 * w.cc3 + t1 * w.ss3;
    };
    for (int n2 = n; n2 >= 4; n2 /= 2)
        SplitRadixStage(n, n2, corner, general);
    SplitRadixPairs(x, n);
    BitReverseReals(x, n);
}

// Split layout of the first n floats into the packed layout, through tmp (n floats).
void SplitToPacked(float* x, int n, float* tmp)
{
    tmp[0] = x[0];
    tmp[1] = x[n / 2];
    for (int k = 1; k < n / 2; ++k)
    {
        tmp[2 * k] = x[k];
        tmp[2 * k + 1] = x[n - k];
    }
    for (int i = 0; i < n; ++i)
        x[i] = tmp[i];
}

void RealFftFactoredCore(float* x, int n)
{
    const int h0 = n / 2;
    for (int h = h0; h >= 2; h /= 2)
        for (int i = 0; i < h; ++i)
            SumDifference(x, i, i + h);
    SumDifference(x, 0, 1);
    x[3] = -x[3];

    const float u = kPi / static_cast<float>(n);
    int m = 1;
    for (int q0 = n / 4, r0 = n / 8, blocks = 1; q0 > 1; q0 /= 2, r0 /= 2, blocks *= 2)
    {
        for (int block = 0; block < blocks; ++block, ++m)
        {
            const float t = static_cast<float>(FactorOrderIndex(m, h0)) * u;
            const float c2 = 2.0f * Cos(t);
            const float s2 = 2.0f * Sin(t);
            for (int q = q0, r = r0; q > 1; q /= 2, r /= 2)
            {
                const int base = 2 * m * q;
                for (int j = 0; j < r; ++j)
                {
                    const float a0 = x[base + j];
                    const float a1 = x[base + q + j];
                    const float a2 = x[base + r + j];
                    const float a3 = x[base + r + q + j];
                    x[base + j] = (a0 + a1) + c2 * a2;
                    x[base + q + j] = (a0 + a1) - c2 * a2;
                    x[base + r + j] = (a2 + a3) + c2 * a1;
                    x[base + r + q + j] = (a2 + a3) - c2 * a1;
                }
            }
            const int b = 4 * m;
            x[b] = x[b] - x[b + 1] * c2 / 2.0f;
            x[b + 1] = -x[b + 1] * s2 / 2.0f;
            x[b + 2] = x[b + 2] + x[b + 3] * c2 / 2.0f;
            x[b + 3] = -x[b + 3] * s2 / 2.0f;
        }
    }
    Scale(x, n, 1.0f / static_cast<float>(n));
}

float TwiddleAngle(int m, int s, int N)
{
    return static_cast<float>(m * s) * kTwoPi / static_cast<float>(N);
}

// One radix-2 pass over complex pairs h apart: the twiddle of index m serves the pair at
// offset m of every block of 2h.
template <typename Butterfly> void RadixTwoPass(float* x, int N, int h, int s, Butterfly butterfly)
{
    for (int m = 0; m < h; ++m)
    {
        const float angle = TwiddleAngle(m, s, N);
        const float c = Cos(angle);
        const float sn = Sin(angle);
        for (int start = 0; start < N; start += 2 * h)
        {
            float* a = x + 2 * (start + m);
            butterfly(a, a + 2 * h, c, sn);
        }
    }
}

void DifCore(float* x, int N)
{
    const auto butterfly = [](float* a, float* b, float c, float sn)
    {
        const float dr = a[0] - b[0];
        const float di = a[1] - b[1];
        a[0] = a[0] + b[0];
        a[1] = a[1] + b[1];
        b[0] = dr * c + di * sn;
        b[1] = di * c - dr * sn;
    };
    for (int h = N / 2, s = 1; h >= 1; h /= 2, s *= 2)
        RadixTwoPass(x, N, h, s, butterfly);
}

void DitCore(float* x, int N)
{
    const auto butterfly = [](float* a, float* b, float c, float sn)
    {
        const float tr = b[0] * c - b[1] * sn;
        const float ti = b[0] * sn + b[1] * c;
        b[0] = a[0] - tr;
        b[1] = a[1] - ti;
        a[0] = a[0] + tr;
        a[1] = a[1] + ti;
    };
    for (int h = 1, s = N / 2; h <= N / 2; h *= 2, s /= 2)
        RadixTwoPass(x, N, h, s, butterfly);
}

// The even and odd parts of the mirrored pairs p and q = M - p, as both split steps use them.
struct MirrorTerms
{
    float f3, f4, f8, f9, u, v;
};

MirrorTerms Mirror(const float* p, const float* q, float f3, float c, float s)
{
    MirrorTerms t;
    t.f3 = f3;
    t.f8 = (p[0] + q[0]) * 0.5f;
    t.f4 = (p[1] - q[1]) * 0.5f;
    t.f9 = (p[1] + q[1]) * 0.5f;
    t.u = c * t.f3 - s * t.f9;
    t.v = c * t.f9 + s * t.f3;
    return t;
}

// Walks the mirrored pairs p = 1 .. M/2 and q = M - p with the angle p pi / M, summed step by
// step as both split steps do.
template <typename Combine> void MirroredPairs(float* x, int M, Combine combine)
{
    const float step = kPi / static_cast<float>(M);
    float angle = 0.0f;
    for (int pi = 1, qi = M - 1; pi <= qi; ++pi, --qi)
    {
        angle += step;
        combine(x + 2 * pi, x + 2 * qi, Cos(angle), Sin(angle));
    }
}

void SplitPostCore(float* x, int M)
{
    SumDifference(x, 0, 1);
    const auto combine = [](float* p, float* q, float c, float s)
    {
        const MirrorTerms t = Mirror(p, q, (q[0] - p[0]) * 0.5f, c, s);
        p[0] = t.v + t.f8;
        p[1] = t.u + t.f4;
        q[0] = t.f8 - t.v;
        q[1] = t.u - t.f4;
    };
    MirroredPairs(x, M, combine);
}

void SplitPreCore(float* x, int M)
{
    const float a = x[0];
    const float b = x[1];
    x[0] = (a + b) * 0.5f;
    x[1] = (a - b) * 0.5f;
    const auto combine = [](float* p, float* q, float c, float s)
    {
        const MirrorTerms t = Mirror(p, q, -((q[0] - p[0]) * 0.5f), c, s);
        q[0] = t.v + t.f8;
        p[0] = t.f8 - t.v;
        p[1] = t.u + t.f4;
        q[1] = t.u - t.f4;
    };
    MirroredPairs(x, M, combine);
}

void FactoredToPacked(float* x, int n, float* tmp)
{
    const int pairs = n / 2;
    for (int i = 1; i < pairs; ++i)
    {
        const int k = FactorOrderIndex(i, pairs);
        tmp[2 * k] = x[2 * i];
        tmp[2 * k + 1] = x[2 * i + 1];
    }
    for (int i = 2; i < n; ++i)
        x[i] = tmp[i];
}

void RealFftViaComplexCore(float* x, int n)
{
    const int M = n / 2;
    DifCore(x, M);
    BitReversePairs(M, x);
    SplitPostCore(x, M);
    Scale(x, n, 1.0f / static_cast<float>(n));
}

void RealIfftViaComplexCore(float* x, int n)
{
    const int M = n / 2;
    SplitPreCore(x, M);
    BitReversePairs(M, x);
    DitCore(x, M);
    Scale(x, n, 2.0f);
}

void ComplexFftCore(float* x, int N)
{
    DifCore(x, N);
    BitReversePairs(N, x);
    Scale(x, 2 * N, 1.0f / static_cast<float>(N));
}

void ComplexIfftCore(float* x, int N)
{
    BitReversePairs(N, x);
    DitCore(x, N);
}

using Core = void (*)(float* x, int n);
using Relayer = void (*)(float* x, int n, float* tmp);

bool Run(float* x, int n, int minimum, Core core)
{
    if (!Accepts(x, n, minimum))
        return false;
    core(x, n);
    return true;
}

// The temporary array is obtained first, so a failure leaves x as it was.
bool RunRelaid(float* x, int n, Core core, Relayer relay)
{
    if (!Accepts(x, n, 4))
        return false;
    float* tmp = AlignedFloatAlloc(n);
    if (!tmp)
        return false;
    core(x, n);
    relay(x, n, tmp);
    AlignedFloatFree(tmp);
    return true;
}

} // namespace

bool RealFft(float* x, int n)
{
    return Run(x, n, 2, RealFftCore);
}

bool RealFftSplitRadix(float* x, int n)
{
    return Run(x, n, 4, RealFftSplitRadixCore);
}

bool RealIfftSplitRadix(float* x, int n)
{
    return Run(x, n, 4, RealIfftSplitRadixCore);
}

bool RealFftPacked(float* x, int n)
{
    return RunRelaid(x, n, RealFftCore, SplitToPacked);
}

bool RealFftSplitRadixPacked(float* x, int n)
{
    return RunRelaid(x, n, RealFftSplitRadixCore, SplitToPacked);
}

bool RealFftFactored(float* x, int n)
{
    return Run(x, n, 4, RealFftFactoredCore);
}

bool RealFftFactoredPacked(float* x, int n)
{
    return RunRelaid(x, n, RealFftFactoredCore, FactoredToPacked);
}

bool RealFftViaComplex(float* x, int n)
{
    return Run(x, n, 4, RealFftViaComplexCore);
}

bool RealIfftViaComplex(float* x, int n)
{
    return Run(x, n, 4, RealIfftViaComplexCore);
}

bool ComplexFft(float* x, int N)
{
    return Run(x, N, 1, ComplexFftCore);
}

bool ComplexIfft(float* x, int N)
{
    return Run(x, N, 1, ComplexIfftCore);
}

bool BitReverseComplex(int N, float* x)
{
    return Run(x, N, 1, [](float* pairs, int count) { BitReversePairs(count, pairs); });
}

int BitReverseIndex(int i, int n)
{
    if (!IsPowerOfTwo(n) || i < 0 || i >= n)
        return -1;
    int reversed = 0;
    for (int bit = 1; bit < n; bit <<= 1)
    {
        reversed = (reversed << 1) | (i & 1);
        i >>= 1;
    }
    return reversed;
}

int FactorOrderIndex(int i, int N)
{
    // i = 0 would never leave the shifts below.
    if (!IsPowerOfTwo(N) || N < 2 || i < 1 || i >= N)
        return -1;
    int s = 0;
    int m = N;
    for (;;)
    {
        while ((i & 1) == 0)
        {
            i >>= 1;
            m >>= 1;
        }
        m >>= 1;
        s += m;
        i >>= 1;
        if (i == 0)
            return 2 * s - m;
        while ((i & 1) == 0)
        {
            i >>= 1;
            m >>= 1;
        }
        m >>= 1;
        s -= m;
        i >>= 1;
        if (i == 0)
            return m + 2 * s;
    }
}

bool DifPasses(float* x, int N)
{
    return Run(x, N, 1, DifCore);
}

bool DitPasses(float* x, int N)
{
    return Run(x, N, 1, DitCore);
}

bool RealSplitPost(float* x, int M)
{
    return Run(x, M, 1, SplitPostCore);
}

bool RealSplitPre(float* x, int M)
{
    return Run(x, M, 1, SplitPreCore);
}

} // namespace DSP
