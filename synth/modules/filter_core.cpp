#include "synth/modules/filter_core.h"

#include <cmath>
#include <emmintrin.h>

namespace OSVEL
{

namespace
{

Lanes4 PerFilter(const float (&values)[2])
{
    return Lanes4::Of(values[0], values[0], values[1], values[1]);
}

// The soft saturation of the stages.
Lanes4 Saturate(Lanes4 v)
{
    return v / (v * v * Lanes4::Fill(0.25f) + Lanes4::Fill(1.0f));
}

double DirectPole(double x, double rate)
{
    return std::exp(-2.0 * std::acos(-1.0) * 440.0 * std::pow(2.0, 10.0 * x - 5.0) / rate);
}

// What a filter's output taps from its lanes' states after the second step, by its input,
// type and slope.
enum class TapKind
{
    kNone,   // no input: silence
    kInput,  // bypassed: the driven input
    kLow24,  // y4
    kLow12,  // y2
    kBand12, // y1 - y2
    kBand24, // y2 - 2 y3 + t4 (plain), + y4 (warm)
    kBand24Warm,
    kHigh24, // (3 (y2 - y1) + e - y3) x drive compensation
    kHigh12, // (e - y1) x drive compensation
};

TapKind KindOfTap(const FilterCore& core, int32_t j)
{
    if (core.inputMode[j] == kInputNone)
        return TapKind::kNone;
    const bool steep = core.steep[j];
    switch (core.filtMode[j])
    {
    case kFilterLowpass:
        return steep ? TapKind::kLow24 : TapKind::kLow12;
    case kFilterBandpass:
        if (!steep)
            return TapKind::kBand12;
        return core.warm ? TapKind::kBand24Warm : TapKind::kBand24;
    case kFilterHighpass:
        return steep ? TapKind::kHigh24 : TapKind::kHigh12;
    default:
        return TapKind::kInput;
    }
}

} // namespace

float ResonanceScale(float p)
{
    return 3.0f * (((2.741973f * p - 6.303611f) * p + 4.248185f) * p + 0.2948f);
}

void InitFilterCore(FilterCore& core, float sampleRate)
{
    core.rate = 2.0f * sampleRate;
    core.invRate = 1.0f / core.rate;
    InitPoleTableInfo(core.poleTable, core.rate);
    core.xMax = (std::log2(sampleRate / 880.0f) + 5.0f) / 10.0f;
    const float pMax = static_cast<float>(DirectPole(core.xMax, core.rate));
    core.gMax = 1.0f - pMax;
    core.kMax = ResonanceScale(pMax);
    for (int32_t j = 0; j < 2; ++j)
    {
        core.filtMode[j] = kFilterLowpass;
        core.inputMode[j] = kInputOwnPart;
        core.steep[j] = true;
        SetFilterCutoff(core, j, 0.5f);
        core.resonance[j] = 0.5f;
        core.fb[j] = 0.5f * core.k[j];
        SetFilterDrive(core, j, 1.0f);
    }
    core.warm = false;
    ClearFilterState(core);
    LoadFilterLanes(core);
}

void SetFilterCutoff(FilterCore& core, int32_t j, float x)
{
    core.cutoff[j] = x;
    float g, k, c;
    if (x > core.xMax)
    {
        g = core.gMax;
        k = core.kMax;
        c = core.xMax;
    }
    else
    {
        const float p = LookupPole(core.poleTable, x);
        g = 1.0f - p;
        k = ResonanceScale(p);
        c = x;
    }
    const bool steep = core.steep[j];
    // Above a cutoff of 1 the type gains and the resonance fall off with it.
    const float t = x > 1.0f ? 1.0f / x : 1.0f;
    float m = 1.0f;
    switch (core.filtMode[j])
    {
    case kFilterLowpass:
        m = 1.2f;
        if (x > 1.0f)
        {
            m = 1.2f * std::sqrt(t);
            k *= t;
        }
        break;
    case kFilterBandpass:
        if (steep && c > 0.75f)
            m = (41.1f * c - 61.2f) * c + 23.8f;
        m *= steep ? 3.0f : 1.5f;
        if (x > 1.0f)
        {
            const float t2 = t * t;
            m *= t2 * t2 * t2;
            k *= t;
        }
        break;
    case kFilterHighpass:
        // At exactly 0.4 neither change applies.
        if (c > 0.4f)
            m = steep ? c + 0.6f : 2.0f * c + 0.2f;
        if (c < 0.4f)
            k *= 0.5f * c + 0.8f;
        if (x > 1.0f)
        {
            const float t2 = t * t;
            m *= t2 * t2;
            k *= t;
        }
        break;
    default:
        break;
    }
    core.g[j] = g;
    core.k[j] = k;
    core.m[j] = m;
}

void SetFilterFeedback(FilterCore& core, int32_t j, float r)
{
    core.resonance[j] = r;
    const float clamped = r >= 0.0f ? (r > 5.0f ? 5.0f : r) : 0.0f;
    core.fb[j] = clamped * core.k[j];
}

void SetFilterDrive(FilterCore& core, int32_t j, float d)
{
    core.drive[j] = d;
    float used = core.filtMode[j] == kFilterBypass ? 1.0f : d;
    used = used >= 1.0f ? (used > 1000.0f ? 1000.0f : used) : 1.0f;
    core.driveUsed[j] = used;
    core.driveComp[j] = 5.0f / (used - 1.0f + 5.0f);
}

void LoadFilterLanes(FilterCore& core)
{
    core.gv = PerFilter(core.g);
    core.fbv = PerFilter(core.fb);
    core.drivev = PerFilter(core.driveUsed);
    core.outScale[0] = core.m[0] * core.driveComp[0];
    core.outScale[1] = core.m[1] * core.driveComp[1];
}

namespace
{

// One core's ladders sample by sample, the states and coefficients held in registers through
// the block (the stores into the outputs could otherwise be taken to change them). Every lane
// makes the operations of the scalar formulas, so each sample is the same however it is read.
class LadderRun
{
public:
    LadderRun(FilterCore& core, const FilterBuffers& b)
        : core_(core), b_(b), mix1_(core.inputMode[0] == kInputBothParts),
          mix2_(core.inputMode[1] == kInputBothParts), warm_(core.warm), kind1_(KindOfTap(core, 0)),
          kind2_(KindOfTap(core, 1)), g_(core.gv), fb_(core.fbv), drive_(core.drivev),
          driveComp_(PerFilter(core.driveComp)), y1_(core.y1), y2_(core.y2), y3_(core.y3), y4_(core.y4),
          t1_(core.t1), t2_(core.t2), t3_(core.t3), t4_(core.t4), outScale1_(core.outScale[0]),
          outScale2_(core.outScale[1])
    {
    }
    LadderRun(const LadderRun&) = delete;
    LadderRun& operator=(const LadderRun&) = delete;
    ~LadderRun()
    {
        core_.y1 = y1_;
        core_.y2 = y2_;
        core_.y3 = y3_;
        core_.y4 = y4_;
        core_.t1 = t1_;
        core_.t2 = t2_;
        core_.t3 = t3_;
        core_.t4 = t4_;
    }

