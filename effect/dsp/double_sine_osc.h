#pragma once
// Generators made of two sines, the first at the set frequency f and the second at 2 f.
// Their setters only forward to the two sines, so their own getSampleRate and getFrequency
// keep answering the construction values 44100 and 100. Offsets and phases go to the first
// sine as given and to the second doubled, which keeps the two in step.
//
// One owner, one thread.

#include "effect/dsp/generator_base.h"
#include "effect/dsp/sine_osc.h"

namespace DSP
{
namespace Generators
{

class CTwoSineBase : public GeneratorBase
{
public:
    void setSampleRate(double hz) override;
    void recalculate() override;
    void setFrequency(double hz) override;
    void reset() override;
    void setPhaseOffset(double cycles) override;
    void setPhase(double cycles) override;

protected:
    CSineOSC first;
    CSineOSC second;
};

// The mean of the two sines.
class CDoubleSineOSC : public CTwoSineBase
{
public:
    float tickFloat() override;
    double tickDouble() override;
};

// Single precision: the first sine, its negative half-waves folded up at half height (the
// second sine is not ticked). Double precision: the magnitude of the mean of the two sines.
class CDoubleAbsSineOSC : public CTwoSineBase
{
public:
    float tickFloat() override;
    double tickDouble() override;
};

} // namespace Generators
} // namespace DSP
