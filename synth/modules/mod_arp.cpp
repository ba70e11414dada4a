/*
 * Plays held keys as a timed sequence of note messages and drives a smoothed step level from the
 * same clock. HandleMidiEvent keeps the keys in order of arrival, and Rebuild turns them into the
 * pattern's sequence. Update takes switches, timing and grid values; Render hands its samples to
 * ArpClock, which cuts them at gate ends and step starts. BeginStep picks the next pattern note
 * and grid record, and ReleaseStepNotes ends notes at the gate. Notes of the current step are in
 * newNotes and those tied over in soundingNotes, so stopping has to end both lists.
 */
#include "synth/modules/mod_arp.h"

#include "synth/modules/numbered_port_names.h"

#include <algorithm>
#include <cmath>

namespace OSVEL
{

namespace
{

// The table is static, so its names outlive the call. The port must be one of the numbered step
// ports, which GetPortInfo checks before calling.
const char* StepPortName(int32_t port)
{
    static const NumberedPortNames<CModArp::kPortCount> table({{CModArp::kVelo1, kArpSteps, "Velo"},
                                                               {CModArp::kPitch1, kArpSteps, "Pitch"},
                                                               {CModArp::kHold1, kArpSteps, "Hold"}});
    return table.names[port];
}

// Samples as a whole number, rounded: lengths that are not numbers count as 0, and lengths
// beyond a day of samples are capped rather than overflowing.
int32_t RoundedSamples(float samples)
{
    // The cap lies below the int32_t maximum of 2147483647, which keeps the cast defined. 99.4
    // becomes 99 and 99.5 becomes 100.
    const float capped = samples >= 0.0f ? std::min(samples + 0.5f, 2.0e9f) : 0.0f;
    return static_cast<int32_t>(capped);
}

int32_t Clamped(int32_t v, int32_t low, int32_t high)
{
    return v < low ? low : (v > high ? high : v);
}

// ceil(a x b / 127), the step velocity scaled by another velocity.
int32_t Scaled(int32_t a, int32_t b)
{
    // Rounding up keeps two positive velocities from giving 0, which would count as silence: 1 and
    // 1 give 1, 100 and 64 give 51.
    return static_cast<int32_t>(std::ceil(static_cast<float>(a) * static_cast<float>(b) / 127.0f));
}

bool HasPitch(const ArpNote* notes, int32_t count, int32_t pitch)
{
    return std::any_of(notes, notes + count, [pitch](const ArpNote& n) { return n.pitch == pitch; });
}

} // namespace

bool CModArp::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&time, kPortInput, kPortSignal, "Time", 0},
        {&length, kPortInput, kPortSignal, "Length", 0},
        {&mode, kPortInput, kPortInt, "Mode", 0},
        {&octave, kPortInput, kPortInt, "Octave", 1},
        {&veloMode, kPortInput, kPortInt, "VeloMode", 0},
        {&wrapInput, kPortInput, kPortInt, "Wrap", 0},
        {&gateOut, kPortOutput, kPortInt, "GateOut", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&stepOnOff, kPortInput, kPortInt, "StepOnOff", 0},
        {&stepOut, kPortOutput, kPortSignal, "StepOut", 0},
    };
    if (DescribePort(table, port, info))
        return true;
    if (port < kVelo1 || port >= kPortCount)
        return false;
    // The velocity, pitch and hold ports follow one another in blocks, so the first limit that
    // port stays under names its array; kPitch1 + 3 is pitch[3].
    int32_t* member = port < kPitch1  ? &velo[port - kVelo1]
                      : port < kHold1 ? &pitch[port - kPitch1]
                                      : &hold[port - kHold1];
    *info = PortInfo{member, kPortInput, kPortInt, StepPortName(port), 0};
    return true;
}

void CModArp::Init()
{
    initialised = false;
    running = false;
    chordJoin = false;
    stepCounter = gateCounter = 0;
    gateOpen = false;
    stepLength = gateLengthF = 0.0f;
    gateLength = 0;
    stepRemainder = 0.0f;
    pattern.octaveCount = 1;
    for (OnePoleLowpass* stage : {&smooth1, &smooth2})
    {
        stage->SetRate(sampleRate);
        stage->SetCutoff(200.0f);
        stage->Clear();
    }
    target = 0.0f;
    // StepOut starts with one block of 0 to write before it goes idle.
    holdCount = blockLength;
    smoothState = kSmoothHolding;
    if (engine != nullptr)
        engine->m_NoiseState.Seed();
}

