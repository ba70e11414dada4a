#include "effect/filter/biquad_filter.h"

#include <cmath>

namespace DSP
{

namespace
{

const double kPi = 3.14159265358979323846;

struct Raw
{
    double b0, b1, b2, a0, a1, a2;
};

double RoundToFloat(double x)
{
    return static_cast<float>(x);
}

// frame(inLeft, inRight, outLeft, outRight) for each of n frames; each input sample is read
// before its output is written, so source and destination may be the same arrays.
template <typename Frame>
void ForEachStereoFrame(int32_t n, float* const* source, float* const* destination, Frame frame)
{
    if (n <= 0)
        return;
    const float* inL = source[0];
    const float* inR = source[1];
    float* outL = destination[0];
    float* outR = destination[1];
    for (int32_t i = 0; i < n; ++i)
        frame(inL[i], inR[i], outL[i], outR[i]);
}

} // namespace

bool CookbookCoefficients(int32_t type, double frequency, double q, double gainDb, bool useBandwidth,
                          double sampleRate, bool roundShelves, BiquadCoefficients* out)
{
    double f = frequency;
    if (f < 5.0)
        f = 5.0;
    else if (f > 20000.0)
        f = 20000.0;
    // Below 40.8 kHz the fixed 20 kHz limit reaches Nyquist, where sin w0 = 0 makes every
    // coefficient NaN: keep the frequency just below it.
    const double nyquistLimit = 0.49 * sampleRate;
    if (f > nyquistLimit)
        f = nyquistLimit;

    const double w0 = 2.0 * kPi * f / sampleRate;
    const double sn = std::sin(w0);
    const double cs = std::cos(w0);
    const double alpha = useBandwidth ? sn * std::sinh(std::log(2.0) / 2.0 * q * w0 / sn) : sn / (2.0 * q);

    Raw r = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    switch (type)
    {
    case BiquadFilter::LowPassType:
        r = {(1.0 - cs) / 2.0, 1.0 - cs, (1.0 - cs) / 2.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha};
        break;
    case BiquadFilter::HighPassType:
        r = {(1.0 + cs) / 2.0, -(1.0 + cs), (1.0 + cs) / 2.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha};
        break;
    case BiquadFilter::BandPassPeakQType:
        r = {sn / 2.0, 0.0, -sn / 2.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha};
        break;
    case BiquadFilter::BandPassType:
        r = {alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * cs, 1.0 - alpha};
        break;
    case BiquadFilter::NotchType:
        r = {1.0, -2.0 * cs, 1.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha};
        break;
    case BiquadFilter::AllPassType:
        r = {1.0 - alpha, -2.0 * cs, 1.0 + alpha, 1.0 + alpha, -2.0 * cs, 1.0 - alpha};
        break;
    case BiquadFilter::PeakingType:
    case BiquadFilter::LowShelfType:
    case BiquadFilter::HighShelfType:
    {
        const double A = std::pow(10.0, gainDb / 40.0);
        const double B = std::sqrt(A) * sn / q;
        if (type == BiquadFilter::PeakingType)
            r = {1.0 + alpha * A, -2.0 * cs, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * cs, 1.0 - alpha / A};
        else if (type == BiquadFilter::LowShelfType)
            r = {A * ((A + 1.0) - (A - 1.0) * cs + B), 2.0 * A * ((A - 1.0) - (A + 1.0) * cs),
                 A * ((A + 1.0) - (A - 1.0) * cs - B), (A + 1.0) + (A - 1.0) * cs + B,
                 -2.0 * ((A - 1.0) + (A + 1.0) * cs),  (A + 1.0) + (A - 1.0) * cs - B};
        else
            r = {A * ((A + 1.0) + (A - 1.0) * cs + B), -2.0 * A * ((A - 1.0) + (A + 1.0) * cs),
                 A * ((A + 1.0) + (A - 1.0) * cs - B), (A + 1.0) - (A - 1.0) * cs + B,
                 2.0 * ((A - 1.0) - (A + 1.0) * cs),   (A + 1.0) - (A - 1.0) * cs - B};
        if (roundShelves)
            r = {RoundToFloat(r.b0), RoundToFloat(r.b1), RoundToFloat(r.b2),
                 RoundToFloat(r.a0), RoundToFloat(r.a1), RoundToFloat(r.a2)};
        break;
    }
    default:
        break;
    }

    const double inverse = 1.0 / r.a0;
    const BiquadCoefficients c = {r.b0 * inverse, r.b1 * inverse,
                                  r.b2 * inverse, r.a1 * inverse,
                                  r.a2 * inverse, r.b0 == r.a0 && r.b1 == r.a1 && r.b2 == r.a2};
    if (!(std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a1) &&
          std::isfinite(c.a2)))
        return false;
    *out = c;
    return true;
}

