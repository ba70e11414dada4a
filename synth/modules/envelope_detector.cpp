/*
 * Recomputes the smoothing coefficient whenever the time constant or the sample rate is set.
 */
#include "synth/modules/envelope_detector.h"

#include <cmath>

namespace chunkware_simple
{

EnvelopeDetector::EnvelopeDetector(double ms, double sampleRate) : sampleRate_(sampleRate), timeConstant_(ms)
{
    setCoef();
}

void EnvelopeDetector::setTc(double ms)
{
    timeConstant_ = ms;
    setCoef();
}

void EnvelopeDetector::setSampleRate(double sampleRate)
{
    sampleRate_ = sampleRate;
    setCoef();
}

void EnvelopeDetector::setCoef()
{
    // 1 ms at 44100 Hz gives exp(-1 / 44.1), about 0.978.
    coef_ = std::exp(-1000.0 / (timeConstant_ * sampleRate_));
}

} // namespace chunkware_simple
