#include "effect/filter/section_cascade.h"

#include "effect/filter/filter_response.h"

#include <cmath>
#include <cstring>

namespace DSP
{

namespace
{

const double kGlide = 0.004;
// Added to the signal and to every glide step: keeps the recursions out of denormals.
const double kTiny = 1e-19;

template <typename T, int32_t N> void Zero(T (&array)[N])
{
    std::memset(array, 0, sizeof(array));
}

void Glide(double& running, double target)
{
    running = running + ((target - running) * kGlide + kTiny);
}

// One section on one sample: w = v - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2.
double RunSection(double v, double b0, double b1, double b2, double a1, double a2, double& w1, double& w2)
{
    const double w = v - a1 * w1 - a2 * w2;
    const double y = b0 * w + b1 * w1 + b2 * w2;
    w2 = w1;
    w1 = w;
    return y;
}

} // namespace

SectionCascade::SectionCascade() : sectionCount(0), capacity(kCapacity), jump(true)
{
    Zero(a1);
    Zero(a2);
    Zero(b0);
    Zero(b1);
    Zero(b2);
    Zero(fA1);
    Zero(fA2);
    Zero(fB0);
    Zero(fB1);
    Zero(fB2);
    makePassThrough();
    SectionCascade::clearState();
    sectionCount = capacity;
}

void SectionCascade::clearState()
{
    Zero(s1);
    Zero(s2);
    Zero(s3);
    Zero(s4);
    Zero(fs1);
    Zero(fs2);
    Zero(runA1);
    Zero(runA2);
    Zero(runB0);
    Zero(runB1);
    Zero(runB2);
    Zero(fRunA1);
    Zero(fRunA2);
    Zero(fRunB0);
    Zero(fRunB1);
    Zero(fRunB2);
    jump = true;
    settled = false;
}

void SectionCascade::makePassThrough()
{
    for (int32_t k = 0; k < capacity; ++k)
    {
        b0[k] = 1.0;
        b1[k] = b2[k] = a1[k] = a2[k] = 0.0;
        refreshFloatCopies(k);
        runB0[k] = runB1[k] = runB2[k] = runA1[k] = runA2[k] = 0.0;
        fRunB0[k] = fRunB1[k] = fRunB2[k] = fRunA1[k] = fRunA2[k] = 0.0f;
    }
    jump = true;
    settled = false;
}

void SectionCascade::refreshFloatCopies(int32_t k)
{
    fA1[k] = static_cast<float>(a1[k]);
    fA2[k] = static_cast<float>(a2[k]);
    fB0[k] = static_cast<float>(b0[k]);
    fB1[k] = static_cast<float>(b1[k]);
    fB2[k] = static_cast<float>(b2[k]);
}

void SectionCascade::copyDesign(const SectionCascade& source, SectionCascade& destination)
{
    destination.settled = false;
    if (source.sectionCount >= 0 && source.sectionCount <= destination.capacity)
        destination.sectionCount = source.sectionCount;
    for (int32_t k = 0; k < destination.sectionCount; ++k)
    {
        destination.a1[k] = source.a1[k];
        destination.a2[k] = source.a2[k];
        destination.b0[k] = source.b0[k];
        destination.b1[k] = source.b1[k];
        destination.b2[k] = source.b2[k];
        destination.refreshFloatCopies(k);
    }
}

void SectionCascade::setSectionCountForOrder(int32_t n)
{
    settled = false;
    if (n >= 0 && (n + 1) / 2 <= capacity)
        sectionCount = (n + 1) / 2;
}

void SectionCascade::setSectionCount(int32_t n)
{
    settled = false;
    if (n >= 0 && n <= capacity)
        sectionCount = n;
}

void SectionCascade::scaleFirstSection(double g)
{
    settled = false;
    b0[0] *= g;
    b1[0] *= g;
    b2[0] *= g;
    refreshFloatCopies(0);
}

void SectionCascade::makeAllPass()
{
    settled = false;
    for (int32_t k = 0; k < sectionCount; ++k)
    {
        if (a2[k] == 0.0)
        {
            b0[k] = a1[k];
            b1[k] = 1.0;
            b2[k] = 0.0;
        }
        else
        {
            b0[k] = a2[k];
            b1[k] = a1[k];
            b2[k] = 1.0;
        }
        const double den = 1.0 + a1[k] + a2[k];
        const double num = b0[k] + b1[k] + b2[k];
        const double scale = std::sqrt((den * den) / (num * num));
        b0[k] *= scale;
        b1[k] *= scale;
        b2[k] *= scale;
        refreshFloatCopies(k);
    }
}

void SectionCascade::complexResponse(const double* angles, Complex* out, int32_t n, int32_t mode) const
{
    DSP::complexResponse(mode, n, b0, b1, b2, a1, a2, sectionCount, angles, out);
}

void SectionCascade::magnitudeResponse(const double* angles, double* out, int32_t n, bool inDb,
                                       bool accumulate) const
{
    DSP::magnitudeResponse(b0, b1, b2, a1, a2, sectionCount, angles, out, n, inDb, accumulate);
}

void SectionCascade::addMagnitudeResponseDb(const double* frequencies, double* dB, int32_t n,
                                            double sampleRate) const
{
    DSP::addMagnitudeResponseDb(b0, b1, b2, a1, a2, sectionCount, frequencies, dB, n, sampleRate);
}

void SectionCascade::advanceCoefficients(int32_t k)
{
    if (jump)
    {
        settled = false;
        runA1[k] = a1[k];
        runA2[k] = a2[k];
        runB0[k] = b0[k];
        runB1[k] = b1[k];
        runB2[k] = b2[k];
        return;
    }
    Glide(runA1[k], a1[k]);
    Glide(runA2[k], a2[k]);
    Glide(runB0[k], b0[k]);
    Glide(runB1[k], b1[k]);
    Glide(runB2[k], b2[k]);
}

double SectionCascade::runSection(int32_t k, double v, double* state1, double* state2) const
{
    return RunSection(v, runB0[k], runB1[k], runB2[k], runA1[k], runA2[k], state1[k], state2[k]);
}

double SectionCascade::runGliding(double x)
{
    double v = x + kTiny;
    for (int32_t k = 0; k < sectionCount; ++k)
    {
        advanceCoefficients(k);
        v = runSection(k, v, s1, s2);
    }
    jump = false;
    return v;
}

float SectionCascade::runDirect(float x)
{
    double v = static_cast<double>(x) + kTiny;
    for (int32_t k = 0; k < sectionCount; ++k)
        v = RunSection(v, b0[k], b1[k], b2[k], a1[k], a2[k], s1[k], s2[k]);
    jump = false;
    return static_cast<float>(v);
}

StereoSectionCascade::StereoSectionCascade()
{
    StereoSectionCascade::clearState();
}

void StereoSectionCascade::clearState()
{
    SectionCascade::clearState();
    Zero(r1);
    Zero(r2);
    Zero(r3);
    Zero(r4);
    Zero(fr1);
    Zero(fr2);
}

void StereoSectionCascade::runGlidingStereo(double& left, double& right)
{
    double l = left + kTiny;
    double r = right + kTiny;
    for (int32_t k = 0; k < sectionCount; ++k)
    {
        advanceCoefficients(k);
        l = runSection(k, l, s1, s2);
        r = runSection(k, r, r1, r2);
    }
    jump = false;
    left = l;
    right = r;
}

void StereoSectionCascade::runDirectStereo(float& left, float& right)
{
    double l = static_cast<double>(left) + kTiny;
    double r = static_cast<double>(right) + kTiny;
    for (int32_t k = 0; k < sectionCount; ++k)
    {
        l = RunSection(l, b0[k], b1[k], b2[k], a1[k], a2[k], s1[k], s2[k]);
        r = RunSection(r, b0[k], b1[k], b2[k], a1[k], a2[k], r1[k], r2[k]);
    }
    left = static_cast<float>(l);
    right = static_cast<float>(r);
}

} // namespace DSP
