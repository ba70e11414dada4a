#pragma once
// What the engine asks of the plug-in object that owns it while it handles events: the current
// program's values, the timed program change, MIDI learn, and where the held keys and a learned
// or bent value are shown. The plug-in object lives above the engine, so it is known here only
// through this interface; the library's entry hands the real one to the engine, tests their own.
//
// Threads: every call comes from the audio thread inside a block (event dispatch and parameter
// application). An implementation only stores, counts and raises flags there: it never calls an
// editor, allocates, locks or waits.

#include "synth/modules/held_note_list.h"

#include <cstdint>

namespace OSVEL
{

class CEngineHost
{
public:
    // The current program's value of parameter index (0 .. 242): the value being applied is
    // already stored there.
    virtual float getParameter(int32_t index) = 0;
    virtual int32_t CurrentProgram() = 0;
    // A program change from MIDI: the program is selected, the effects cleared and its values
    // applied to the engine at buffer index time. Numbers outside the bank are ignored.
    virtual void SetProgramAtTime(int32_t time, int32_t program) = 0;
    // A value that reached the engine from MIDI (a learned controller, the pitch bend): stored
    // into the current program and shown by the editors.
    virtual void SetParameterFromMidi(int32_t index, float value) = 0;

    // MIDI learn: while learning, the parameter touched last is the target.
    virtual bool IsLearning() = 0;
    virtual void SetLearnTarget(int32_t index, float value) = 0;
    // A control change for the learn table. True when it completed a learn; *handled tells
    // whether parameter *index is to be set to *learned.
    virtual bool HandleLearnController(int32_t controller, int32_t value, int32_t* index, float* learned,
                                       bool* handled) = 0;
    // A learn completed: learn mode ends and the editors' learn switches go off.
    virtual void EndLearnMode() = 0;

    // The held-note list changed: the editors' keyboards follow it.
    virtual void HeldNotesChanged(const HeldNoteList& list) = 0;

protected:
    ~CEngineHost() = default;
};

} // namespace OSVEL