BiquadFilter::BiquadFilter() = default;

void BiquadFilter::init(float rate)
{
    sampleRate = rate;
    frequency = 500.0f;
    q = 5.0f;
    type = LowPassType;
    gainDb = 0.0f;
    useBandwidth = true;
    update();
    clearState();
}

void BiquadFilter::set(int32_t filterType, float filterFrequency, float filterQ, bool bandwidthForm)
{
    type = filterType;
    frequency = filterFrequency;
    q = filterQ;
    useBandwidth = bandwidthForm;
    gainDb = 0.0f;
    update();
}

float ClampToHalfRate(float f, float sampleRate)
{
    const float top = sampleRate / 2.0f;
    if (f < 1.0f)
        return 1.0f;
    return f > top ? top : f;
}

void BiquadFilter::setFrequency(float f)
{
    frequency = ClampToHalfRate(f, sampleRate);
    update();
}

void BiquadFilter::setResonance(float r)
{
    if (type == PeakingType || type == HighShelfType)
        q = r;
    else
        q = static_cast<float>((1.0f - r) * 0.98);
}

void BiquadFilter::update()
{
    // The peaks and shelves round their raw coefficients to single precision, as stored.
    BiquadCoefficients c;
    if (!CookbookCoefficients(type, frequency, q, gainDb, useBandwidth, sampleRate, true, &c))
        return;
    const float nb0 = static_cast<float>(c.b0);
    const float nb1 = static_cast<float>(c.b1);
    const float nb2 = static_cast<float>(c.b2);
    const float na1 = static_cast<float>(c.a1);
    const float na2 = static_cast<float>(c.a2);
    // A NaN coefficient would stay in the filter state for good.
    if (!(std::isfinite(nb0) && std::isfinite(nb1) && std::isfinite(nb2) && std::isfinite(na1) &&
          std::isfinite(na2)))
        return;
    b0 = nb0;
    b1 = nb1;
    b2 = nb2;
    a1 = na1;
    a2 = na2;
}

void BiquadFilter::clearState()
{
    left = State();
    right = State();
}

void BiquadFilter::processStereoBlock(int32_t n, float* const* source, float* const* destination)
{
    ForEachStereoFrame(n, source, destination,
                       [this](float l, float r, float& outL, float& outR)
                       {
                           outL = run(left, l);
                           outR = run(right, r);
                       });
}

void BiquadFilter::processStereoBlockSeries(BiquadFilter& first, BiquadFilter& second, int32_t n,
                                            float* const* source, float* const* destination)
{
    ForEachStereoFrame(n, source, destination,
                       [&first, &second](float l, float r, float& outL, float& outR)
                       {
                           const float firstL = first.run(first.left, l);
                           const float firstR = first.run(first.right, r);
                           outL = second.run(second.left, firstL);
                           outR = second.run(second.right, firstR);
                       });
}

void BiquadFilter::processStereoBlocksSideBySide(BiquadFilter& a, float* const* channelsA, BiquadFilter& b,
                                                 float* const* channelsB, int32_t n)
{
    float* aL = channelsA[0];
    float* aR = channelsA[1];
    float* bL = channelsB[0];
    float* bR = channelsB[1];
    for (int32_t i = 0; i < n; ++i)
    {
        aL[i] = a.run(a.left, aL[i]);
        aR[i] = a.run(a.right, aR[i]);
        bL[i] = b.run(b.left, bL[i]);
        bR[i] = b.run(b.right, bR[i]);
    }
}

void BiquadFilter::processStereoFrame(float& l, float& r)
{
    l = run(left, l);
    r = run(right, r);
}

void BiquadFilter::feedSample(float x)
{
    left.x2 = left.x1;
    left.x1 = static_cast<float>(static_cast<double>(x) + 1e-24);
    left.y2 = left.y1;
    left.y1 = x;
}

} // namespace DSP
