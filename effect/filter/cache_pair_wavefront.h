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
//   Halves(first, second)                first in the lanes of the first section, second in the
//                                        second's
//   Active(s, n), Select(m, a, b)        the lanes where 0 <= s < n; a where m is set, else b
//   Mask(bits)                           a lane mask from its 64-bit patterns in memory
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

// Section j of a chain of pairs with S0 and S1 sections per cascade begins a cascade (its input
// gets the offset) or the second pair (its input is the first pair's output as a float block
// holds it).
template <int32_t S0, int32_t S1> constexpr bool CascadeStartOf(int32_t j)
{
    return j < 2 * S0 ? j % S0 == 0 : (j - 2 * S0) % S1 == 0;
}

template <int32_t S0, int32_t S1> constexpr bool PairStartOf(int32_t j)
{
    return S1 > 0 && j == 2 * S0;
}

// How long vector 0's second section waits for its input; 0 with one section per vector. The
// loop of dependences through the vectors and the ring must take at least as many steps as its
// latency takes step times: some 15 cycles per vector (two subtractions, a product, two
// additions), 3 more where an offset is added, some 8 for the ring's store and load and 8 more
// where the second pair's input is rounded on its way, against some 9.5 cycles per step.
template <int32_t S0, int32_t S1, int32_t PerVector> constexpr int32_t RingDelayOf()
{
    if (PerVector == 1)
        return 0;
    const int32_t vectors = S0 + S1;
    int32_t cycles = 8 + (PairStartOf<S0, S1>(vectors) ? 8 : 0);
    for (int32_t g = 0; g < vectors; ++g)
        cycles += 15 + (CascadeStartOf<S0, S1>(g) || CascadeStartOf<S0, S1>(vectors + g) ? 3 : 0);
    const int32_t steps = (cycles * 2 + 18) / 19;
    const int32_t delay = steps - (vectors - 1);
    return delay < 1 ? 1 : delay;
}

