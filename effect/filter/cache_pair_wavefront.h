#pragma once
// The wavefront run of a chain of sections, for one instruction set (Isa), included by that
// set's kernel file only. Its templates sit in an unnamed namespace on purpose: each kernel
// file compiles its own copy with its own instructions, and no copy may stand in for another's.
//
// Isa provides the vector type V holding kSections (1 or 2) sections of both channels (left in
// the even lanes), and:
//   Add, Sub, Mul, Splat                 plain IEEE double arithmetic, lane by lane
//   Gather(s, a, b, field), Scatter      a field of sections a (and b) to and from the chain
//   Join(x, wrapped)                     vector 0's input: the new frame into its first section,
//                                        wrapped (two lanes) into its second
//   Low(v), High(v)                      the lanes of the first or the second section
//   Narrow(v, first, second)             the chosen sections' lanes rounded to float and back
//   Offsets(first, second)               1e-19 in the lanes of the sections that begin a cascade,
//                                        -0 (which adds nothing, not even to -0) in the others
//   Mask(first, second), Select(m, a, b) lanes of the active sections, a where m is set, else b
//
// Section j works on frame t - Delay(j) at step t, so all sections of the chain are busy at once
// and none waits for the recursion of the one before it. Steps where some sections have no frame
// (near the start and the end of the block) run masked: those sections keep their state.
//
// With one section per vector, vector j holds section j and Delay(j) = j. With two, vector g
// holds sections g and G + g of the chain's 2G: each vector takes the whole output of the one
// before it, and only vector 0 takes its second section's input from the last vector's first
// section, through a short ring of steps. The ring's delay makes the loop of dependences that
// runs through all vectors long enough in steps that no step waits for it.

#include "effect/filter/cache_pair_kernels.h"

#include <emmintrin.h>
#include <utility>

