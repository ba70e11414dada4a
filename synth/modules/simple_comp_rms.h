#pragma once
// The compressor with an RMS detector: the key is the root of the smoothed sum of both channels'
// squares, so the same signal on both channels reads 3 dB above one channel alone.

#include "synth/modules/simple_comp.h"

#include <cmath>

namespace chunkware_simple
{

class SimpleCompRms : public CSimpleComp
{
public:
    SimpleCompRms() : averager_(3.0) {}

    void setSampleRate(double sampleRate) override
    {
        CSimpleComp::setSampleRate(sampleRate);
        averager_.setSampleRate(sampleRate);
    }
    void initRuntime() override
    {
        CSimpleComp::initRuntime();
        meanSquares_ = kDcOffset;
    }
    virtual void setWindow(double ms) { averager_.setTc(ms); }
    virtual double getWindow() const { return averager_.getTc(); }

    // The RMS level of one sample pair.
    double rmsLevel(double x, double y)
    {
        const double s = y * y + x * x + kDcOffset;
        averager_.run(s, meanSquares_);
        return std::sqrt(meanSquares_);
    }
    double meanSquares() const { return meanSquares_; }

private:
    EnvelopeDetector averager_;
    double meanSquares_ = kDcOffset;
};

} // namespace chunkware_simple
