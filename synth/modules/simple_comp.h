#pragma once
// The compressor's gain computer: the key level in dB above the threshold, smoothed by the
// attack/release envelope, becomes a gain reduction by the ratio slope (1 none, 0 a limiter).

#include "synth/modules/att_rel_envelope.h"

#include <cmath>

namespace chunkware_simple
{

// 20 / ln 10 and ln 10 / 20.
constexpr double kDbPerNeper = 8.685889638065037;
constexpr double kNeperPerDb = 0.11512925464970228;
// Keeps the logarithms finite and the envelope off zero.
constexpr double kDcOffset = 1e-25;

class CSimpleComp : public AttRelEnvelope
{
public:
    CSimpleComp() = default;

    virtual void setThresh(double dB) { threshdB_ = dB; }
    virtual void setRatio(double slope) { ratio_ = slope >= 0.0 ? slope : 0.0; }
    virtual double getThresh() const { return threshdB_; }
    virtual double getRatio() const { return ratio_; }
    // The envelope restarts from silence.
    virtual void initRuntime() { envdB_ = kDcOffset; }

    // The gain for a key level (linear, not negative).
    double gainFor(double level)
    {
        const double key = std::log(level + kDcOffset) * kDbPerNeper;
        double over = key - threshdB_;
        if (over < 0.0)
            over = 0.0;
        over += kDcOffset;
        run(over, envdB_);
        return std::exp((ratio_ - 1.0) * (envdB_ - kDcOffset) * kNeperPerDb);
    }
    double envelope() const { return envdB_; }

private:
    double threshdB_ = 0.0;
    double ratio_ = 1.0;
    double envdB_ = kDcOffset;
};

} // namespace chunkware_simple
