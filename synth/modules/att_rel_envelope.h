#pragma once
// An envelope that rises with the attack time and falls with the release time. Times below
// 0.001 ms are raised to it.

#include "synth/modules/envelope_detector.h"

namespace chunkware_simple
{

class AttRelEnvelope
{
public:
    AttRelEnvelope(double attackMs = 10.0, double releaseMs = 100.0);
    virtual ~AttRelEnvelope() = default;

    virtual void setAttack(double ms);
    virtual double getAttack() const { return attack_.getTc(); }
    virtual void setRelease(double ms);
    virtual double getRelease() const { return release_.getTc(); }
    virtual void setSampleRate(double sampleRate);
    virtual double getSampleRate() const { return attack_.getSampleRate(); }

    // One step of state towards in: the attack coefficient while in lies above state.
    void run(double in, double& state) const
    {
        if (in > state)
            attack_.run(in, state);
        else
            release_.run(in, state);
    }

private:
    EnvelopeDetector attack_;
    EnvelopeDetector release_;
};

} // namespace chunkware_simple
