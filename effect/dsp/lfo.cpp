#include "effect/dsp/lfo.h"

#include "effect/dsp/numeric_helpers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace DSP
{
namespace Generators
{

namespace
{

// Per note value: the rate as a multiple of beats per second, and the cycle in beats.
const double kRateMultiplier[8] = {1.0 / 16.0, 1.0 / 12.0, 1.0 / 8.0, 1.0 / 4.0, 1.0 / 2.0, 1.0, 2.0, 4.0};
const double kCycleBeats[8] = {16.0, 12.0, 8.0, 4.0, 2.0, 1.0, 0.5, 0.25};

const float kTwoThirds = 0.6666667f;

// Rounding to single precision, with values beyond its range becoming infinite.
float ToFloat(double x)
{
    if (x > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (x < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

bool IsTriplet(int32_t division)
{
    return division >= 9 && division <= 16;
}

bool IsDotted(int32_t division)
{
    return division >= 17;
}

} // namespace

LFO::LFO()
{
    setWaveform(0);
}

void LFO::setSampleRate(double hz)
{
    if (!IsUsableRate(hz))
        return;
    sampleRate = hz;
    if (generator != nullptr)
        generator->setSampleRate(hz);
}

void LFO::setShift(float cycles)
{
    shift = cycles;
    if (generator != nullptr)
        generator->setPhaseOffset(static_cast<double>(cycles));
}

void LFO::setRate(double hz)
{
    if (!GeneratorBase::IsUsableFrequency(hz))
        return;
    rate = hz;
    if (generator != nullptr)
        generator->setFrequency(hz);
}

void LFO::setTempo(double beatsPerMinute)
{
    const double usable =
        beatsPerMinute > 0.0 && std::isfinite(beatsPerMinute) ? beatsPerMinute : kFallbackTempo;
    if (usable == tempo)
        return;
    tempo = usable;
    if (syncDivision != 0)
        recalculateRate();
}

void LFO::setFreeRunning()
{
    syncDivision = 0;
    recalculateRate();
}

void LFO::setWaveform(int32_t shape)
{
    if (shape == waveform)
        return;
    switch (shape)
    {
    case 1:
        triangleStore = CTriangleOSC();
        generator = &triangleStore;
        break;
    case 2:
        sawStore = CSawOSC();
        generator = &sawStore;
        break;
    case 3:
        doubleSineStore = CDoubleSineOSC();
        generator = &doubleSineStore;
        break;
    case 4:
        doubleAbsSineStore = CDoubleAbsSineOSC();
        generator = &doubleAbsSineStore;
        break;
    default:
        shape = 0;
        sineStore = CSineOSC();
        generator = &sineStore;
        break;
    }
    waveform = shape;
    generator->setSampleRate(sampleRate);
    generator->setFrequency(rate);
    generator->setPhaseOffset(static_cast<double>(shift));
}

void LFO::recalculateRate()
{
    const int32_t division = tableDivision();
    if (division == 0)
    {
        if (generator != nullptr)
            generator->setFrequency(rate);
        return;
    }
    const double beatsPerSecond = tempo * (1.0 / 60.0);
    double locked = beatsPerSecond * kRateMultiplier[(division - 1) % 8];
    if (IsTriplet(division))
        locked = ToFloat(locked) * 1.5f;
    else if (IsDotted(division))
        locked = ToFloat(locked) * kTwoThirds;
    setRate(locked);
}

double LFO::beatLengthSamples(int32_t division) const
{
    division = std::clamp(division, 1, kDivisionCount);
    double length = 60.0 / tempo * sampleRate;
    if (IsTriplet(division))
        length = ToFloat(length) * kTwoThirds;
    else if (IsDotted(division))
        length = ToFloat(length) * 1.5f;
    return length * kCycleBeats[(division - 1) % 8];
}

void LFO::setSongPosition(int32_t offset, double position)
{
    restartCountdown = offset;
    syncPhase = tableDivision() == 0 ? 0.0 : phaseOf(static_cast<double>(offset) + position);
}

double LFO::phaseAtPosition(double position) const
{
    return tableDivision() == 0 ? 0.0 : phaseOf(position);
}

double LFO::phaseOf(double position) const
{
    const int64_t length = std::max<int64_t>(1, TruncateToInt64(beatLengthSamples(tableDivision())));
    // The remainder is taken toward the floor, so positions before the song start (count-ins)
    // still land inside the cycle.
    int64_t within = TruncateToInt64(position) % length;
    if (within < 0)
        within += length;
    return static_cast<double>(within) / static_cast<double>(length);
}

void LFO::restart()
{
    recalculateRate();
    if (generator == nullptr)
        return;
    generator->reset();
    generator->setPhase(syncPhase);
    generator->setPhaseOffset(static_cast<double>(shift));
    syncPhase = 0.0;
}

void LFO::advanceCountdown()
{
    if (restartCountdown == 0 && syncDivision != 0)
        restart();
    if (restartCountdown >= 0)
        --restartCountdown;
}

float LFO::tick()
{
    advanceCountdown();
    return generator != nullptr ? generator->tickFloat() : 0.0f;
}

template <typename Sample> void LFO::fillBlock(Sample* out, int32_t n, Sample (GeneratorBase::*tickOf)())
{
    if (generator == nullptr)
    {
        std::fill(out, out + std::max(n, 0), Sample(0));
        return;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        advanceCountdown();
        out[i] = (generator->*tickOf)();
    }
}

void LFO::fillFloatBlock(float* out, int32_t n)
{
    fillBlock(out, n, &GeneratorBase::tickFloat);
}

void LFO::fillDoubleBlock(double* out, int32_t n)
{
    fillBlock(out, n, &GeneratorBase::tickDouble);
}

double LFO::tickDoubleNoSync()
{
    return generator != nullptr ? generator->tickDouble() : 0.0;
}

void LFO::releaseGenerator()
{
    generator = nullptr;
}

int32_t LFO::tableDivision() const
{
    return syncDivision == 0 ? 0 : std::clamp(syncDivision, 1, kDivisionCount);
}

} // namespace Generators
} // namespace DSP