void CModArp::Forward(int32_t at, uint32_t message)
{
    if (voiceManager != nullptr)
        voiceManager->HandleMidiEvent(at, message);
}

void CModArp::NoteOn(int32_t note, int32_t velocity, int32_t at)
{
    // Pitches are compared as they are and clamped only here, as they leave.
    const auto key = static_cast<uint32_t>(Clamped(note, 0, 127));
    const auto vel = static_cast<uint32_t>(Clamped(velocity, 0, 127));
    // The status is in the lowest byte, then key, then velocity: note 60 at velocity 100 is
    // 0x643C90. HandleMidiEvent unpacks the same layout.
    Forward(at, 0x90u | (key << 8) | (vel << 16));
}

void CModArp::SendGate(int32_t value, int32_t at)
{
    gateOut = value;
    SendPortValue(ports[kGateOut].get(), at, kActivityIdle);
}

void CModArp::SetTarget(float value, int32_t at)
{
    target = value;
    smoothState = kSmoothGliding;
    SendPortValue(ports[kStepOut].get(), at, kActivityRunning);
}

void CModArp::Rebuild()
{
    pattern.Build(held, heldCount);
}

void CModArp::HandleMidiEvent(int32_t at, uint32_t message)
{
    const uint32_t status = message & 0xF0u;
    const auto key = static_cast<int32_t>((message >> 8) & 0xFFu);
    const auto velocity = static_cast<int32_t>((message >> 16) & 0xFFu);
    if (status != 0x80u && status != 0x90u)
    {
        Forward(at, message);
        return;
    }
    // By MIDI convention a note-on with velocity 0 is a note-off.
    if (status == 0x80u || velocity == 0)
    {
        RemoveHeldKey(key);
        Rebuild();
        if (heldCount == 0 && !stoppedBySwitch)
            StopArp(at);
    }
    else
    {
        // StartArp resets counters and plays no note itself, so it can run before the key is
        // stored; the first step is played from Render, after the rebuild below.
        if (heldCount == 0 && !stoppedBySwitch)
            StartArp(at);
        // Removing the key first keeps each pitch in the list once and makes a repeated key the
        // newest.
        RemoveHeldKey(key);
        // When the list is full, the oldest key gives way.
        if (heldCount == kArpKeys)
        {
            std::copy(held + 1, held + heldCount, held);
            --heldCount;
        }
        held[heldCount++] = ArpNote{key, velocity, 0};
        Rebuild();
        // A key that arrives while the chord step's gate is still open sounds at once instead of
        // waiting for the next step.
        if (chordJoin && chordStepStarted && running)
            JoinChord(key, velocity, at);
    }
    if (!arpOn)
        Forward(at, message);
}

void CModArp::RemoveHeldKey(int32_t key)
{
    for (int32_t i = 0; i < heldCount; ++i)
    {
        if (held[i].pitch != key)
            continue;
        // Closing the gap keeps the order of arrival, on which dropping the oldest key depends.
        std::copy(held + i + 1, held + heldCount, held + i);
        --heldCount;
        return;
    }
}

void CModArp::JoinChord(int32_t key, int32_t velocity, int32_t at)
{
    // The late key gets the transposition that the step gave to the rest of the chord.
    ArpNote note{key + currentStep.pitch, velocity, 0};
    if (veloMode == kVeloStep)
        note.velocity = currentGrid.velocity;
    else if (veloMode == kVeloStepKey || veloMode == kVeloStepHold)
        note.velocity = Scaled(currentGrid.velocity, velocity);
    if (veloMode == kVeloStep || veloMode == kVeloStepKey || veloMode == kVeloStepHold)
        note.hold = currentGrid.hold;
    if (note.velocity >= 1)
    {
        released = false;
        // When the step's list is full the late key is not played now, but it is in held and takes
        // part in later steps.
        if (newCount < kArpKeys)
        {
            newNotes[newCount++] = note;
            NoteOn(note.pitch, note.velocity, at);
        }
    }
    else if (note.hold == 0)
    {
        // Lets the gate end release notes tied over from an earlier step, although this key adds
        // none.
        released = false;
    }
}

void CModArp::LoadGridRecord(int32_t n)
{
    // A port value of 24 means no transposition and 36 an octave up; any positive hold counts as
    // 1.
    pattern.grid[n] = ArpNote{pitch[n] - 24, velo[n], hold[n] > 0 ? 1 : 0};
    playGrid[n] = pattern.grid[n];
    Rebuild();
}

