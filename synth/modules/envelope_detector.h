#pragma once
// A one-pole smoothing coefficient from a time constant: exp(-1000 / (ms * rate)), in double
// precision like every part of the compressor.

namespace chunkware_simple
{

class EnvelopeDetector
{
public:
    explicit EnvelopeDetector(double ms = 1.0, double sampleRate = 44100.0);
    virtual ~EnvelopeDetector() = default;

    virtual void setTc(double ms);
    virtual double getTc() const { return timeConstant_; }
    virtual void setSampleRate(double sampleRate);
    virtual double getSampleRate() const { return sampleRate_; }
    virtual void setCoef();

    double coef() const { return coef_; }
    // One step of the smoothing of state towards in.
    void run(double in, double& state) const { state = in + coef_ * (state - in); }

private:
    double sampleRate_;
    double timeConstant_;
    double coef_ = 0.0;
};

} // namespace chunkware_simple