namespace DSP
{
namespace lanes
{
namespace
{

const double kGlideFactor = 0.004;
const double kTinyOffset = 1e-19;

// The steps are small and many; each must be compiled into its loop with its constants.
#define LANES_INLINE inline __attribute__((always_inline))

template <class Isa, int32_t S0, int32_t S1> class Wavefront
{
public:
    using V = typename Isa::V;
    static constexpr int32_t kSections = 2 * (S0 + S1);
    static constexpr int32_t kPerVector = Isa::kSections;
    static constexpr int32_t kVectors = kSections / kPerVector;
    static_assert(kSections % kPerVector == 0, "whole vectors");

    explicit Wavefront(const Chain& chain)
    {
        for (int32_t g = 0; g < kVectors; ++g)
        {
            const Section& a = chain.sections[SectionOf(g, 0)];
            const Section& b = chain.sections[SectionOf(g, kPerVector - 1)];
            glide[g] = !a.still || !b.still;
            for (int32_t c = 0; c < kCoefficients; ++c)
            {
                run[g][c] = Isa::Gather(a.run[c], b.run[c]);
                // Only a gliding vector reads its targets.
                if (glide[g])
                    target[g][c] = Isa::Gather(a.target[c], b.target[c]);
            }
            w1[g] = Isa::Gather(a.w1, b.w1);
            w2[g] = Isa::Gather(a.w2, b.w2);
            out[g] = Isa::Splat(0.0);
        }
        for (__m128d& r : ring)
            r = _mm_setzero_pd();
    }

    void store(Chain& chain) const
    {
        for (int32_t g = 0; g < kVectors; ++g)
        {
            Section& a = chain.sections[SectionOf(g, 0)];
            Section& b = chain.sections[SectionOf(g, kPerVector - 1)];
            // A settled vector's running coefficients are as they came.
            if (glide[g])
                for (int32_t c = 0; c < kCoefficients; ++c)
                    Isa::Scatter(run[g][c], a.run[c], b.run[c]);
            Isa::Scatter(w1[g], a.w1, b.w1);
            Isa::Scatter(w2[g], a.w2, b.w2);
        }
    }

    void process(int32_t n, const float* inLeft, const float* inRight, float* outLeft, float* outRight)
    {
        io = {inLeft, inRight, outLeft, outRight, n};
        bool anyGlide = false;
        for (int32_t g = 0; g < kVectors; ++g)
            anyGlide = anyGlide || glide[g];
        // Settled coefficients (the usual case) need no glide code at all.
        if (anyGlide)
            processAll<true>();
        else
            processAll<false>();
    }

private:
    struct Io
    {
        const float* inLeft;
        const float* inRight;
        float* outLeft;
        float* outRight;
        int32_t n;
    };

    // How long vector 0's second section waits for its input; 0 with one section per vector.
    static constexpr int32_t RingDelay()
    {
        if (kPerVector == 1)
            return 0;
        // The loop runs through every vector once; one step more than there are vectors keeps
        // it off the critical path (measured: longer delays only add steps).
        return kVectors + 1;
    }
    static constexpr int32_t kRingDelay = RingDelay();
    static constexpr int32_t kRingSize = 16;
    static_assert(kRingDelay < kRingSize, "the ring holds the delay");

    // The chain index of the first (half 0) or second (half 1) section of vector g.
    static constexpr int32_t SectionOf(int32_t g, int32_t half) { return half == 0 ? g : kVectors + g; }
    // The frames section j is behind the chain's input.
    static constexpr int32_t Delay(int32_t j)
    {
        return j < kVectors ? j : (j - kVectors) + (kVectors - 1) + kRingDelay;
    }
    static constexpr int32_t kLastDelay = Delay(kSections - 1);

    // Section j begins a cascade (its input gets the offset) or the second pair (its input is
    // the first pair's output as a float block holds it).
    static constexpr bool CascadeStart(int32_t j)
    {
        return j < 2 * S0 ? j % S0 == 0 : (j - 2 * S0) % S1 == 0;
    }
    static constexpr bool PairStart(int32_t j) { return S1 > 0 && j == 2 * S0; }

    template <bool Glides> void processAll()
    {
        const int32_t n = io.n;
        const int32_t steps = n + kLastDelay;
        int32_t t = 0;
        // Filling: the first sections take the first frames.
        for (; t < kLastDelay && t < steps; ++t)
            step<true, Glides>(t);
        // Every section busy.
        for (; t < n; ++t)
            step<false, Glides>(t);
        // Draining: the last sections finish the last frames.
        for (; t < steps; ++t)
            step<true, Glides>(t);
    }

    template <bool Masked, bool Glides> LANES_INLINE void step(int32_t t)
    {
        // Masked steps may lie after the last input.
        const __m128d x = !Masked || t < io.n ? Frame(t) : _mm_setzero_pd();
        stepFrom<Masked, Glides>(x, t, std::make_integer_sequence<int32_t, kVectors>());
        if constexpr (kPerVector == 2)
            ring[t & (kRingSize - 1)] = Isa::Low(out[kVectors - 1]);
        const int32_t i = t - kLastDelay;
        if (!Masked || i >= 0)
            Emit(kPerVector == 2 ? Isa::High(out[kVectors - 1]) : Isa::Low(out[kVectors - 1]), i);
    }

    LANES_INLINE __m128d Frame(int32_t t) const
    {
        return _mm_set_pd(static_cast<double>(io.inRight[t]), static_cast<double>(io.inLeft[t]));
    }

    LANES_INLINE void Emit(__m128d y, int32_t i) const
    {
        const __m128 f = _mm_cvtpd_ps(y);
        io.outLeft[i] = _mm_cvtss_f32(f);
        io.outRight[i] = _mm_cvtss_f32(_mm_shuffle_ps(f, f, 1));
    }

    static LANES_INLINE bool Active(int32_t t, int32_t j, int32_t n)
    {
        return t - Delay(j) >= 0 && t - Delay(j) < n;
    }

    // running + ((target - running) x 0.004 + 1e-19), as the plain glide.
    static LANES_INLINE V Glide(V running, V goal)
    {
        return Isa::Add(running, Isa::Add(Isa::Mul(Isa::Sub(goal, running), Isa::Splat(kGlideFactor)),
                                          Isa::Splat(kTinyOffset)));
    }

    // The vectors from the last to the first, so that each reads the output the one before it
    // had in the step before.
    template <bool Masked, bool Glides, int32_t... G>
    LANES_INLINE void stepFrom(__m128d x, int32_t t, std::integer_sequence<int32_t, G...>)
    {
        (vector<kVectors - 1 - G, Masked, Glides>(x, t), ...);
    }

    template <int32_t g, bool Masked, bool Glides> LANES_INLINE void vector(__m128d x, int32_t t)
    {
        constexpr int32_t first = SectionOf(g, 0);
        constexpr int32_t second = SectionOf(g, 1);
        constexpr bool two = kPerVector == 2;
        V v;
        if constexpr (g > 0)
            v = out[g - 1];
        else if constexpr (two)
            v = Isa::Join(x, ring[(t - kRingDelay) & (kRingSize - 1)]);
        else
            v = Isa::Join(x, x);
        if constexpr (PairStart(first) || (two && PairStart(second)))
            v = Isa::Narrow(v, PairStart(first), two && PairStart(second));
        if constexpr (CascadeStart(first) || (two && CascadeStart(second)))
            v = Isa::Add(v, Isa::Offsets(CascadeStart(first), two && CascadeStart(second)));

        V a1 = run[g][kA1], a2 = run[g][kA2], b0 = run[g][kB0], b1 = run[g][kB1], b2 = run[g][kB2];
        const bool glides = Glides && glide[g];
        if (glides)
        {
            a1 = Glide(a1, target[g][kA1]);
            a2 = Glide(a2, target[g][kA2]);
            b0 = Glide(b0, target[g][kB0]);
            b1 = Glide(b1, target[g][kB1]);
            b2 = Glide(b2, target[g][kB2]);
        }
        // w = v - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2.
        const V w = Isa::Sub(Isa::Sub(v, Isa::Mul(a1, w1[g])), Isa::Mul(a2, w2[g]));
        const V y = Isa::Add(Isa::Add(Isa::Mul(b0, w), Isa::Mul(b1, w1[g])), Isa::Mul(b2, w2[g]));
        if constexpr (Masked)
        {
            const int32_t n = io.n;
            const V m = Isa::Mask(Active(t, first, n), two && Active(t, second, n));
            if (glides)
            {
                run[g][kA1] = Isa::Select(m, a1, run[g][kA1]);
                run[g][kA2] = Isa::Select(m, a2, run[g][kA2]);
                run[g][kB0] = Isa::Select(m, b0, run[g][kB0]);
                run[g][kB1] = Isa::Select(m, b1, run[g][kB1]);
                run[g][kB2] = Isa::Select(m, b2, run[g][kB2]);
            }
            w2[g] = Isa::Select(m, w1[g], w2[g]);
            w1[g] = Isa::Select(m, w, w1[g]);
        }
        else
        {
            if (glides)
            {
                run[g][kA1] = a1;
                run[g][kA2] = a2;
                run[g][kB0] = b0;
                run[g][kB1] = b1;
                run[g][kB2] = b2;
            }
            w2[g] = w1[g];
            w1[g] = w;
        }
        // An idle section's output reaches only sections that are idle too.
        out[g] = y;
    }

    V run[kVectors][kCoefficients];
    V target[kVectors][kCoefficients];
    V w1[kVectors];
    V w2[kVectors];
    V out[kVectors];
    bool glide[kVectors];
    // The last vector's first section's outputs of the last steps, step t's in slot t % size.
    __m128d ring[kRingSize];
    Io io = {};
};

#undef LANES_INLINE

template <class Isa, int32_t S0, int32_t S1>
void RunShape(Chain& chain, int32_t n, const float* inLeft, const float* inRight, float* outLeft,
              float* outRight)
{
    Wavefront<Isa, S0, S1> wavefront(chain);
    wavefront.process(n, inLeft, inRight, outLeft, outRight);
    wavefront.store(chain);
}

// The shapes the kernels are made for: one pair of 1 to 4 sections per cascade, or two pairs of
// at most kMaxFusedSections sections together.
template <class Isa>
void RunChain(Chain& chain, int32_t n, const float* inLeft, const float* inRight, float* outLeft,
              float* outRight)
{
    const int32_t s0 = chain.cascadeSections[0];
    const int32_t s1 = chain.pairs == 2 ? chain.cascadeSections[1] : 0;
    switch (s0 * 8 + s1)
    {
    case 1 * 8 + 0:
        return RunShape<Isa, 1, 0>(chain, n, inLeft, inRight, outLeft, outRight);
    case 2 * 8 + 0:
        return RunShape<Isa, 2, 0>(chain, n, inLeft, inRight, outLeft, outRight);
    case 3 * 8 + 0:
        return RunShape<Isa, 3, 0>(chain, n, inLeft, inRight, outLeft, outRight);
    case 4 * 8 + 0:
        return RunShape<Isa, 4, 0>(chain, n, inLeft, inRight, outLeft, outRight);
    case 1 * 8 + 1:
        return RunShape<Isa, 1, 1>(chain, n, inLeft, inRight, outLeft, outRight);
    case 1 * 8 + 2:
        return RunShape<Isa, 1, 2>(chain, n, inLeft, inRight, outLeft, outRight);
    case 2 * 8 + 1:
        return RunShape<Isa, 2, 1>(chain, n, inLeft, inRight, outLeft, outRight);
    case 2 * 8 + 2:
        return RunShape<Isa, 2, 2>(chain, n, inLeft, inRight, outLeft, outRight);
    case 1 * 8 + 3:
        return RunShape<Isa, 1, 3>(chain, n, inLeft, inRight, outLeft, outRight);
    case 3 * 8 + 1:
        return RunShape<Isa, 3, 1>(chain, n, inLeft, inRight, outLeft, outRight);
    default:
        break;
    }
}

} // namespace
} // namespace lanes
} // namespace DSP
