#include "effect/filter/crossover.h"

#include "effect/filter/filter_designer.h"
#include "effect/filter/filter_response.h"

#include <cmath>

namespace DSP
{

namespace
{

const double kTwoPi = 6.283185307179586476925286766559;

Complex CascadeAt(const SectionCascade& c, double w)
{
    Complex h(1.0, 0.0);
    multiplyComplexResponse(&h, c.targetB0(), c.targetB1(), c.targetB2(), c.targetA1(), c.targetA2(),
                            c.getSectionCount(), &w, 1);
    return h;
}

} // namespace

Crossover::Crossover() : sampleRate(44100.0), frequency(1000.0), order(2), maxOrder(kMaxOrder)
{
    design();
}

void Crossover::design()
{
    FilterDesigner designer;
    if (sampleRate > 0.0)
        designer.setSampleRate(sampleRate);
    designer.setFrequency(frequency);
    designer.setType(LowPass);
    if (order >= 1)
        designer.setOrder(order);
    designer.setButterworth();

    L1.setSectionCountForOrder(order);
    designer.design(L1.targetB0(), L1.targetB1(), L1.targetB2(), L1.targetA1(), L1.targetA2());
    SectionCascade::copyDesign(L1, L1);
    SectionCascade::copyDesign(L1, L2);
    SectionCascade::copyDesign(L1, AP);
    AP.makeAllPass();
}

void Crossover::setOrder(int32_t n)
{
    if (n >= 1 && n <= maxOrder)
        order = n;
    design();
}

void Crossover::setSlope(int32_t s)
{
    setOrder(s / 12);
}

void Crossover::setFrequency(double f)
{
    // 0 Hz designs NaN coefficients and a negative frequency an unstable filter.
    if (f > 0.0 && f <= kMaxFrequency)
        frequency = f;
    design();
}

void Crossover::setSampleRate(double fs)
{
    // The designer ignores a rate that is not positive and finite; so does the crossover, or its
    // rate and responses would disagree with the filters that run.
    if (fs > 0.0 && std::isfinite(fs) && fs != sampleRate)
    {
        sampleRate = fs;
        design();
    }
}

void Crossover::reset()
{
    L1.clearState();
    L2.clearState();
    AP.clearState();
}

void Crossover::splitSample(double x, double& low, double& high)
{
    const double l = L2.runGliding(L1.runGliding(x));
    const double a = AP.runGliding(x);
    low = l;
    high = a - l;
}

void Crossover::splitSample(float x, float& low, float& high)
{
    const float l = L2.runDirect(L1.runDirect(x));
    const float a = AP.runDirect(x);
    low = l;
    high = a - l;
}

void Crossover::lowResponse(const double* frequencies, Complex* out, int32_t n) const
{
    for (int32_t i = 0; i < n; ++i)
    {
        const double w = kTwoPi * frequencies[i] / sampleRate;
        out[i] = CascadeAt(L1, w) * CascadeAt(L2, w);
    }
}

void Crossover::highResponse(const double* frequencies, Complex* out, int32_t n) const
{
    for (int32_t i = 0; i < n; ++i)
    {
        const double w = kTwoPi * frequencies[i] / sampleRate;
        out[i] = CascadeAt(AP, w) - CascadeAt(L1, w) * CascadeAt(L2, w);
    }
}

void Crossover::lowMagnitude(const double* frequencies, double* out, int32_t n, bool inDb,
                             bool accumulate) const
{
    if (inDb)
    {
        if (!accumulate)
            for (int32_t i = 0; i < n; ++i)
                out[i] = 0.0;
        L1.addMagnitudeResponseDb(frequencies, out, n, sampleRate);
        L2.addMagnitudeResponseDb(frequencies, out, n, sampleRate);
        return;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        const double w = kTwoPi * frequencies[i] / sampleRate;
        if (!accumulate)
            out[i] = 1.0;
        out[i] *= ComplexMagnitude(CascadeAt(L1, w)) * ComplexMagnitude(CascadeAt(L2, w));
    }
}

void Crossover::highMagnitude(const double* frequencies, double* out, int32_t n, bool inDb,
                              bool accumulate) const
{
    for (int32_t i = 0; i < n; ++i)
    {
        Complex h;
        highResponse(&frequencies[i], &h, 1);
        double m = ComplexMagnitude(h);
        if (inDb)
            m = 20.0 * std::log10(m);
        if (!accumulate)
            out[i] = m;
        else if (inDb)
            out[i] += m;
        else
            out[i] *= m;
    }
}

} // namespace DSP
