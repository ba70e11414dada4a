#pragma once
// The root of the library's sample processors. Every block and in-place form reduces to the two
// per-sample hooks, called once per sample in index order, so a subclass that overrides only
// processSample and processSampleStereo gets all eight process forms.
//
// An object belongs to one owner and is used from that owner's thread.

#include <cstdint>

namespace DSP
{

class CDspBaseObject
{
public:
    virtual ~CDspBaseObject() = default;

    virtual void setSampleRate(float hz);
    virtual float getSampleRate();
    virtual void reset();
    virtual void processSample(const float* in, float* out);
    virtual void processSampleStereo(const float* inLeft, const float* inRight, float* outLeft,
                                     float* outRight);
    virtual void processBlock(const float* in, float* out, int32_t n);
    // in and out are channel-pointer pairs, left first.
    virtual void processBlockStereo(float** in, float** out, int32_t n);
    virtual void processSampleStereoInPlace(float* left, float* right);
    virtual void processSampleInPlace(float* x);
    virtual void processBlockInPlace(float* x, int32_t n);
    virtual void processBlockStereoInPlace(float** channels, int32_t n);
    virtual int32_t getStatus();

protected:
    float sampleRate = 44100.0f;
};

} // namespace DSP
