#pragma once
// What the plug-in object asks of its synthesis engine: the graph built for a sample rate and
// an engine block length, the resets, the events of a block at their buffer indices, the
// rendering of one sub-block, and the two final output buffers. The plug-in's tests drive it
// with a recording stand-in; the library drives the engine.
//
// Threads: the plug-in calls BuildGraph, ResetVoicesAndKnobs and ResetEngine only while it
// holds its engine claim (no block renders meanwhile), and the block operations (Tempo,
// SetTempo, DispatchEvent, ApplyParameter, ResetEffects, ProcessSubBlock, ResetEngine at the
// end of a block) only on the audio thread inside a block that holds the claim. The engine needs no lock of
// its own. Lifetime: the plug-in object owns the engine; its destructor tears the graph down.

#include "synth/plugin/event_queue.h"

#include <cstdint>

namespace OSVEL
{

class CVSTEffect;

class CEngineInterface
{
public:
    virtual ~CEngineInterface() = default;

    // The sample rate and engine block length the graph was last built for (0 before).
    virtual float SampleRate() const = 0;
    virtual int32_t BlockLength() const = 0;
    // True while a graph exists: only then does the plug-in render through it.
    virtual bool IsBuilt() const = 0;
    // Stores sampleRate and blockLength (1 .. 128), tears any graph down and builds it anew.
    // False, and no graph, when it could not be built; the next call tries again.
    virtual bool BuildGraph(float sampleRate, int32_t blockLength) = 0;
    // After every resume: the knobs, the voice manager, the portamento modules, the
    // active-voice counter and the feedback delays start afresh.
    virtual void ResetVoicesAndKnobs() = 0;
    // Silences every voice and tail without rebuilding (suspend).
    virtual void ResetEngine() = 0;
    // Clears the effect chain's memories and the final output buffers (a program change
    // passes false: the effects keep their running state). Audio thread, inside a block.
    virtual void ResetEffects(bool enterDraining) = 0;

    // The signal buffers of the "Output" module (BlockLength() samples each), valid while the
    // graph exists; the rendered sub-block is read from them at its start index.
    virtual const float* OutputLeft() const = 0;
    virtual const float* OutputRight() const = 0;

    // The host tempo last sent to the tempo knob (0 after a build), and a new one sent to it
    // at buffer index time.
    virtual float Tempo() const = 0;
    virtual void SetTempo(int32_t time, float tempo) = 0;

    // One queued event at its index in the block buffers (0 .. BlockLength() - 1).
    virtual void DispatchEvent(const EventRecord& event, int32_t time) = 0;
    // A parameter's value (0 .. 242) applied at once at buffer index time, as a queued change
    // would be: a program change from MIDI takes its values this way. Audio thread.
    virtual void ApplyParameter(int32_t time, int32_t index, float value) = 0;
    // Renders count samples from start (start + count <= BlockLength()).
    virtual void ProcessSubBlock(int32_t start, int32_t count) = 0;
};

// Creates the engine of a plug-in object; null when it cannot be made (the plug-in is then
// silent).
using EngineFactory = CEngineInterface* (*)(CVSTEffect* effect);

} // namespace OSVEL
