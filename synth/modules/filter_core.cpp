#include "synth/modules/filter_core.h"

#include <cmath>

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

// The tap of one filter from its lane's states after the second step.
float Tap(const FilterCore& core, int32_t j, float u, float e, float y1, float y2, float y3, float y4,
          float t4, float driveComp)
{
    if (core.inputMode[j] == kInputNone)
        return 0.0f;
    const bool steep = core.steep[j];
    switch (core.filtMode[j])
    {
    case kFilterLowpass:
        return steep ? y4 : y2;
    case kFilterBandpass:
        if (!steep)
            return y1 - y2;
        return core.warm ? y2 - 2.0f * y3 + y4 : y2 - 2.0f * y3 + t4;
    case kFilterHighpass:
        return steep ? (3.0f * (y2 - y1) + e - y3) * driveComp : (e - y1) * driveComp;
    default:
        return u;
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

void RenderFilter(FilterCore& core, const FilterBuffers& b, int32_t n)
{
    const bool mix1 = core.inputMode[0] == kInputBothParts;
    const bool mix2 = core.inputMode[1] == kInputBothParts;
    const Lanes4 g = core.gv;
    const Lanes4 fb = core.fbv;
    const Lanes4 drive = core.drivev;
    const Lanes4 offset = Lanes4::Fill(1e-16f);
    const Lanes4 half = Lanes4::Fill(0.5f);
    Lanes4 y1 = core.y1, y2 = core.y2, y3 = core.y3, y4 = core.y4;
    Lanes4 t1 = core.t1, t2 = core.t2, t3 = core.t3, t4 = core.t4;
    for (int32_t i = 0; i < n; ++i)
    {
        const Lanes4 input =
            Lanes4::Of(b.in1L[i] + (mix1 ? b.in2L[i] : 0.0f), b.in1R[i] + (mix1 ? b.in2R[i] : 0.0f),
                       b.in2L[i] + (mix2 ? b.in1L[i] : 0.0f), b.in2R[i] + (mix2 ? b.in1R[i] : 0.0f));
        const Lanes4 u = input * drive + offset;
        Lanes4 e = u;
        // Two steps at the doubled rate with the input held.
        for (int32_t step = 0; step < 2; ++step)
        {
            e = u - fb * y4;
            if (core.warm)
            {
                y1 = y1 + (Saturate(e) - t1) * g;
                const Lanes4 t1Next = Saturate(y1);
                y2 = y2 + ((t1Next + t1) * half - t2) * g;
                t2 = Saturate(y2);
                y3 = y3 + (t2 - t3) * g;
                t3 = Saturate(y3);
                y4 = y4 + (t3 - t4) * g;
                t4 = Saturate(y4);
                t1 = t1Next;
            }
            else
            {
                const Lanes4 y1Next = y1 + (Saturate(e) - y1) * g;
                y2 = y2 + ((y1Next + y1) * half - y2) * g;
                y3 = y3 + (y2 - y3) * g;
                y4 = y4 + (y3 - t4) * g;
                t4 = Saturate(y4);
                y1 = y1Next;
            }
        }
        // The taps lane by lane: each filter has its own type and slope.
        alignas(16) float lu[4], le[4], l1[4], l2[4], l3[4], l4[4], lt4[4];
        u.Store(lu);
        e.Store(le);
        y1.Store(l1);
        y2.Store(l2);
        y3.Store(l3);
        y4.Store(l4);
        t4.Store(lt4);
        float tap[4];
        for (int32_t lane = 0; lane < 4; ++lane)
        {
            const int32_t j = lane / 2;
            tap[lane] = Tap(core, j, lu[lane], le[lane], l1[lane], l2[lane], l3[lane], l4[lane], lt4[lane],
                            core.driveComp[j]);
        }
        const float level1 = b.gain1[i] * b.vol1[i];
        const float level2 = b.gain2[i] * b.vol2[i];
        b.outL[i] = level1 * core.outScale[0] * tap[0] + level2 * core.outScale[1] * tap[2];
        b.outR[i] = level1 * core.outScale[0] * tap[1] + level2 * core.outScale[1] * tap[3];
    }
    core.y1 = y1;
    core.y2 = y2;
    core.y3 = y3;
    core.y4 = y4;
    core.t1 = t1;
    core.t2 = t2;
    core.t3 = t3;
    core.t4 = t4;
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
