#pragma once
// What the effects of the global chain (distortion, phaser, chorus, EQ, reverb, echo and
// compressor) share: their stereo inputs and outputs, the run states, how they decide that their
// input is silent, how they tell the next effect that their output runs or rests, the bypass and
// the countdown of zeros they write before they go idle.
//
// Each effect exists once per engine and is not kept in a container: the sub-block processing
// visits every effect in every sub-block, and its runState alone decides what it renders. The
// active flag is kept for symmetry with the other modules and has no other reader.
//
// Threads: built while no block renders; then the audio thread only.

#include "synth/modules/mod_base.h"

#include <cstdint>
#include <initializer_list>

namespace OSVEL
{

// Run states the effects add to those of every module (0 idle, 2 draining, 3 on with idle
// controls).
constexpr int32_t kRunModulated = 4; // on, at least one control input running
constexpr int32_t kRunBypass = 5;    // off: the outputs carry the inputs

class CModEffect : public CModBase
{
public:
    // The stereo inputs are ports 0 and 1 of every effect; the outputs' ports differ.
    static constexpr int32_t kInputL = 0, kInputR = 1;

    void Activate() override { active = true; }
    void Deactivate() override { active = false; }

    // OutputL = InputL and OutputR = InputR for n samples from start.
    void PassThrough(int32_t start, int32_t n);

    float* inputL = nullptr;
    float* inputR = nullptr;
    float* outputL = nullptr;
    float* outputR = nullptr;
    int32_t drain = 0; // samples of zeros still to write while draining

protected:
    CModEffect(int32_t outputPortL, int32_t outputPortR)
        : outputPortL_(outputPortL), outputPortR_(outputPortR)
    {
    }

    // Both inputs are silent when neither runs and each holds exactly 0 at position.
    bool InputsSilent() const;
    bool OutputsRunning() const { return ports[outputPortL_]->activity == kActivityRunning; }
    bool OutputsIdle() const { return ports[outputPortL_]->activity == kActivityIdle; }
    // Sends OutputL, then OutputR, at position with the activity.
    void SendOutputs(int32_t activity) const;
    void SendOutputsRunningIfNot() const
    {
        if (!OutputsRunning())
            SendOutputs(kActivityRunning);
    }
    // True when any of the ports runs.
    bool AnyRunning(std::initializer_list<int32_t> portIndices) const;
    // True when the change was to an input and either input runs now.
    bool InputBecameLive(const CModPort* changed) const;
    // On: the outputs run and the state follows the controls, moving or at rest.
    void TakeOnState(bool moving);
    // Calls render(at, m) for runs of `run` samples from start, the last one shorter, so that
    // moving controls can be taken at each run's first sample.
    template <typename Render> static void InRuns(int32_t run, int32_t start, int32_t n, Render&& render)
    {
        for (int32_t at = start; at < start + n; at += run)
            render(at, start + n - at < run ? start + n - at : run);
    }
    // While a hold lasts the tail is not looked at; it counts down by the samples rendered.
    static bool HoldingTail(int32_t* hold, int32_t n)
    {
        if (*hold <= 0)
            return false;
        *hold -= n;
        return true;
    }
    // Enters draining: the effect goes on being visited and, unless its outputs rest already,
    // writes one block of zeros and tells the next effect that its signal rests. True when the
    // countdown was started.
    bool EnterDraining();
    // Off: the outputs run and carry the inputs.
    void TakeBypassState();
    // Off: drains on silent input, else passes the input through.
    void TakeBypassOrDrain();
    // The tail has died away: one block of zeros (the first of them over this segment), the
    // outputs rest.
    void EndTail(int32_t start, int32_t n);
    // The draining step: zeros for up to n samples from start, counting the drain down. True when
    // the countdown had run out: the effect is idle and nothing was written.
    bool Drain(int32_t start, int32_t n);
    // After a drain that has run out, in the effects a reset drains. A reset drains them under a
    // signal that goes on (the voices releasing after all sound off), whose activity does not
    // change again while it plays: when the inputs still carry a signal, the effect takes its
    // state from them, as when they became live, and renders the n samples of the step in it,
    // instead of staying idle until every voice has ended.
    void ResumeIfLive(int32_t n);
    // True when no sample of either output from start to start + n - 1 is audible.
    bool OutputsSilentOver(int32_t start, int32_t n) const;

private:
    int32_t outputPortL_;
    int32_t outputPortR_;
};

} // namespace OSVEL