// The frames section j is behind the chain's input: vector g holds sections g and G + g.
template <int32_t S0, int32_t S1, int32_t PerVector> constexpr int32_t DelayOf(int32_t j)
{
    const int32_t vectors = 2 * (S0 + S1) / PerVector;
    return j < vectors ? j : (j - vectors) + (vectors - 1) + RingDelayOf<S0, S1, PerVector>();
}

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
            __asm__("" : "+m"(out[g]));
            delays[g] = Isa::Halves(Delay(SectionOf(g, 0)), Delay(SectionOf(g, kPerVector - 1)));
        }
        // Plain stores: a string instruction (which a compiler would make of a loop of them)
        // takes longer to start than these take to finish.
        for (__m128d& r : ring)
        {
            r = _mm_setzero_pd();
            __asm__("" : "+m"(r));
        }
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
        frames = Isa::Splat(static_cast<double>(n));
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

    // The chain index of the first (half 0) or second (half 1) section of vector g.
    static constexpr int32_t SectionOf(int32_t g, int32_t half) { return half == 0 ? g : kVectors + g; }
    static constexpr bool CascadeStart(int32_t j) { return CascadeStartOf<S0, S1>(j); }
    static constexpr bool PairStart(int32_t j) { return PairStartOf<S0, S1>(j); }
    static constexpr int32_t kRingDelay = RingDelayOf<S0, S1, kPerVector>();
    static constexpr int32_t kRingSize = 16;
    static_assert(kRingDelay < kRingSize, "the ring holds the delay");
    static constexpr int32_t Delay(int32_t j) { return DelayOf<S0, S1, kPerVector>(j); }
    static constexpr int32_t kLastDelay = DelayOf<S0, S1, kPerVector>(kSections - 1);

    // Which sections work in a step: all of them, those a test at run time finds, or those of the
    // step's place among the first or the last kLastDelay steps of a block at least that long.
    enum class Phase
    {
        Busy,
        Tested,
        Filling,
        Draining
    };

    // Section j works on frame t - Delay(j): in step k of the filling from k = Delay(j) on, and
    // in the first Delay(j) steps of the draining. As lane masks (all bits set where it works),
    // [draining][k][vector][lane], so that those steps load their masks rather than compute them.
    static constexpr int32_t kLanes = 2 * kPerVector;
    struct Masks
    {
        int64_t bits[2][kLastDelay][kVectors][kLanes];
    };
    static constexpr Masks MakeMasks()
    {
        Masks m = {};
        for (int32_t k = 0; k < kLastDelay; ++k)
            for (int32_t g = 0; g < kVectors; ++g)
                for (int32_t lane = 0; lane < kLanes; ++lane)
                {
                    const int32_t delay = Delay(SectionOf(g, lane / 2));
                    m.bits[0][k][g][lane] = k >= delay ? -1 : 0;
                    m.bits[1][k][g][lane] = k < delay ? -1 : 0;
                }
        return m;
    }
    static constexpr Masks kMasks = MakeMasks();

    template <bool Glides> void processAll()
    {
        const int32_t n = io.n;
        if (n < kLastDelay)
        {
            // So short that the first frames are still on their way in when the last go out.
            for (int32_t t = 0; t < n + kLastDelay; ++t)
                step<Phase::Tested, Glides>(t, 0);
            return;
        }
        // Filling: the first sections take the first frames.
        for (int32_t t = 0; t < kLastDelay; ++t)
            step<Phase::Filling, Glides>(t, t);
        // Every section busy.
        for (int32_t t = kLastDelay; t < n; ++t)
            step<Phase::Busy, Glides>(t, 0);
        // Draining: the last sections finish the last frames.
        for (int32_t t = n; t < n + kLastDelay; ++t)
            step<Phase::Draining, Glides>(t, t - n);
    }

    template <Phase P, bool Glides> LANES_INLINE void step(int32_t t, int32_t k)
    {
        // Steps after the last input have none (the first section does not work then).
        const __m128d x =
            P == Phase::Draining || (P == Phase::Tested && t >= io.n) ? _mm_setzero_pd() : Frame(t);
        const V now = Isa::Splat(static_cast<double>(t));
        stepFrom<P, Glides>(x, now, t, k, std::make_integer_sequence<int32_t, kVectors>());
        if constexpr (kPerVector == 2)
        {
            // Where the second pair begins at vector 0's second section, its input is rounded to
            // float here, in two lanes, rather than in all four after the wait.
            const __m128d last = Isa::Low(out[kVectors - 1]);
            ring[t & (kRingSize - 1)] = PairStart(kVectors) ? _mm_cvtps_pd(_mm_cvtpd_ps(last)) : last;
        }
        const int32_t i = t - kLastDelay;
        const bool emits = P == Phase::Tested ? i >= 0 : P != Phase::Filling;
        if (emits)
            Emit(kPerVector == 2 ? Isa::High(out[kVectors - 1]) : Isa::Low(out[kVectors - 1]), i);
        // With more vectors than the registers hold three of (state, state, output), the outputs
        // wait in memory for the next step: the states' recursions must not wait for a spill,
        // and an output's way on to the next section is not a recursion.
        if constexpr (kVectors > 4)
            __asm__ volatile("" : "+m"(out));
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

    // running + ((target - running) x 0.004 + 1e-19), as the plain glide.
    static LANES_INLINE V Glide(V running, V goal)
    {
        return Isa::Add(running, Isa::Add(Isa::Mul(Isa::Sub(goal, running), Isa::Splat(kGlideFactor)),
                                          Isa::Splat(kTinyOffset)));
    }

    // The vectors from the first to the last, each reading the output the one before it had in
    // the step before: in the order their inputs become ready.
    template <Phase P, bool Glides, int32_t... G>
    LANES_INLINE void stepFrom(__m128d x, V now, int32_t t, int32_t k, std::integer_sequence<int32_t, G...>)
    {
        const V before[kVectors] = {out[G]...};
        (vector<G, P, Glides>(x, now, t, k, before), ...);
    }

    template <int32_t g, Phase P, bool Glides>
    LANES_INLINE void vector(__m128d x, V now, int32_t t, int32_t k, const V* before)
    {
        constexpr bool Masked = P != Phase::Busy;
        constexpr int32_t first = SectionOf(g, 0);
        constexpr int32_t second = SectionOf(g, 1);
        constexpr bool two = kPerVector == 2;
        V v;
        if constexpr (g > 0)
            v = before[g - 1];
        else if constexpr (two)
            v = Isa::Join(x, ring[(t - kRingDelay) & (kRingSize - 1)]);
        else
            v = Isa::Join(x, x);
        // (Vector 0's second section takes its input rounded already.)
        constexpr bool narrowSecond = two && g > 0 && PairStart(second);
        if constexpr (PairStart(first) || narrowSecond)
            v = Isa::Narrow(v, PairStart(first), narrowSecond);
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
            // A section is at work while the frame it is on, t - its delay, lies in the block.
            const V m = P == Phase::Tested ? Isa::Active(Isa::Sub(now, delays[g]), frames)
                                           : Isa::Mask(kMasks.bits[P == Phase::Draining][k][g]);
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
    V delays[kVectors];
    bool glide[kVectors];
    // The last vector's first section's outputs of the last steps, step t's in slot t % size.
    __m128d ring[kRingSize];
    Io io = {};
    V frames;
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
    using Run = void (*)(Chain&, int32_t, const float*, const float*, float*, float*);
    struct Shape
    {
        int32_t first;
        int32_t second;
        Run run;
    };
    static constexpr Shape kShapes[] = {
        {1, 0, &RunShape<Isa, 1, 0>}, {2, 0, &RunShape<Isa, 2, 0>}, {3, 0, &RunShape<Isa, 3, 0>},
        {4, 0, &RunShape<Isa, 4, 0>}, {1, 1, &RunShape<Isa, 1, 1>}, {1, 2, &RunShape<Isa, 1, 2>},
        {2, 1, &RunShape<Isa, 2, 1>}, {2, 2, &RunShape<Isa, 2, 2>}, {1, 3, &RunShape<Isa, 1, 3>},
        {3, 1, &RunShape<Isa, 3, 1>},
    };
    const int32_t s0 = chain.cascadeSections[0];
    const int32_t s1 = chain.pairs == 2 ? chain.cascadeSections[1] : 0;
    for (const Shape& shape : kShapes)
        if (shape.first == s0 && shape.second == s1)
            return shape.run(chain, n, inLeft, inRight, outLeft, outRight);
}

} // namespace
} // namespace lanes
} // namespace DSP
