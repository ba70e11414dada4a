#pragma once
// Stand-ins for what surrounds the engine in the plug-in: a host that holds one program's
// values and records what the engine asks of it (program changes, values from MIDI, learn,
// the held keys), and a probe in the voice manager's place that records every note the
// arpeggiator passes on.
//
// Threads: one, the test's. The records are reserved up front, so that recording allocates
// nothing while a test counts allocations.

#include "synth/engine/engine_host.h"
#include "synth/engine/mod_engine.h"
#include "synth/modules/mod_base.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace synthtest
{

class RecordingHost final : public OSVEL::CEngineHost
{
public:
    struct Timed
    {
        int32_t time;
        int32_t value;
    };
    struct Set
    {
        int32_t index;
        float value;
    };

    RecordingHost()
    {
        std::fill(binding, binding + 128, -1);
        programChanges.reserve(256);
        fromMidi.reserve(256);
        learnTargets.reserve(256);
        controllers.reserve(256);
    }

    // A value as the plug-in applies one: stored into the program first.
    void Apply(OSVEL::CModEngine& engine, int32_t index, float value, int32_t time = 0)
    {
        values[index] = value;
        engine.ApplyParameter(time, index, value);
    }

    float getParameter(int32_t index) override { return values[index]; }
    int32_t CurrentProgram() override { return program; }
    // As the plug-in: numbers outside the bank change nothing.
    void SetProgramAtTime(int32_t time, int32_t p) override
    {
        programChanges.push_back({time, p});
        if (p >= 0 && p < 512)
            program = p;
    }
    void SetParameterFromMidi(int32_t index, float value) override
    {
        values[index] = value;
        fromMidi.push_back({index, value});
    }
    bool IsLearning() override { return learning; }
    void SetLearnTarget(int32_t index, float value) override { learnTargets.push_back({index, value}); }
    // A small learn table: while learning, a controller binds to the last target and the learn
    // completes; a bound controller sets its parameter to value / 127.
    bool HandleLearnController(int32_t controller, int32_t value, int32_t* index, float* learned,
                               bool* handled) override
    {
        controllers.push_back({controller, value});
        *handled = false;
        if (learning && !learnTargets.empty())
        {
            binding[controller] = learnTargets.back().index;
            return true;
        }
        if (binding[controller] >= 0)
        {
            *index = binding[controller];
            *learned = static_cast<float>(value) * 0.007874016f;
            *handled = true;
        }
        return false;
    }
    void EndLearnMode() override
    {
        learning = false;
        ++learnEnded;
    }
    void HeldNotesChanged(const OSVEL::HeldNoteList& list) override
    {
        held = list;
        ++heldChanges;
    }

    float values[OSVEL::CModEngine::kParameterCount] = {};
    int32_t program = 0;
    bool learning = false;
    int32_t binding[128]; // controller -> parameter, -1: none
    std::vector<Timed> programChanges;
    std::vector<Set> fromMidi;
    std::vector<Set> learnTargets;
    std::vector<Timed> controllers; // controller number, value
    int32_t learnEnded = 0;
    OSVEL::HeldNoteList held;
    int32_t heldChanges = 0;
};

// In the voice manager's place behind the arpeggiator: the notes as they leave it.
class NoteProbe final : public OSVEL::CModBase
{
public:
    struct Note
    {
        int32_t time;
        uint32_t message;
    };
    static constexpr int32_t kCapacity = 256;

    void HandleMidiEvent(int32_t time, uint32_t message) override
    {
        if (count < kCapacity)
            notes[count++] = {time, message};
    }
    // The recorded messages, in order.
    std::vector<Note> Taken() const { return std::vector<Note>(notes, notes + count); }
    void Clear() { count = 0; }

    Note notes[kCapacity] = {};
    int32_t count = 0;
};

} // namespace synthtest
