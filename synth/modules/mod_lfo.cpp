/*
 * Writes the selected wave, plus an offset and times a volume, into the output buffer. Update
 * handles events: it silences the output or sets the rate, restarts the wave on a sync event and
 * picks a run state, which Render then follows. Waveforms 0 to 7 go through osc; the others use
 * the Lorenz, sample-and-hold or ramp generator, whose rates come from SetGeneratorRate. The
 * wavetable step and gain are kept between calls, so a steady pitch costs no new power function.
 */
#include "synth/modules/mod_lfo.h"

#include "synth/modules/pitch_table.h"

#include <algorithm>
#include <cmath>

namespace OSVEL
{

bool CModLFO::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&pitch, kPortInput, kPortSignal, "Pitch", 0},   {&waveform, kPortInput, kPortInt, "Waveform", 0},
        {&free, kPortInput, kPortInt, "Free", 0},        {&sync, kPortInput, kPortInt, "Sync", 0},
        {&volume, kPortInput, kPortSignal, "Volume", 0}, {&offset, kPortInput, kPortSignal, "Offset", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},      {&output, kPortOutput, kPortSignal, "Output", 0},
    };
    return DescribePort(table, port, info);
}

void CModLFO::Init()
{
    pitchRange = 20480.0f;
    pitchOffset = PitchOffset(sampleRate);
    highRateGain = 1.0f;
    lastBlockPitch = 0.0f;
    lastUpdatePitch = 0.0f;
    pitchSeen = false;
    hertzRate = 0;
    osc.Init(static_cast<int32_t>(sampleRate));
    randomRamp = LfoRandomRamp();
    randomRamp.sampleRate = sampleRate;
    sampleHold = LfoSampleHold();
    sampleHold.sampleRate = sampleRate;
    lorenz.Init(sampleRate);
    if (engine != nullptr)
        engine->m_NoiseState.Seed();
}

void CModLFO::Activate()
{
    // Update calls this on each event that leaves the LFO sounding, so the test keeps a running
    // wave from jumping back to its start.
    if (!active)
    {
        // A woken LFO starts its wave from the beginning; the Lorenz system goes on.
        osc.phase = 0;
        randomRamp.current = 0.0f;
        randomRamp.counter = 0;
        sampleHold.held = 0.0f;
        sampleHold.counter = 0;
    }
    JoinActiveList();
}

float CModLFO::HighRateGain(float p)
{
    if (p <= 0.87f)
        return 1.0f;
    // The line meets both neighbours: 18.4 - 20 x 0.87 = 1 and 18.4 - 20 x 0.92 = 0. In between, p
    // = 0.9 gives 0.4, so a pitch sweep makes no jump in level.
    if (p <= 0.92f)
        return 18.4f - 20.0f * p;
    return 0.0f;
}

float CModLFO::RateOf(float p) const
{
    // Each unit of p spans ten octaves: 0 gives 13.75 Hz, 0.5 gives 13.75 x 32 = 440 Hz and -0.5
    // about 0.43 Hz.
    return hertzRate != 0 ? p : 13.75f * std::pow(2.0f, 10.0f * p);
}

void CModLFO::SetGeneratorRate(float p)
{
    const float rate = RateOf(p);
    randomRamp.SetRate(rate);
    sampleHold.SetRate(rate);
    lorenz.SetRate(rate);
}

void CModLFO::Restart()
{
    if (Wavetable())
    {
        osc.phase = 0;
    }
    else if (waveform == kSmpHold)
    {
        sampleHold.held = 0.0f;
        sampleHold.counter = 0;
    }
    else if (waveform != kLorenz)
    {
        // Also reached by waveform numbers outside the known set, which Render plays with the ramp
        // too.
        randomRamp.current = 0.0f;
        randomRamp.counter = 0;
    }
}

void CModLFO::Update(CModPort* changed)
{
    // Volume counts as silent only when it rests at exactly 0; a running volume may merely pass
    // through 0. Once the output is idle, further events in this state do nothing.
    if (onOff == 0 || (ports[kVolume]->activity == kActivityIdle && volume[position] == 0.0f))
    {
        if (ports[kOutput]->activity != kActivityIdle)
        {
            runState = kRunDraining;
            drainCount = blockLength;
            Activate();
            Send(kOutput, kActivityIdle);
        }
        return;
    }
    if (ports[kOutput]->activity != kActivityRunning)
        Send(kOutput, kActivityRunning);

    const float p = pitch[position];
    if (Wavetable())
    {
        const bool newWaveform = osc.SetWaveform(waveform);
        if (hertzRate != 0)
        {
            osc.increment = osc.ChooseTables(p, true, pitchRange, pitchOffset);
        }
        else if (!pitchSeen || p != lastUpdatePitch)
        {
            lastUpdatePitch = p;
            pitchSeen = true;
            osc.ChooseTables(p, false, pitchRange, pitchOffset);
            // At a steady pitch the step comes from the exact power; the step that ChooseTables
            // returns is used only in hertz mode and while the pitch is modulated.
            osc.increment = osc.StepsFor(13.75f * std::pow(2.0f, 10.0f * p));
            highRateGain = HighRateGain(p);
        }
        else if (newWaveform)
        {
            // The crossfade partner belongs to the old waveform: choose again for the new one
            // (the step stays).
            osc.ChooseTables(p, false, pitchRange, pitchOffset);
        }
    }
    else
    {
        SetGeneratorRate(p);
    }
    // Comparing the port matters because sync keeps its value: a later pitch or volume event would
    // otherwise restart the wave as well.
    if (changed == ports[kSync].get() && free == 0 && sync >= 1)
        Restart();
    runState = ports[kPitch]->activity == kActivityRunning ? kRunModulated : kRunRunning;
    Activate();
}

void CModLFO::Render(int32_t n)
{
    if (runState == kRunDraining)
    {
        const int32_t m = TakeDrain(&drainCount, n);
        std::fill(output + position, output + position + m, 0.0f);
        return;
    }
    if (runState != kRunRunning && runState != kRunModulated)
        return;
    if (runState == kRunModulated)
    {
        // Once per render step: the rate follows the pitch without a power function per sample.
        const float p = pitch[position];
        if (Wavetable())
        {
            if (hertzRate == 0)
                highRateGain = HighRateGain(p);
            if (p != lastBlockPitch)
            {
                lastBlockPitch = p;
                osc.increment = osc.ChooseTables(p, hertzRate != 0, pitchRange, pitchOffset);
            }
        }
        else
        {
            SetGeneratorRate(p);
        }
    }
    // Offset is read once per step, volume for each sample.
    const float o = offset[position];
    const float* v = volume + position;
    float* out = output + position;
    NoiseState& noise = engine->m_NoiseState;
    switch (waveform)
    {
    case kLorenz:
        for (int32_t j = 0; j < n; ++j)
            out[j] = (0.05107f * lorenz.Next() + o) * v[j];
        break;
    case kSmpHold:
        for (int32_t j = 0; j < n; ++j)
            out[j] = (sampleHold.Next(noise) + o) * v[j];
        break;
    default:
        if (Wavetable())
        {
            // The gain also covers the offset: wave 0.5, offset 0.5, volume 0.8 and gain 0.4 give
            // 0.32, and a gain of 0 silences both.
            for (int32_t j = 0; j < n; ++j)
                out[j] = (osc.Next() + o) * v[j] * highRateGain;
        }
        else
        {
            for (int32_t j = 0; j < n; ++j)
                out[j] = (randomRamp.Next(noise) + o) * v[j];
        }
        break;
    }
}

} // namespace OSVEL
