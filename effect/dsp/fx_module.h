#pragma once
// The base of the stereo FX modules (compressor, limiters, delay line module). The enabled
// flag is kept for the owner only: every module processes whether it is set or not.
//
// A rate that is not a positive finite number is ignored, so no module ever derives its
// time constants or lengths from a zero or negative rate.
//
// One owner, one thread: the owner calls the setters between blocks, never during process.

namespace DSP
{

class FXModule
{
public:
    virtual ~FXModule();
    virtual void setSampleRate(float hz);
    virtual void setEnabled(bool on);
    virtual bool isEnabled();
    virtual void reset();

    float getSampleRate() const { return sampleRate; }

protected:
    bool enabled = false;
    float sampleRate = 44100.0f;
};

} // namespace DSP
