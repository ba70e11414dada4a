#pragma once
// The root of the oscillators: double-precision sample rate and frequency, and one output
// sample per tick in either precision (each precision runs from its own state in the
// subclasses). Setting the rate or the frequency always calls recalculate, also when the value
// is unchanged, so subclasses derive their per-sample increments in one place. A sample rate
// that is not a positive finite number, and a frequency that is NaN or minus infinity, are
// ignored (the generator keeps what it had), so no increment becomes NaN or runs away.
//
// A generator belongs to one owner and is used from that owner's thread.

#include <cstdint>

namespace DSP
{
namespace Generators
{

class GeneratorBase
{
public:
    virtual ~GeneratorBase() = default;

    // Any number but NaN and minus infinity; 0 and negative frequencies are stored as they
    // are, plus infinity is above every limit.
    static bool IsUsableFrequency(double hz);

    virtual void setSampleRate(double hz);
    virtual double getSampleRate();
    virtual void recalculate();
    virtual void setFrequency(double hz);
    virtual double getFrequency();
    virtual double tickDouble() = 0;
    virtual float tickFloat() = 0;
    virtual void fillFloat(float* out, int32_t n);
    virtual void fillDouble(double* out, int32_t n);
    virtual void reset();
    // In cycles; the base only records it, subclasses also move their waveform.
    virtual void setPhaseOffset(double cycles);
    virtual void setPhase(double cycles);

    double getPhaseOffset() const { return phaseOffset; }

protected:
    // Stores hz, limited to 10 Hz below half the sample rate (the limit itself for hz at or
    // above it; no lower limit), then recalculates; an unusable frequency changes nothing.
    void storeLimitedFrequency(double hz);

    double phaseOffset = 0.0;
    double sampleRate = 44100.0;
    double frequency = 100.0;
};

} // namespace Generators
} // namespace DSP
