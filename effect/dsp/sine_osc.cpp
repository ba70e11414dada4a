#include "effect/dsp/sine_osc.h"

#include "effect/dsp/numeric_helpers.h"

#include <algorithm>
#include <cmath>

namespace DSP
{
namespace Generators
{

namespace
{

const double kPi = 3.141592653589793;

// The angle of a phase change of d cycles: 2 d in single precision, times pi in double.
double PhaseAngle(float d)
{
    return static_cast<double>(2.0f * d) * kPi;
}

} // namespace

CSineOSC::CSineOSC()
{
    CSineOSC::reset();
    CSineOSC::recalculate();
}

void CSineOSC::recalculate()
{
    const float w = static_cast<float>(2.0 * kPi * frequency / sampleRate);
    sine = PolySin(w);
    cosine = PolyCos(w);
    sineD = sine;
    cosineD = cosine;
    const double gain = std::sqrt(cosineD * cosineD + sineD * sineD);
    double a = 1.5, b = 0.5;
    if (gain > 0.0 && std::isfinite(gain))
    {
        a = 1.5 / gain;
        b = 0.5 / (gain * gain * gain);
    }
    normAD = a;
    normBD = b;
    normA = static_cast<float>(a);
    normB = static_cast<float>(b);
}

void CSineOSC::setFrequency(double hz)
{
    storeLimitedFrequency(hz);
}

float CSineOSC::tickFloat()
{
    if (pending)
    {
        x = static_cast<float>(pendingX);
        y = static_cast<float>(pendingY);
        pending = false;
    }
    const float nx = cosine * x - sine * y;
    const float ny = cosine * y + sine * x;
    const float g = normA - normB * (nx * nx + ny * ny);
    x = nx * g;
    y = ny * g;
    return nx;
}

double CSineOSC::tickDouble()
{
    const double nx = static_cast<float>(cosineD * xD - sineD * yD);
    const double ny = cosineD * yD + sineD * xD;
    const double g = normAD - normBD * (nx * nx + ny * ny);
    xD = static_cast<float>(nx * g);
    yD = ny * g;
    return nx;
}

void CSineOSC::reset()
{
    x = 0.0f;
    y = -1.0f;
    xD = 0.0;
    yD = -1.0;
    pendingX = 0.0;
    pendingY = -1.0;
    pending = false;
    appliedOffset = 0.0;
}

void CSineOSC::setPhaseOffset(double cycles)
{
    phaseOffset = cycles;
    const float d = static_cast<float>(cycles - appliedOffset);
    if (d == 0.0f)
        return;
    // Turn the phasor (the one still waiting, if a move has not been taken over yet) by the
    // change of offset; a rotation keeps its length, and the copy is put back on the unit circle.
    const double px = pending ? pendingX : static_cast<double>(x);
    const double py = pending ? pendingY : static_cast<double>(y);
    const double w = PhaseAngle(d);
    const double c = std::cos(w), s = std::sin(w);
    double nx = c * px - s * py;
    double ny = c * py + s * px;
    const double length = std::hypot(nx, ny);
    if (length > 0.0 && std::isfinite(length))
    {
        nx /= length;
        ny /= length;
    }
    pendingX = std::clamp(nx, -1.0, 1.0);
    pendingY = std::clamp(ny, -1.0, 1.0);
    appliedOffset = cycles;
    pending = true;
}

void CSineOSC::setPhase(double cycles)
{
    // From phase 0, (0, -1), turned by 2 pi times the change against the applied offset.
    pendingX = 0.0;
    pendingY = -1.0;
    const float d = static_cast<float>(cycles - appliedOffset);
    if (d != 0.0f)
    {
        const double w = PhaseAngle(d);
        pendingX = std::sin(w);
        pendingY = -std::cos(w);
    }
    x = static_cast<float>(pendingX);
    y = static_cast<float>(pendingY);
    pending = false;
    appliedOffset = 0.0;
}

} // namespace Generators
} // namespace DSP