    // The ladders' two steps at the doubled rate for sample i, the input held for both; u is the
    // driven input, e what the first stage took at the second step.
    inline void Step(int32_t i, Lanes4& u, Lanes4& e) __attribute__((always_inline))
    {
        const FilterBuffers& b = b_;
        const Lanes4 input =
            Lanes4::Of(b.in1L[i] + (mix1_ ? b.in2L[i] : 0.0f), b.in1R[i] + (mix1_ ? b.in2R[i] : 0.0f),
                       b.in2L[i] + (mix2_ ? b.in1L[i] : 0.0f), b.in2R[i] + (mix2_ ? b.in1R[i] : 0.0f));
        u = input * drive_ + Lanes4::Fill(1e-16f);
        const Lanes4 half = Lanes4::Fill(0.5f);
        for (int32_t step = 0; step < 2; ++step)
        {
            e = u - fb_ * y4_;
            if (warm_)
            {
                y1_ = y1_ + (Saturate(e) - t1_) * g_;
                const Lanes4 t1Next = Saturate(y1_);
                y2_ = y2_ + ((t1Next + t1_) * half - t2_) * g_;
                t2_ = Saturate(y2_);
                y3_ = y3_ + (t2_ - t3_) * g_;
                t3_ = Saturate(y3_);
                y4_ = y4_ + (t3_ - t4_) * g_;
                t4_ = Saturate(y4_);
                t1_ = t1Next;
            }
            else
            {
                const Lanes4 y1Next = y1_ + (Saturate(e) - y1_) * g_;
                y2_ = y2_ + ((y1Next + y1_) * half - y2_) * g_;
                y3_ = y3_ + (y2_ - y3_) * g_;
                y4_ = y4_ + (y3_ - t4_) * g_;
                t4_ = Saturate(y4_);
                y1_ = y1Next;
            }
        }
    }

    // Sample i of the output from the states Step left: each filter's tap (worked out in all
    // four lanes, taken from its own two), scaled by its part's gain and volume and its type's
    // gain, and the two parts summed.
    inline void Output(int32_t i, Lanes4 u, Lanes4 e) __attribute__((always_inline))
    {
        const __m128 first = TapOf(kind1_, u, e).v;
        const __m128 second = TapOf(kind2_, u, e).v;
        const __m128 firstLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, 0));
        const Lanes4 tap = {_mm_or_ps(_mm_and_ps(firstLanes, first), _mm_andnot_ps(firstLanes, second))};
        const FilterBuffers& b = b_;
        const float level1 = b.gain1[i] * b.vol1[i] * outScale1_;
        const float level2 = b.gain2[i] * b.vol2[i] * outScale2_;
        const __m128 scaled = (Lanes4::Of(level1, level1, level2, level2) * tap).v;
        // Part A's left and right (lanes 0, 1) plus part B's (lanes 2, 3).
        const __m128 sum = _mm_add_ps(scaled, _mm_movehl_ps(scaled, scaled));
        _mm_store_ss(b.outL + i, sum);
        _mm_store_ss(b.outR + i, _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(1, 1, 1, 1)));
    }