void CModArp::ReadTiming(int32_t at)
{
    // Seconds to samples: 0.125 s at 48000 Hz is a step of 6000.
    const float steps = time[at] * sampleRate;
    if (steps != stepLength)
    {
        stepLength = steps;
        stepRemainder = 0.0f;
        // A shorter step takes effect within the running one, while a longer one waits for the
        // next BeginStep. The fraction carried from the old length no longer applies.
        stepCounter = std::min(stepCounter, RoundedSamples(stepLength));
    }
    const float gate = length[at] * stepLength;
    if (gate != gateLengthF)
    {
        gateLengthF = gate;
        // Under a step of 4 samples the bounds cross: the lower one wins.
        const float clamped = std::max(1.0f, std::min(gate, stepLength - 3.0f));
        gateLength = RoundedSamples(clamped);
        gateCounter = std::min(gateCounter, gateLength);
    }
}

void CModArp::Update(CModPort* changed)
{
    const int32_t port = changed->index;
    if (port == kWrap)
    {
        // Taken even before initialisation, as this port's value would otherwise be lost to the
        // early return below. The pattern and the grid each have their own copy because they wrap
        // separately.
        pattern.wrap = gridWrap = wrapInput;
        pattern.wrapEnabled = gridWrapEnabled = wrapInput > 0;
        if (pattern.patternMode == kArpStep || pattern.patternMode == kArpChord)
            Rebuild();
    }
    if (!initialised)
    {
        // The graph sets "Hold16" last: until then the grid is not complete.
        if (port != kHold1 + kArpSteps - 1)
            return;
        initialised = true;
        ReadTiming(position);
        for (int32_t n = 0; n < kArpSteps; ++n)
            LoadGridRecord(n);
    }
    else if (port >= kVelo1 && port < kPortCount)
    {
        // The three port blocks are each kArpSteps long, so the remainder is the step whichever
        // value changed: kPitch1 + 3 reloads record 3.
        LoadGridRecord((port - kVelo1) % kArpSteps);
    }

    const bool stepWasOn = stepOn;
    arpOn = onOff > 0;
    stepOn = stepOnOff > 0;
    if (arpOn && !running && heldCount > 0)
    {
        // The keys were passed through while it was off.
        for (int32_t i = 0; i < heldCount; ++i)
            NoteOff(held[i].pitch, position);
        StartArp(position);
    }
    if (!arpOn && !stepOn)
    {
        // While this flag is set, keys neither start nor stop the clock and simply pass through;
        // an update with either switch on clears it.
        stoppedBySwitch = true;
        StopArp(position);
        return;
    }
    // The notes end here, but StopArp leaves the clock going for the step output.
    if (stepOn && !arpOn && running)
        StopArp(position);
    if (stepOn && !stepWasOn && !arpOn)
        StartArp(position);
    stoppedBySwitch = false;

    ReadTiming(position);
    pattern.patternMode = mode;
    Rebuild();
    pattern.octaveCount = octave + 1;
    Rebuild();
    // Another mode makes a different sequence, so both pattern and grid begin again at their first
    // entry.
    if (port == kMode)
    {
        pattern.patternPos = pattern.wrapCounter = 0;
        gridPos = gridCounter = 0;
    }
    // With a running signal on either port, ArpClock reads the timing again at each call;
    // otherwise updates suffice.
    timingModulated =
        ports[kTime]->activity == kActivityRunning || ports[kLength]->activity == kActivityRunning;
}

void CModArp::StartArp(int32_t at)
{
    gateOpen = false;
    chordJoin = false;
    if (pattern.patternMode == kArpChord)
    {
        chordJoin = true;
        // Keys pressed before the first chord step are played by that step from held; joining
        // earlier would sound them twice.
        chordStepStarted = false;
    }
    // With the counter at 0 the next ArpClock call begins a step on its first sample.
    stepCounter = gateCounter = 0;
    stepRemainder = 0.0f;
    stepHold = false;
    pattern.patternPos = pattern.wrapCounter = 0;
    gridPos = gridCounter = 0;
    runState = kRunRunning;
    Activate();
    if (arpOn)
    {
        running = true;
        SendGate(1, at);
    }
}

void CModArp::StopArp(int32_t at)
{
    if (running)
        AllArpNotesOff(at);
    running = false;
    if (!stepOn)
    {
        pattern.patternPos = pattern.wrapCounter = 0;
        gridPos = gridCounter = 0;
        if (target != 0.0f)
            SetTarget(0.0f, at);
        // Draining lets StepOut glide to 0 and settle before Render deactivates the module.
        runState = kRunDraining;
        Activate();
    }
    SendGate(0, at);
}

