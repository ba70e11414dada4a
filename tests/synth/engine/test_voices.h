#pragma once
// Playing the engine's voices in tests: a sound set through the parameters as the plug-in sends
// them, notes as MIDI messages, and the voices heard at their filters, before their sum.

#include "synth/engine/mod_engine.h"
#include "synth/plugin/parameter_table.h"

#include <cstdint>
#include <utility>

namespace synthtest
{

// Whole blocks of the engine, one sub-block each.
inline void RenderBlocks(OSVEL::CModEngine& engine, int32_t blocks)
{
    for (int32_t b = 0; b < blocks; ++b)
        engine.ProcessSubBlock(0, engine.m_BlockLength);
}

// The parameter values (0 ... 1, as the host sends them) of a plain sound: part A's first
// oscillator alone, a sine of one unison voice at full volume in the middle under an envelope
// that holds at full level, through a bypassed filter A at mix level 1, at the main volume of 1;
// part B and the second oscillator of A are silent. Tuning knobs at 0 leave every oscillator at
// its note's pitch.
inline constexpr std::pair<int32_t, float> kSinePartA[] = {
    {3, 1.0f},         // "AmpEnv A Sustain"
    {90, 1.5f / 9.0f}, // "Osc A1 Voices": 1
    {91, 1.0f},        // "Osc A1 Volume"
    {92, 0.0f},        // "Osc A1 Wave": sine
    {86, 0.5f},        // "Osc A1 Pan": the middle
    {102, 0.0f},       // "Osc A2 Voices": 0
    {114, 0.0f},       // "Osc B1 Voices": 0
    {126, 0.0f},       // "Osc B2 Voices": 0
    {46, 0.0f},        // "Filter A Type": bypass
    {44, 0.0f},        // "Filter A Input": its own part
    {69, 1.0f / 1.5f}, // "Mix A": 1
    {68, 0.5f},        // "Main Volume": 1
};

// Every parameter at its "Init" value, as the plug-in sends a fresh program.
inline void SendInitProgram(OSVEL::CModEngine& engine, int32_t time = 0)
{
    for (int32_t i = 0; i < OSVEL::kParameterCount; ++i)
        engine.ApplyParameter(time, i, OSVEL::ParameterDefault(i));
}

// Sends the sound's parameters at time.
inline void SendSinePartA(OSVEL::CModEngine& engine, int32_t time = 0)
{
    for (const auto& [index, value] : kSinePartA)
        engine.ApplyParameter(time, index, value);
}

// The left outputs of every voice's filter at sample k of the block buffers, summed.
inline float VoicesLeft(OSVEL::CModEngine& engine, int32_t k)
{
    float sum = 0.0f;
    for (int32_t v = 0; v < engine.m_pFilter->count; ++v)
        sum += engine.m_pFilter->GetModule(v)->outputL[k];
    return sum;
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
inline uint32_t Controller(int32_t number, int32_t value)
{
    return 0xB0u | static_cast<uint32_t>(number) << 8 | static_cast<uint32_t>(value) << 16;
}

// The values of a matrix slot's destination and of a free slot's source selector that give
// destination d (0 ... 32) and source s (0 ... 11).
inline float Destination(int32_t d)
{
    return (static_cast<float>(d) + 0.5f) / 33.0f;
}
inline float Source(int32_t s)
{
    return (static_cast<float>(s) + 0.5f) / 12.0f;
}

// A MIDI message through the engine's event dispatch at time.
inline void Midi(OSVEL::CModEngine& engine, uint32_t message, int32_t time = 0)
{
    engine.DispatchEvent(OSVEL::CModEngine::kEventMidi, static_cast<int32_t>(message), 0.0f, time);
}

} // namespace synthtest