private:
    inline Lanes4 TapOf(TapKind kind, Lanes4 u, Lanes4 e) const __attribute__((always_inline))
    {
        switch (kind)
        {
        case TapKind::kNone:
            return Lanes4::Zero();
        case TapKind::kInput:
            return u;
        case TapKind::kLow24:
            return y4_;
        case TapKind::kLow12:
            return y2_;
        case TapKind::kBand12:
            return y1_ - y2_;
        case TapKind::kBand24:
            return y2_ - Lanes4::Fill(2.0f) * y3_ + t4_;
        case TapKind::kBand24Warm:
            return y2_ - Lanes4::Fill(2.0f) * y3_ + y4_;
        case TapKind::kHigh24:
            return (Lanes4::Fill(3.0f) * (y2_ - y1_) + e - y3_) * driveComp_;
        case TapKind::kHigh12:
            return (e - y1_) * driveComp_;
        }
        return Lanes4::Zero();
    }

    FilterCore& core_;
    const FilterBuffers b_;
    const bool mix1_, mix2_, warm_;
    const TapKind kind1_, kind2_;
    const Lanes4 g_, fb_, drive_, driveComp_;
    Lanes4 y1_, y2_, y3_, y4_;
    Lanes4 t1_, t2_, t3_, t4_;
    const float outScale1_, outScale2_;
};

} // namespace

void RenderFilter(FilterCore& core, const FilterBuffers& b, int32_t n)
{
    LadderRun run(core, b);
    for (int32_t i = 0; i < n; ++i)
    {
        Lanes4 u, e;
        run.Step(i, u, e);
        run.Output(i, u, e);
    }
}

void RenderFilterPair(FilterCore& first, const FilterBuffers& firstBuffers, FilterCore& second,
                      const FilterBuffers& secondBuffers, int32_t n)
{
    // Both voices' steps before either's output, so that the two chains run side by side.
    LadderRun a(first, firstBuffers);
    LadderRun b(second, secondBuffers);
    for (int32_t i = 0; i < n; ++i)
    {
        Lanes4 ua, ea, ub, eb;
        a.Step(i, ua, ea);
        b.Step(i, ub, eb);
        a.Output(i, ua, ea);
        b.Output(i, ub, eb);
    }
}

void RenderFilterBypass(const FilterCore& core, const FilterBuffers& b, int32_t n)
{
    const bool mix1 = core.inputMode[0] == kInputBothParts;
    const bool mix2 = core.inputMode[1] == kInputBothParts;
    const bool off1 = core.inputMode[0] == kInputNone;
    const bool off2 = core.inputMode[1] == kInputNone;
    // Four samples at a time in vector lanes, each lane the operations of the scalar loop below
    // (an unmixed input still gets its + 0, as there), which takes the rest of the block.
    const Lanes4 zero = Lanes4::Zero();
    const auto part = [zero](bool off, bool mix, const float* gain, const float* vol, const float* own,
                             const float* other, int32_t i)
    {
        if (off)
            return zero;
        const Lanes4 added = mix ? Lanes4::Load(other + i) : zero;
        return Lanes4::Load(gain + i) * Lanes4::Load(vol + i) * (Lanes4::Load(own + i) + added);
    };
    const int32_t whole = n & ~3;
    for (int32_t i = 0; i < whole; i += 4)
    {
        const Lanes4 l1 = part(off1, mix1, b.gain1, b.vol1, b.in1L, b.in2L, i);
        const Lanes4 r1 = part(off1, mix1, b.gain1, b.vol1, b.in1R, b.in2R, i);
        const Lanes4 l2 = part(off2, mix2, b.gain2, b.vol2, b.in2L, b.in1L, i);
        const Lanes4 r2 = part(off2, mix2, b.gain2, b.vol2, b.in2R, b.in1R, i);
        (l1 + l2).Store(b.outL + i);
        (r1 + r2).Store(b.outR + i);
    }
    for (int32_t i = whole; i < n; ++i)
    {
        const float l1 = off1 ? 0.0f : b.gain1[i] * b.vol1[i] * (b.in1L[i] + (mix1 ? b.in2L[i] : 0.0f));
        const float r1 = off1 ? 0.0f : b.gain1[i] * b.vol1[i] * (b.in1R[i] + (mix1 ? b.in2R[i] : 0.0f));
        const float l2 = off2 ? 0.0f : b.gain2[i] * b.vol2[i] * (b.in2L[i] + (mix2 ? b.in1L[i] : 0.0f));
        const float r2 = off2 ? 0.0f : b.gain2[i] * b.vol2[i] * (b.in2R[i] + (mix2 ? b.in1R[i] : 0.0f));
        b.outL[i] = l1 + l2;
        b.outR[i] = r1 + r2;
    }
}

void ClearFilterState(FilterCore& core)
{
    const Lanes4 zero = Lanes4::Zero();
    core.y1 = core.y2 = core.y3 = core.y4 = zero;
    core.t1 = core.t2 = core.t3 = core.t4 = zero;
    core.gv = zero;
}

} // namespace OSVEL