void CModArp::ReleaseStepNotes(int32_t at)
{
    if (released)
        return;
    // Only a tied step takes over pitches that already sound. With 60 and 64 sounding and 64 and
    // 67 new, a tie ends 60 and carries 64 and 67 on; without it all of them end.
    const bool keep = tie && newCount > 0;
    for (int32_t i = 0; i < soundingCount; ++i)
        if (!keep || !HasPitch(newNotes, newCount, soundingNotes[i].pitch))
            NoteOff(soundingNotes[i].pitch, at);
    if (tie)
    {
        // Tied: this step's notes sound on into the next.
        std::copy(newNotes, newNotes + newCount, soundingNotes);
        soundingCount = newCount;
    }
    else
    {
        for (int32_t i = 0; i < newCount; ++i)
            NoteOff(newNotes[i].pitch, at);
        soundingCount = 0;
    }
    newCount = 0;
    released = true;
}

void CModArp::AllArpNotesOff(int32_t at)
{
    for (int32_t i = 0; i < soundingCount; ++i)
        NoteOff(soundingNotes[i].pitch, at);
    for (int32_t i = 0; i < newCount; ++i)
        NoteOff(newNotes[i].pitch, at);
    soundingCount = newCount = 0;
    tie = false;
    released = true;
}

void CModArp::BeginStep(int32_t at)
{
    // Carrying the rounding error keeps the tempo from drifting: steps of 100.4 samples last 100,
    // 101, 100, 101 and 100, together the exact 502.
    const float a = stepLength + stepRemainder;
    stepCounter = RoundedSamples(a);
    stepRemainder = a - static_cast<float>(stepCounter);
    stepCounter = std::max(stepCounter, kMinimumStep);
    // Fitted to the rounded counter of this step, which can differ from the length that ReadTiming
    // used.
    gateCounter = Clamped(gateLength, 1, stepCounter - 3);
    gateOpen = true;

    const int32_t patternMode = pattern.patternMode;
    if (patternMode == kArpRandom)
    {
        const float u = static_cast<float>(engine->m_NoiseState.Next()) * 5.9604645e-8f; // 2^-24
        // A position that comes out at sequenceLength is brought back to 0 by the bounds check
        // below.
        pattern.patternPos = static_cast<int32_t>(u * static_cast<float>(pattern.sequenceLength));
    }
    if (pattern.wrapEnabled && patternMode != kArpStep && patternMode != kArpChord)
    {
        // A wrap of 5 over a sequence of 8 plays entries 0 to 4 and starts again. The counter is
        // separate from patternPos because random mode moves the position freely.
        if (pattern.wrapCounter >= pattern.wrap)
        {
            pattern.wrapCounter = 0;
            pattern.patternPos = 0;
        }
        ++pattern.wrapCounter;
    }
    if (pattern.patternPos >= pattern.sequenceLength)
        pattern.patternPos = 0;
    currentStep = pattern.sequence[pattern.patternPos++];

    if (gridWrapEnabled)
    {
        // The grid counts its own steps, so a sequence of 3 notes can run against all 16 grid
        // records and meet different ones each time round.
        if (gridCounter >= gridWrap)
        {
            gridCounter = 0;
            gridPos = 0;
        }
        ++gridCounter;
    }
    if (gridPos > kArpSteps - 1)
        gridPos = 0;
    currentGrid = playGrid[gridPos++];

    // The clock also runs for the step output alone, and then no notes are due.
    if (running)
        PlayStepNotes(at);

    if (stepOn)
    {
        const int32_t v = currentGrid.velocity;
        // Velocity 0 sets no new level. After a held step the old level stands until this step's
        // gate ends, or longer if this step holds too.
        if (v > 0 && static_cast<float>(v) / 127.0f != target)
            SetTarget(static_cast<float>(v) / 127.0f, at);
        stepHold = currentGrid.hold != 0 && v >= 0;
    }
}

