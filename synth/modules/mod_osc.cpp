/*
 * Turns input events into oscillator settings and a choice of render loop, then fills the stereo
 * outputs segment by segment. While the envelope sounds, Update passes a change to ApplyInput and
 * picks runState, on which Render dispatches. The settings live in unison, whose last values show
 * whether a recalculation is due. Changes that arrive in silence are not applied to the set, so a
 * note start rereads the settings through ReinitUnison. Init must come first, as it supplies the
 * tables and the noise range.
 */
#include "synth/modules/mod_osc.h"

#include "synth/modules/block_math.h"
#include "synth/modules/phase_format.h"
#include "synth/modules/wave_table_set.h"

#include <algorithm>
#include <cmath>

namespace OSVEL
{

bool CModOsc::GetPortInfo(int32_t port, PortInfo* info)
{
    // Row order is the port numbering: each row must stay at the place its constant gives, from
    // kPitch at 0 to kOutputR at 13.
    const PortInfo table[] = {
        {&pitch, kPortInput, kPortSignal, "Pitch", 0},
        {&waveform, kPortInput, kPortInt, "Waveform", 0},
        {&voices, kPortInput, kPortInt, "Voices", 1},
        {&detune, kPortInput, kPortSignal, "Detune", 0},
        {&stereo, kPortInput, kPortSignal, "Stereo", 0},
        {&pan, kPortInput, kPortSignal, "Pan", 0},
        {&phase, kPortInput, kPortSignal, "Phase", 0},
        {&volume, kPortInput, kPortSignal, "Volume", 0},
        {&invert, kPortInput, kPortSignal, "Invert", 0},
        {&retrigger, kPortInput, kPortSignal, "Retrigger", 0},
        {&adsr, kPortInput, kPortSignal, "ADSR", 0},
        {&gateSync, kPortInput, kPortSignal, "GateSync", 0},
        {&outputL, kPortOutput, kPortSignal, "OutputL", 0},
        {&outputR, kPortOutput, kPortSignal, "OutputR", 0},
    };
    return DescribePort(table, port, info);
}

void CModOsc::Init()
{
    const int32_t rate = std::max(1, static_cast<int32_t>(sampleRate + 0.5f));
    // The shared pointer is kept as a member because unison receives only the raw pointer.
    pitchTable_ = AcquirePitchTable(rate);
    unison.Setup(rate, &SharedWaveTables(), pitchTable_.get());
    const float a = std::sqrt(sampleRate * 2.2675737e-5f);
    // Scales a 24-bit state by 2a / 2^24: at 44100 Hz a is about 1, so state 0 gives -1 and state
    // 8388608 gives 0.
    noiseScale = (a - (-a)) * 5.9604645e-8f;
    noiseOffset = -a;
    engine->m_NoiseState.Seed();
    // Every unison voice gets a waveform, tables and a step, whatever "Voices" says later.
    const int32_t given = voices;
    voices = UnisonSet::kMaxVoices;
    ReinitUnison();
    // Only the input value is put back; unison.voiceCount stays at the maximum until a later
    // change sets it.
    voices = given;
}

void CModOsc::Reset()
{
    runState = kRunDraining;
    drainCount = blockLength;
    Activate();
    Send(kOutputL, kActivityIdle);
    Send(kOutputR, kActivityIdle);
}

int32_t CModOsc::UnisonCount() const
{
    return std::min(std::max(voices, 0), UnisonSet::kMaxVoices);
}

void CModOsc::Update(CModPort* changed)
{
    // A resting envelope above 0, such as a held sustain, still sounds, so both the activity and
    // the current value are tested.
    const bool enveloped = ports[kADSR]->activity == kActivityRunning || adsr[position] != 0.0f;
    if (enveloped && UnisonCount() != 0)
    {
        if (ports[kOutputL]->activity != kActivityRunning)
        {
            Send(kOutputL, kActivityRunning);
            Send(kOutputR, kActivityRunning);
        }
        if (changed->index != kADSR)
            ApplyInput(changed->index);
        runState = kRunTone;
        Activate();
        const auto running = [this](int32_t port) { return ports[port]->activity == kActivityRunning; };
        // The order of the tests matters. Noise ignores pitch and detune, so it goes first; the
        // modulated loop also takes stereo and detune changes, so a running "Pitch" outranks a
        // running "Detune". A running volume or envelope alone keeps kRunTone.
        if (waveform == kNoise)
            runState = kRunNoise;
        else if (running(kPitch) || running(kPhase))
            runState = kRunModulated;
        else if (running(kDetune) || running(kPan) || running(kStereo))
            runState = kRunSpread;
        else
            return;
        Activate();
        return;
    }
    // Silent: one buffer length of zeros, so whatever reads the outputs sees them at rest.
    if (ports[kOutputL]->activity != kActivityIdle)
    {
        runState = kRunDraining;
        drainCount = blockLength;
        Activate();
        Send(kOutputL, kActivityIdle);
        Send(kOutputR, kActivityIdle);
    }
}

// Applies one changed input at the current sample. The set's setters for pitch, detune and stereo
// take no value, so the last value is stored before the setter that works from it.
void CModOsc::ApplyInput(int32_t index)
{
    UnisonSet& set = unison;
    switch (index)
    {
    case kGateSync:
        if (gateSync[position] == 0.0f)
            return;
        // ReinitUnison comes first so that set.retrigger is current when the branch below is taken
        // and voiceCount covers the voices whose phases are set.
        ReinitUnison();
        if (set.retrigger)
        {
            const float start = phase[position];
            const uint32_t at = start != 0.0f ? PhaseFromCycles(start) : 0u;
            for (int32_t i = 0; i < set.voiceCount; ++i)
                set.voices[i].phase = at;
        }
        else
        {
            // A random fraction of a cycle per voice: the 24-bit state shifted to the top.
            for (int32_t i = 0; i < set.voiceCount; ++i)
                set.voices[i].phase += engine->m_NoiseState.Next() << 8;
        }
        return;
    case kRetrigger:
        set.retrigger = retrigger[position] > 0.5f;
        return;
    case kPitch:
        if (pitch[position] != set.lastPitch)
        {
            set.lastPitch = pitch[position];
            set.SetIncrements();
        }
        return;
    case kWaveform:
        if (waveform != set.waveform)
        {
            set.waveform = waveform;
            set.ApplyWaveform(waveform);
        }
        set.lastPitch = pitch[position];
        set.SetIncrements();
        return;
    case kPhase:
        // The running phases stay: a new start phase takes effect at the next restart, and
        // moves them only as modulation.
        set.lastPhase = phase[position];
        return;
    case kDetune:
        if (detune[position] != set.lastDetune)
        {
            set.lastDetune = detune[position];
            set.SetDetune();
            set.SetIncrements();
        }
        return;
    case kStereo:
        if (stereo[position] != set.lastStereo)
        {
            set.lastStereo = stereo[position];
            set.SetGains();
        }
        return;
    case kInvert:
        set.voiceCount = UnisonCount();
        set.SetLevel(invert[position] > 0.5f);
        set.lastStereo = stereo[position];
        set.SetGains();
        return;
    case kVoices:
        ReinitUnison();
        return;
    default:
        // "Pan" and "Volume" are read sample by sample.
        return;
    }
}

// The order counts: voiceCount goes first since the setup covers that many voices, and detune and
// pitch are both in place before SetIncrements.
void CModOsc::ReinitUnison()
{
    UnisonSet& set = unison;
    set.voiceCount = UnisonCount();
    set.SetLevel(invert[position] > 0.5f);
    set.waveform = waveform;
    set.ApplyWaveform(waveform);
    set.lastPhase = phase[position];
    set.lastDetune = detune[position];
    set.SetDetune();
    set.lastPitch = pitch[position];
    set.SetIncrements();
    set.lastStereo = stereo[position];
    set.SetGains();
    set.retrigger = retrigger[position] > 0.5f;
}

// Running "Stereo" and "Detune" are followed once per Render call, from the value at position;
// "Pan" needs no step here because it is applied per sample.
void CModOsc::TakeSpreadChanges()
{
    // At the segment start, as a change of either input would be taken.
    ApplyInput(kStereo);
    ApplyInput(kDetune);
}

void CModOsc::Render(int32_t n)
{
    switch (runState)
    {
    case kRunTone:
        RenderTone(n);
        break;
    case kRunSpread:
        TakeSpreadChanges();
        RenderTone(n);
        break;
    case kRunModulated:
        TakeSpreadChanges();
        RenderModulated(n);
        break;
    case kRunNoise:
        RenderNoise(n);
        break;
    case kRunDraining:
    {
        const int32_t m = TakeDrain(&drainCount, n);
        std::fill(outputL + position, outputL + position + m, 0.0f);
        std::fill(outputR + position, outputR + position + m, 0.0f);
        break;
    }
    default:
        break;
    }
}

void CModOsc::RenderTone(int32_t n)
{
    float* left = outputL + position;
    float* right = outputR + position;
    // AddTo accumulates into the buffers, so samples left from the previous block must be cleared
    // first.
    std::fill(left, left + n, 0.0f);
    std::fill(right, right + n, 0.0f);
    for (int32_t i = 0; i < unison.voiceCount; ++i)
        unison.voices[i].AddTo(left, right, n, unison.gainL[i], unison.gainR[i]);
    ApplyPannedLevel(left, right, volume + position, adsr + position, pan + position, n);
}

void CModOsc::RenderModulated(int32_t n)
{
    UnisonSet& set = unison;
    for (int32_t c = 0; c < n; ++c)
    {
        const int32_t at = position + c;
        const float p = pitch[at];
        if (p != set.lastPitch)
        {
            // Slow glides are followed every 16, 8 or 4 samples, fast changes every sample.
            const float e = std::fabs(p - set.lastPitch);
            // e is measured from the last pitch taken, so a slow glide adds up. Rising by 0.00002
            // per sample from c = 0, it passes 0.0001 at c = 6 and is taken at c = 8, with e =
            // 0.00016. At c = 0 a difference of any size qualifies, so each call starts on its
            // exact pitch.
            const bool now = (e <= 0.0001f && c % 16 == 0) || (e > 0.0001f && e <= 0.0005f && c % 8 == 0) ||
                             (e > 0.0005f && e <= 0.001f && c % 4 == 0) || e > 0.001f;
            if (now)
            {
                set.lastPitch = p;
                set.SetIncrements();
            }
        }
        const float ph = phase[at];
        if (ph != set.lastPhase)
        {
            // Only the difference moves the voices: "Phase" going from 0.25 to 0.30 shifts each by
            // 0.05 of a cycle, which keeps their spacing.
            const uint32_t shift = PhaseFromCycles(ph - set.lastPhase);
            for (int32_t i = 0; i < set.voiceCount; ++i)
                set.voices[i].phase += shift;
            set.lastPhase = ph;
        }
        float sumL = 0.0f;
        float sumR = 0.0f;
        for (int32_t i = 0; i < set.voiceCount; ++i)
        {
            const float v = set.voices[i].Next();
            sumL += v * set.gainL[i];
            sumR += v * set.gainR[i];
        }
        const float a = volume[at] * adsr[at];
        // b is the right share and a - b the left: volume 0.8, envelope 0.5 and pan 0.25 give a =
        // 0.4, so 0.1 right and 0.3 left.
        const float b = a * pan[at];
        outputL[at] = (a - b) * sumL;
        outputR[at] = b * sumR;
    }
}

void CModOsc::RenderNoise(int32_t n)
{
    NoiseState& noise = engine->m_NoiseState;
    const auto draw = [&] { return static_cast<float>(noise.Next()) * noiseScale + noiseOffset; };
    if (voices == 1)
    {
        for (int32_t at = position; at < position + n; ++at)
        {
            const float x = draw();
            const float a = volume[at] * adsr[at];
            const float b = a * pan[at];
            outputL[at] = (a - b) * x;
            outputR[at] = b * x;
        }
        return;
    }
    // Two draws per sample, mixed by "Stereo": 0 the same noise on both sides, 1 two
    // independent ones.
    const float h = stereo[position] * 0.5f;
    for (int32_t at = position; at < position + n; ++at)
    {
        const float x1 = draw();
        const float x2 = draw();
        const float a = volume[at] * adsr[at];
        const float b = a * pan[at];
        // With "Stereo" at 0.5, h is 0.25 and the left side takes 0.75 of x1 and 0.25 of x2, the
        // right side the reverse.
        outputL[at] = (x2 * (0.5f - h) + x1 * (0.5f + h)) * (a - b);
        outputR[at] = (x1 * (0.5f - h) + x2 * (0.5f + h)) * b;
    }
}

} // namespace OSVEL
