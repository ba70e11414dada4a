#pragma once
// The smallest processor root: a sample rate and a reset, for processors whose processing
// functions are not virtual. Used from the owner's thread only.

namespace DSP
{

class CFXProcessorBase
{
public:
    virtual ~CFXProcessorBase() = default;

    virtual void setSampleRate(float hz);
    virtual void reset();
    float getSampleRate() const { return sampleRate; }

protected:
    float sampleRate = 44100.0f;
};

} // namespace DSP