void CModArp::PlayStepNotes(int32_t at)
{
    const int32_t patternMode = pattern.patternMode;
    ArpNote candidates[kArpKeys];
    int32_t count = 0;
    if (patternMode == kArpChord)
    {
        // HandleMidiEvent limits heldCount to kArpKeys, so the candidates fit.
        for (int32_t i = 0; i < heldCount; ++i)
            candidates[count++] = ArpNote{held[i].pitch + currentStep.pitch, held[i].velocity, 0};
        chordStepStarted = true;
    }
    else
    {
        candidates[count++] = currentStep;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        ArpNote& c = candidates[i];
        switch (veloMode)
        {
        case kVeloHold:
            c.velocity = LastKeyVelocity();
            break;
        case kVeloStep:
            c.velocity = currentGrid.velocity;
            c.hold = currentGrid.hold;
            break;
        case kVeloStepHold:
            c.velocity = Scaled(LastKeyVelocity(), currentGrid.velocity);
            c.hold = currentGrid.hold;
            break;
        case kVeloStepKey:
            // In Step mode the sequence carries grid velocities, so the last key's is used instead
            // of scaling the grid by itself.
            c.velocity =
                Scaled(patternMode == kArpStep ? LastKeyVelocity() : c.velocity, currentGrid.velocity);
            c.hold = currentGrid.hold;
            break;
        default: // Key: the grid's velocities in Step mode are not the keys'
            if (patternMode == kArpStep)
                c.velocity = LastKeyVelocity();
            break;
        }
        if (c.velocity >= 1)
        {
            released = false;
            if (newCount == kArpKeys)
            {
                std::copy(newNotes + 1, newNotes + newCount, newNotes);
                --newCount;
            }
            newNotes[newCount++] = c;
        }
        else if (c.hold == 0)
        {
            // A rest: clearing the flag makes the gate end release any notes tied over, since tie
            // becomes false below.
            released = false;
        }
        // Velocity 0 with hold: nothing new, the tied notes sound on.
    }
    // Still set only if each candidate was a hold with velocity 0. Leaving here keeps the earlier
    // tie and its sounding notes untouched.
    if (released)
        return;
    for (int32_t i = 0; i < newCount; ++i)
        if (newNotes[i].velocity > 0)
            NoteOn(newNotes[i].pitch, newNotes[i].velocity, at);
    // The step's candidates share one hold value, so the first note speaks for all.
    tie = newCount > 0 && newNotes[0].hold != 0;
}

void CModArp::ArpClock(int32_t offset, int32_t n)
{
    if (timingModulated)
        ReadTiming(offset);
    int32_t p = offset;
    int32_t r = n;
    // From event to event (gate end, step start), not sample by sample.
    const auto advance = [&](int32_t d)
    {
        RenderStepOutput(p, d);
        p += d;
        r -= d;
        gateCounter -= d;
        stepCounter -= d;
    };
    // With n = 64, 10 samples to the gate end and 30 to the step end, 10 are rendered and the
    // notes released, 20 more rendered, then a step begins with 34 left.
    while (r > 0)
    {
        if (gateOpen)
        {
            // An event that falls exactly on the end of this stretch is left to the next call, so
            // none is sent for a sample outside it.
            if (r <= gateCounter)
            {
                advance(r);
                return;
            }
            // A counter that a shorter step brought below zero ends the gate here.
            advance(std::max(gateCounter, 0));
            gateCounter = 0;
            gateOpen = false;
            chordJoin = false;
            if (running)
                ReleaseStepNotes(p);
            if (stepOn && !stepHold && target != 0.0f)
                SetTarget(0.0f, p);
        }
        if (r <= stepCounter)
        {
            advance(r);
            return;
        }
        advance(std::max(stepCounter, 0));
        stepCounter = 0;
        BeginStep(p);
    }
}

void CModArp::RenderStepOutput(int32_t offset, int32_t n)
{
    if (n <= 0)
        return;
    if (smoothState == kSmoothGliding)
    {
        float last = 0.0f;
        for (int32_t j = offset; j < offset + n; ++j)
        {
            last = smooth2.Step(smooth1.Step(target));
            stepOut[j] = last;
        }
        // Tested on the last sample of the stretch only. Once close enough, the output switches to
        // the exact target for one block, which removes the remaining difference.
        if (std::fabs(last - target) < 0.0001f)
        {
            smoothState = kSmoothHolding;
            holdCount = blockLength;
        }
        return;
    }
    if (smoothState != kSmoothHolding)
        return;
    // Idle is announced only after the full block of the constant has been written, at the next
    // call.
    if (holdCount < 1)
    {
        SendPortValue(ports[kStepOut].get(), offset, kActivityIdle);
        smoothState = kSmoothIdle;
        return;
    }
    const int32_t m = std::min(holdCount, n);
    std::fill(stepOut + offset, stepOut + offset + m, target);
    holdCount -= m;
}

void CModArp::Render(int32_t n)
{
    if (runState == kRunRunning)
    {
        // The clock has to keep counting, so the module stays active here even when StepOut has
        // gone idle.
        ArpClock(position, n);
        return;
    }
    if (runState != kRunDraining)
        return;
    if (smoothState != kSmoothIdle)
    {
        RenderStepOutput(position, n);
        return;
    }
    runState = kRunIdle;
    Deactivate();
}

} // namespace OSVEL
