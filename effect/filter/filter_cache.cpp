#include "effect/filter/filter_cache.h"

#include "effect/filter/cache_pair_lanes.h"
#include "effect/filter/filter_designer.h"

#include <cmath>

namespace DSP
{

FilterCache::FilterCache() : sampleRate(44100.0), frequency(1000.0), order(2), maxOrder(8), type(LowPassCache)
{
    clearRecords();
    lookup();
}

double FilterCache::ClampFrequency(double f)
{
    f = std::floor(f);
    if (f < kMinFrequency)
        return kMinFrequency;
    if (f > kMaxFrequency)
        return kMaxFrequency;
    return f;
}

void FilterCache::clearRecords()
{
    for (FilterRecord& record : records)
        record.valid = false;
}

void FilterCache::setSampleRate(double rate)
{
    if (!(rate > 0.0) || !std::isfinite(rate) || rate == sampleRate)
        return;
    sampleRate = rate;
    clearRecords();
    lookup();
}

void FilterCache::setFrequency(double f)
{
    const double clamped = ClampFrequency(f);
    // A NaN cutoff names no step: keep the one in use.
    if (!std::isnan(clamped))
        frequency = clamped;
    lookup();
}

void FilterCache::setOrder(int32_t n)
{
    if (n == order)
        return;
    if (n >= 1 && n <= maxOrder)
        order = n;
    clearRecords();
    lookup();
}

void FilterCache::setSlope(int32_t dB)
{
    setOrder(dB / 12);
}

void FilterCache::setType(int32_t t)
{
    type = t;
    clearRecords();
    lookup();
}

void FilterCache::lookup()
{
    const int32_t index = static_cast<int32_t>(frequency) / kStepHz;
    FilterRecord& record = records[index];
    if (!record.valid)
    {
        design(record);
        return;
    }
    double* a1 = cascadeA.targetA1();
    double* a2 = cascadeA.targetA2();
    double* b0 = cascadeA.targetB0();
    double* b1 = cascadeA.targetB1();
    double* b2 = cascadeA.targetB2();
    for (int32_t i = 0; i < order; ++i)
    {
        a1[i] = record.a1[i];
        a2[i] = record.a2[i];
        b0[i] = record.b0[i];
        b1[i] = record.b1[i];
        b2[i] = record.b2[i];
    }
    SectionCascade::copyDesign(cascadeA, cascadeA);
    SectionCascade::copyDesign(cascadeA, cascadeB);
}

void FilterCache::design(FilterRecord& record)
{
    FilterDesigner designer;
    if (sampleRate > 0.0)
        designer.setSampleRate(sampleRate);
    designer.setButterworth();
    if (order >= 1)
        designer.setOrder(order);
    designer.setFrequency(frequency);
    designer.setType(type == HighPassCache ? HighPass : LowPass);

    cascadeA.setSectionCountForOrder(order);
    designer.design(cascadeA.targetB0(), cascadeA.targetB1(), cascadeA.targetB2(), cascadeA.targetA1(),
                    cascadeA.targetA2());
    SectionCascade::copyDesign(cascadeA, cascadeA);
    SectionCascade::copyDesign(cascadeA, cascadeB);
    if (type == AllPassCache)
    {
        cascadeA.makeAllPass();
        cascadeB.makeAllPass();
    }

    const double* a1 = cascadeA.targetA1();
    const double* a2 = cascadeA.targetA2();
    const double* b0 = cascadeA.targetB0();
    const double* b1 = cascadeA.targetB1();
    const double* b2 = cascadeA.targetB2();
    for (int32_t i = 0; i < order; ++i)
    {
        record.a1[i] = a1[i];
        record.a2[i] = a2[i];
        record.b0[i] = b0[i];
        record.b1[i] = b1[i];
        record.b2[i] = b2[i];
    }
    record.valid = true;
}

void FilterCache::snap()
{
    cascadeA.setJump();
    cascadeB.setJump();
}

void FilterCache::clearStateA()
{
    cascadeA.clearState();
}

void FilterCache::clearState()
{
    cascadeA.clearState();
    cascadeB.clearState();
}

void FilterCache::addResponseDb(const double* frequencies, double* dB, int32_t n) const
{
    for (int32_t i = 0; i < n; ++i)
        dB[i] = 0.0;
    cascadeA.addMagnitudeResponseDb(frequencies, dB, n, sampleRate);
    cascadeB.addMagnitudeResponseDb(frequencies, dB, n, sampleRate);
}

double FilterCache::runSample(double x)
{
    // runGliding adds the denormal offset before each cascade.
    const double v = cascadeA.runGliding(x);
    return cascadeB.runGliding(v);
}

void FilterCache::processFloat(int32_t n, const float* in, float* out)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = static_cast<float>(runSample(in[i]));
}

void FilterCache::processDouble(int32_t n, const double* in, double* out)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = runSample(in[i]);
}

void FilterCachePair::setSampleRate(double rate)
{
    left.setSampleRate(rate);
    right.setSampleRate(rate);
}

void FilterCachePair::setFrequency(double f)
{
    const double clamped = FilterCache::ClampFrequency(f);
    left.setFrequency(clamped);
    right.setFrequency(clamped);
}

void FilterCachePair::setSlope(int32_t dB)
{
    left.setSlope(dB);
    right.setSlope(dB);
}

void FilterCachePair::setType(int32_t t)
{
    left.setType(t);
    right.setType(t);
}

void FilterCachePair::clearState()
{
    left.clearState();
    right.clearState();
}

void FilterCachePair::snap()
{
    left.snap();
    right.snap();
}

void FilterCachePair::process(int32_t n, const float* srcLeft, float* dstLeft, const float* srcRight,
                              float* dstRight, LaneWidth width)
{
    if (CachePairLanes::CanRun(left, right))
        CachePairLanes::Run(left, right, n, srcLeft, dstLeft, srcRight, dstRight, width);
    else
        processPlain(n, srcLeft, dstLeft, srcRight, dstRight);
}

void FilterCachePair::ProcessSeries(FilterCachePair& first, FilterCachePair& second, int32_t n,
                                    const float* srcLeft, const float* srcRight, float* dstLeft,
                                    float* dstRight, LaneWidth width)
{
    CachePairLanes::RunSeries(first, second, n, srcLeft, srcRight, dstLeft, dstRight, width);
}

void FilterCachePair::processPlain(int32_t n, const float* srcLeft, float* dstLeft, const float* srcRight,
                                   float* dstRight)
{
    left.processFloat(n, srcLeft, dstLeft);
    right.processFloat(n, srcRight, dstRight);
}

} // namespace DSP
