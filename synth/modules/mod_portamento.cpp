/*
 * Turns the values scheduled for one voice into its pitch, velocity and gate signals. Update
 * decides, as each value arrives, whether pitch and velocity jump or glide, and leaves that choice
 * in runState for Render. While gliding, two ramps of equal length are stepped sample by sample;
 * when the pitch ramp is no longer active, the end values go to heldPitch and heldVelocity and
 * Hold asks for one more block of them. drainCount measures that block, after which pitch and
 * velocity rest until another value arrives.
 */
#include "synth/modules/mod_portamento.h"

#include <algorithm>

namespace OSVEL
{

namespace
{

// The glide length while no "Portamento" value has arrived, or for a time of 0.
constexpr float kShortestGlide = 5.0f;

// Sets up a glide of 5 samples from the ramp's current value to its target. The factor 0.2 is 1/5,
// so it has to change together with kShortestGlide; a distance of 1 gives steps of 0.2.
void InitRamp(ValueRamp& ramp)
{
    ramp.length = kShortestGlide;
    ramp.remaining = static_cast<int32_t>(kShortestGlide);
    ramp.active = true;
    ramp.step = (ramp.target - ramp.current) * 0.2f;
    ramp.start = 0.0f;
}

} // namespace

bool CModPortamento::GetPortInfo(int32_t port, PortInfo* info)
{
    // The rows stand in the order of the k... port constants, which Update uses in its switch. A
    // port added or moved here needs its constant changed as well.
    const PortInfo table[] = {
        {&killFloat, kPortInput, kPortFloat, "KillFloat", 0},
        {&lastPitch, kPortInput, kPortFloat, "LastPitch", 0},
        {&lastVelo, kPortInput, kPortFloat, "LastVelo", 0},
        {&slide, kPortInput, kPortInt, "Slide", 0},
        {&velocityFloat, kPortInput, kPortFloat, "VelocityFloat", 0},
        {&pitchFloat, kPortInput, kPortFloat, "PitchFloat", 0},
        {&gateFloat, kPortInput, kPortFloat, "GateFloat", 0},
        {&portamento, kPortInput, kPortFloat, "Portamento", 0},
        {&mode, kPortInput, kPortInt, "Mode", 0},
        {&pitch, kPortOutput, kPortSignal, "Pitch", 0},
        {&velocity, kPortOutput, kPortSignal, "Velocity", 0},
        {&gate, kPortOutput, kPortSignal, "Gate", 0},
        {&gateInt, kPortOutput, kPortInt, "GateInt", 0},
        {&gateSyncMono, kPortOutput, kPortInt, "GateSyncMono", 0},
        {&killVoice, kPortOutput, kPortFloat, "KillVoice", 0},
    };
    return DescribePort(table, port, info);
}

void CModPortamento::Init()
{
    gateOutput.Attach(this, kGate, blockLength);
    gateSyncMono = 0;
    glideSamples = 0.0f;
    InitRamp(pitchRamp);
    InitRamp(velocityRamp);
}

void CModPortamento::Reset()
{
    // Both held values must be 0 before Hold runs, because the block it asks for is filled from
    // them. With gateOn false, the next gliding note starts from lastPitch instead of the current
    // ramp value.
    gateOutput.Set(position, 0.0f);
    gateInt = 0;
    Send(kGateInt, kActivityIdle);
    gateOn = false;
    if (gateSyncMono != 0)
    {
        gateSyncMono = 0;
        Send(kGateSyncMono, kActivityIdle);
    }
    heldPitch = 0.0f;
    heldVelocity = 0.0f;
    Hold();
}

void CModPortamento::SetGateSyncMono(int32_t time, int32_t value)
{
    // A repeated value sends nothing, so the voice manager may raise a sync that is already up.
    if (gateSyncMono == value)
        return;
    gateSyncMono = value;
    SendPortValue(ports[kGateSyncMono].get(), time, kActivityIdle);
}

void CModPortamento::Hold()
{
    drainCount = blockLength;
    Send(kPitch, kActivityIdle);
    Send(kVelocity, kActivityIdle);
    runState = kRunHolding;
    Activate();
}

void CModPortamento::Update(CModPort* changed)
{
    switch (changed->index)
    {
    case kPitchFloat:
    {
        const float p = pitchFloat;
        const float v = velocityFloat;
        // While glideSamples is 0 a note jumps even with "Slide" 1.
        if (slide == 0 || glideSamples == 0.0f)
        {
            // Both ramps come to rest on the new note, so a later glide starts from it.
            heldPitch = p;
            heldVelocity = v;
            velocityRamp.GlideTo(v);
            velocityRamp.StartFrom(v);
            pitchRamp.GlideTo(p);
            pitchRamp.StartFrom(p);
            drainCount = blockLength;
            Send(kPitch, kActivityIdle);
            Send(kVelocity, kActivityIdle);
            runState = kRunHolding;
        }
        else
        {
            // A silent voice glides from the previous note; a sounding one (mono legato) from
            // where it is now.
            if (!gateOn)
            {
                // gateOn still tells the state before this note, because "GateFloat" has the
                // higher port number and acts later. Without that test a legato note would snap
                // back to lastPitch before gliding.
                velocityRamp.StartFrom(lastVelo);
                pitchRamp.StartFrom(lastPitch);
            }
            pitchRamp.GlideTo(p);
            velocityRamp.GlideTo(v);
            // A note that arrives during a glide only moves the targets; the outputs are already
            // marked as running.
            if (ports[kPitch]->activity != kActivityRunning)
            {
                Send(kPitch, kActivityRunning);
                Send(kVelocity, kActivityRunning);
            }
            runState = kRunGliding;
        }
        Activate();
        gateOn = true;
        break;
    }
    case kGateFloat:
        if (gateFloat != 0.0f)
        {
            // No Activate is needed here: the voice manager schedules a pitch with every gate-on,
            // and "PitchFloat" has already woken the module. A gate-off comes without a pitch and
            // has to do it itself.
            gateOn = true;
            gateOutput.Set(position, 1.0f);
            gateInt = 1;
            Send(kGateInt, kActivityIdle);
            break;
        }
        gateOn = false;
        gateOutput.Set(position, 0.0f);
        gateInt = 0;
        Send(kGateInt, kActivityIdle);
        // A glide still under way ends first; otherwise one block writes the new gate.
        if (runState != kRunGliding)
        {
            drainCount = blockLength;
            runState = kRunHolding;
            Activate();
        }
        break;
    case kPortamento:
    {
        const float p = portamento;
        // The fifth power gives fine control over short times: 0.5 gives 3 * 0.03125 = 0.09375
        // seconds, or 4500 samples at 48 kHz, while 1 gives 3 seconds.
        glideSamples = p * sampleRate * p * p * p * p * 3.0f;
        const float length = glideSamples > 0.0f ? glideSamples : kShortestGlide;
        pitchRamp.SetLength(length);
        velocityRamp.SetLength(length);
        break;
    }
    case kKillFloat:
        // The arrival of the value is the kill. The value itself is not read, and the voice
        // manager sends 0.
        Send(kKillVoice, kActivityIdle);
        if (runState == kRunGliding)
        {
            // The stolen voice's pitch stays where the glide was.
            heldPitch = pitchRamp.Step();
            heldVelocity = velocityRamp.Step();
            Hold();
        }
        break;
    default:
        break;
    }
}

void CModPortamento::Render(int32_t n)
{
    if (runState == kRunGliding)
        RenderGlide(n);
    else if (runState == kRunHolding)
        RenderHeld(n);
}

void CModPortamento::RenderGlide(int32_t n)
{
    // The pitch ramp decides for both, as the two get their lengths and targets together. This
    // segment still needs its samples, so RenderHeld runs at once.
    if (!pitchRamp.active)
    {
        heldPitch = pitchRamp.Step();
        heldVelocity = velocityRamp.Step();
        Hold();
        RenderHeld(n);
        return;
    }
    gateOutput.Fill(position, n);
    for (int32_t i = position; i < position + n; ++i)
    {
        pitch[i] = pitchRamp.Step();
        velocity[i] = velocityRamp.Step();
    }
}

void CModPortamento::RenderHeld(int32_t n)
{
    // Tested before TakeDrain, which works on the same counter.
    if (drainCount > 0)
        gateOutput.Fill(position, n);
    const int32_t m = TakeDrain(&drainCount, n);
    std::fill(pitch + position, pitch + position + m, heldPitch);
    std::fill(velocity + position, velocity + position + m, heldVelocity);
}

} // namespace OSVEL
