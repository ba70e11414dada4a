#pragma once
// Wiring for engine tests, until the graph wires its voices itself: enough of every voice
// slot to hear its notes.

#include "synth/engine/mod_engine.h"

#include <cstdio>

namespace synthtest
{

// Per slot: the portamento's pitch plays oscillator A1, its gate opens amplitude envelope A
// and syncs the oscillator, its kill reaches the envelope; the envelope (sustain 1) shapes the
// oscillator at full volume. Every oscillator's left output goes into "AddPoly2Mono" 0 and on
// to the left of "Output"; the right stays silent (pan 0).
inline void WireTestVoices(OSVEL::CModEngine& engine)
{
    using OSVEL::ConnectByName;
    ConnectByName(engine.m_pPorta, "Pitch", engine.m_pOscA1, "Pitch");
    ConnectByName(engine.m_pPorta, "Gate", engine.m_pADSR1, "Gate");
    ConnectByName(engine.m_pPorta, "KillVoice", engine.m_pADSR1, "KillVoice");
    ConnectByName(engine.m_pPorta, "Gate", engine.m_pOscA1, "GateSync");
    ConnectByName(engine.m_pADSR1, "Output", engine.m_pOscA1, "ADSR");
    ConnectByName(engine.m_pADSR1, engine.m_pConst1, "Output", "Sustain");
    ConnectByName(engine.m_pOscA1, engine.m_pConst1, "Output", "Volume");
    OSVEL::CModMultiAdd* sum = engine.m_pAddPoly2Mono->GetModule(0);
    for (int32_t v = 0; v < engine.m_pOscA1->count; ++v)
    {
        char input[16];
        std::snprintf(input, sizeof input, "Input%d", static_cast<int>(v));
        ConnectByName(engine.m_pOscA1->GetModule(v), "OutputL", sum, input);
    }
    ConnectByName(sum, "Output", engine.m_pOutput, "InputL");
}

// A MIDI note message of the engine's packed form.
inline uint32_t NoteOn(int32_t note, int32_t velocity = 100)
{
    return 0x90u | static_cast<uint32_t>(note) << 8 | static_cast<uint32_t>(velocity) << 16;
}
inline uint32_t NoteOff(int32_t note)
{
    return 0x80u | static_cast<uint32_t>(note) << 8;
}

} // namespace synthtest
