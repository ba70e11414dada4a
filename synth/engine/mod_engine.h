#pragma once
// The synthesizer's sound engine: one fixed graph of modules, built for a sample rate and a
// block length (the host's block size, at most 128), rendered sub-block by sub-block in a
// fixed order that follows the signal flow, walking only the modules that are active.
//
// Lifetime: the engine is created without a graph. Resume builds it, and builds it again
// only when the rate or the block length changes; a build that fails (no memory, a wiring
// fault) leaves no graph and no stored rate, so blocks render silence and the next Resume
// builds. The destructor tears the graph down.
//
// Threads: Resume, BuildGraph and DestroyGraph run while no block renders; the plug-in
// object guarantees that with its engine guard (the audio thread only tries it and renders
// silence when it is taken). ProcessSubBlock, DispatchEvent, ApplyParameter and the resets
// run on the audio thread (ResetEngine also on a host thread that holds the guard) and never
// allocate, lock or wait. The editors read m_Displays from their own thread. The plug-in
// object is reached through CEngineHost only, and only from the audio thread.

#include "synth/engine/engine_host.h"
#include "synth/modules/held_note_list.h"
#include "synth/modules/mod_active_voices.h"
#include "synth/modules/mod_add2.h"
#include "synth/modules/mod_add_int.h"
#include "synth/modules/mod_adsr.h"
#include "synth/modules/mod_arp.h"
#include "synth/modules/mod_chorus.h"
#include "synth/modules/mod_compr.h"
#include "synth/modules/mod_const.h"
#include "synth/modules/mod_container.h"
#include "synth/modules/mod_dist.h"
#include "synth/modules/mod_echo.h"
#include "synth/modules/mod_engine_context.h"
#include "synth/modules/mod_eq.h"
#include "synth/modules/mod_fdbk_delay.h"
#include "synth/modules/mod_filter.h"
#include "synth/modules/mod_knob.h"
#include "synth/modules/mod_lfo.h"
#include "synth/modules/mod_matrix.h"
#include "synth/modules/mod_mult2.h"
#include "synth/modules/mod_multi_add.h"
#include "synth/modules/mod_multi_add_dyn.h"
#include "synth/modules/mod_osc.h"
#include "synth/modules/mod_output.h"
#include "synth/modules/mod_phaser.h"
#include "synth/modules/mod_poly2mono.h"
#include "synth/modules/mod_portamento.h"
#include "synth/modules/mod_reverb.h"
#include "synth/modules/mod_sync_time.h"
#include "synth/modules/mod_voice_man.h"
#include "synth/modules/mod_voice_on_off.h"
#include "synth/modules/mod_vu_meter.h"

#include <cstdint>
#include <type_traits>

namespace OSVEL
{

class CModEngine : public ModEngineContext
{
public:
    static constexpr int32_t kMaxBlockLength = 128;
    static constexpr int32_t kKnobCount = 246;
    static constexpr int32_t kParameterCount = 243;
    static constexpr int32_t kVoices = 32;
    static constexpr int32_t kPressureKnob = 244;
    static constexpr int32_t kTempoKnob = 245;
    // Kinds of queued event handed to DispatchEvent.
    static constexpr int32_t kEventMidi = 0;
    static constexpr int32_t kEventParameter = 1;

    // effect: the plug-in object that owns the engine; without one the engine reads the
    // values it was given itself, and program changes and MIDI learn do nothing.
    explicit CModEngine(CEngineHost* effect = nullptr);
    ~CModEngine();
    CModEngine(const CModEngine&) = delete;
    CModEngine& operator=(const CModEngine&) = delete;

    // Sets the engine up for a rate and a host block size: the graph is (re)built when either
    // differs from the stored one, then the modules that start over at every resume are
    // reset. A rate that is not a positive finite number, or a block size below 1, changes
    // nothing. True while a graph exists.
    bool Resume(float sampleRate, int32_t blockSize);
    // What starts over at every resume, built anew or not: the knobs (their next value is
    // taken at once), the voice manager (every slot free), the portamento modules (outputs
    // at 0, asleep) and the feedback delays (what they hold back is dropped).
    void ResetVoicesAndKnobs();
    // Builds the graph for m_SampleRate and m_BlockLength; true when built. On a failure no
    // graph is left, the stored rate and length are cleared, and BuildFailure says why.
    bool BuildGraph();
    // Deletes the graph; nothing when there is none.
    void DestroyGraph();
    // Renders samples start ... start + count - 1 of the block buffers through the graph.
    // Without a graph, or for a sub-block outside the buffers, it does nothing.
    void ProcessSubBlock(int32_t start, int32_t count);
    // One queued event at its index in the block buffers (kept within them): a parameter
    // change (kEventParameter, data the index) or a packed MIDI message (kEventMidi): notes,
    // the sustain pedal, pitch bend, channel pressure, program and bank changes, all notes and
    // all sound off, and the other controllers through MIDI learn. Nothing here queues events.
    void DispatchEvent(int32_t type, int32_t data, float value, int32_t time);
    // A parameter value (0 ... 1) at time: what acts on modules directly (the tuning
    // conversions, the bend range, polyphony, mono mode, portamento mode, solo, the modulator
    // switches), then always the knob of the same number. Indices outside the table do nothing.
    void ApplyParameter(int32_t time, int32_t index, float value);
    // A note into the arpeggiator (which plays it or passes it to the voice manager).
    void NoteOn(int32_t time, int32_t note, int32_t velocity);
    void NoteOff(int32_t time, int32_t note);
    // Ends every note and sound without a rebuild: the held notes are released at index 0,
    // the effects cleared, envelopes, oscillators and filters reset, one whole block rendered
    // and the meter zeroed. The pedal flag stays.
    void ResetEngine();
    // Clears the effect chain's memories and the final output buffers; with enterDraining the
    // reverb, echo and chorus also drain (the resets), without they keep running (a program
    // change).
    void ResetEffects(bool enterDraining);
    // The host tempo in beats per minute to its knob (245) at time; m_Tempo keeps it.
    void SetTempo(int32_t time, float tempo);

    // The final stereo signal: the buffers the "Output" module's inputs read, or zeros
    // while no graph exists. Valid until the next Resume.
    const float* OutputLeft() const;
    const float* OutputRight() const;
    const char* BuildFailure() const { return m_BuildFailure; }

    // Every module of the graph, standalone ones and those of every container.
    template <typename Visit> void ForEachModule(Visit&& visit)
    {
        VisitOwners(
            [&visit](auto* owner)
            {
                using T = std::remove_pointer_t<decltype(owner)>;
                if (owner == nullptr)
                    return;
                if constexpr (std::is_base_of_v<CModContainer, T>)
                {
                    for (int32_t i = 0; i < owner->count; ++i)
                        visit(static_cast<CModBase*>(owner->GetModule(i)));
                }
                else
                {
                    visit(static_cast<CModBase*>(owner));
                }
            });
    }

    // The graph. A container owns its modules; the members that name a module of a
    // container (m_pAddLFO1Pitch, ...) own nothing. All null while no graph exists.
    CModOutput* m_pOutput = nullptr;
    CModActiveVoices* m_pActiveVoices = nullptr;
    CModConst* m_pConst0 = nullptr;
    CModConst* m_pConst1 = nullptr;
    CModVoiceMan* m_pVoiceMan = nullptr;
    CModVUMeter* m_pVUMeter = nullptr;
    CProcessHandler<CModVoiceOnOff>* m_pVoiceOnOff = nullptr;
    CProcessHandler<CModPortamento>* m_pPorta = nullptr;
    CProcessHandler<CModLFO>* m_pLFO = nullptr;
    CModLFO* m_pLFO1 = nullptr;
    CModLFO* m_pLFO2 = nullptr;
    CModLFO* m_pPhaserLFO = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddLFOPitch = nullptr;
    CModMultiAddDyn* m_pAddLFO1Pitch = nullptr;
    CModMultiAddDyn* m_pAddLFO2Pitch = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddLFO1Volume = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddLFO2Volume = nullptr;
    CProcessHandler<CModMult2>* m_pMultLFO1Gain = nullptr;
    CProcessHandler<CModMult2>* m_pMultLFO2Gain = nullptr;
    CProcessHandler<CModADSR>* m_pADSR1 = nullptr;
    CProcessHandler<CModADSR>* m_pADSR2 = nullptr;
    CProcessHandler<CModADSR>* m_pADSR3 = nullptr;
    CProcessHandler<CModADSR>* m_pADSR4 = nullptr;
    CProcessHandler<CModKnob>* m_pKnob = nullptr;
    CProcessHandler<CModOsc>* m_pOscA1 = nullptr;
    CProcessHandler<CModMatrix>* m_pModMatrix = nullptr;
    CProcessHandler<CModOsc>* m_pOscA2 = nullptr;
    CProcessHandler<CModOsc>* m_pOscB1 = nullptr;
    CProcessHandler<CModOsc>* m_pOscB2 = nullptr;
    CProcessHandler<CModFilter>* m_pFilter = nullptr;
    CProcessHandler<CModMultiAdd>* m_pAddPoly2Mono = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscA1Pitch = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscA2Pitch = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscB1Pitch = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscB2Pitch = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscA1Volume = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscA2Volume = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscB1Volume = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscB2Volume = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscA1Phase = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscA2Phase = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscB1Phase = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscB2Phase = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscA1Pan = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscA2Pan = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscB1Pan = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscB2Pan = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddFilterACutoff = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddFilterBCutoff = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddFilterAReso = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddFilterBReso = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddMixA = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddMixB = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscAL = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscAR = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscBL = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddOscBR = nullptr;
    CProcessHandler<CModMult2>* m_pKeyTrackHandler = nullptr;
    CProcessHandler<CModAdd2>* m_pPitch = nullptr;
    CProcessHandler<CModFdbkDelay>* m_pFdbkDelay = nullptr;
    // The six tempo-sync times; the container is called "Porta" like the portamento one.
    CProcessHandler<CModSyncTime>* m_pSyncTime = nullptr;
    CModSyncTime* m_pSyncLFO1Rate = nullptr;
    CModSyncTime* m_pSyncLFO2Rate = nullptr;
    CModSyncTime* m_pSyncArpTime = nullptr;
    CModSyncTime* m_pSyncDelayLeft = nullptr;
    CModSyncTime* m_pSyncDelayRight = nullptr;
    CModSyncTime* m_pSyncPhaserRate = nullptr;
    // The mono reducers; only the first module of each is run and carries the result.
    CProcessHandler<CModPoly2Mono>* m_pP2MPhaserFreq = nullptr;
    CModPoly2Mono* m_pP2MPhaserFreqMono = nullptr;
    CProcessHandler<CModPoly2Mono>* m_pP2MDistAmount = nullptr;
    CModPoly2Mono* m_pP2MDistAmountMono = nullptr;
    CProcessHandler<CModPoly2Mono>* m_pP2MLFO1Rate = nullptr;
    CModPoly2Mono* m_pP2MLFO1RateMono = nullptr;
    CProcessHandler<CModPoly2Mono>* m_pP2MLFO2Rate = nullptr;
    CModPoly2Mono* m_pP2MLFO2RateMono = nullptr;
    CProcessHandler<CModMultiAddDyn>* m_pAddMulti = nullptr;
    CModMultiAddDyn* m_pAddDistAmount = nullptr;
    CModMultiAddDyn* m_pAddPhaserFreq = nullptr;
    CModAddInt* m_pLFOSync = nullptr;
    CModDist* m_pDistortion = nullptr;
    CModArp* m_pArp = nullptr;
    CModPhaser* m_pPhaser = nullptr;
    CModChorus* m_pChorus = nullptr;
    CModEQ* m_pEQ = nullptr;
    CModReverb* m_pReverb = nullptr;
    CModEcho* m_pEcho = nullptr;
    CModCompr* m_pCompressor = nullptr;

    // The notes whose keys are down or held by the pedal, in the order they were pressed.
    HeldNoteList m_HeldNotes;
    bool m_bSustain = false;
    bool m_bBuilt = false;
    float m_Tempo = 0.0f; // the host tempo last sent to knob 245
    // The modulation slots' state: entries 0 ... 3 whether the ModEnv 1, ModEnv 2, LFO 1 and
    // LFO 2 slots modulate, 4 ... 7 the source of the Misc 1A, 1B, 2A and 2B slots while they
    // modulate, 12 ... 16 the switches last sent to ModEnv 1, ModEnv 2, LFO 1, LFO 2 and the
    // arpeggiator's step velocity.
    int32_t m_ModSlotState[17] = {};
    CEngineHost* m_pEffect = nullptr;

private:
    // The build steps in their order; each stores what it makes in its member at once, so
    // a failure anywhere leaves everything made so far to ReleaseGraph. Every section wires
    // right after it creates, in the order of its rows (mod_engine_graph.cpp).
    void BuildSteps();
    void BuildStandaloneModules();
    void BuildKnobs();
    void BuildSyncTimes();
    void BuildVoiceControl();
    void BuildEnvelopes();
    void BuildVoiceGates();
    void BuildLfos();
    void WireActiveVoices();
    void BuildOscillators();
    void BuildFilterControls();
    void BuildMonoModules();
    void BuildModMatrix();
    void BuildFeedbackDelays();
    void BuildEffects();
    // The special handling of ApplyParameter.
    float TuningValue(int32_t index, float value) const;
    void ApplyPitchBendRange(int32_t time, float value);
    void ApplySolo(int32_t time, int32_t index);
    void ApplyModSlot(int32_t time, int32_t index);
    // Sends each modulator's switch that differs from the one last sent.
    void UpdateModulatorSwitches(int32_t time);
    // The current program's value of a parameter.
    float ProgramValue(int32_t index);
    void HeldNotesChanged();
    // Knob n, as the wiring rows name it.
    CModKnob* Knob(int32_t n) const { return m_pKnob->GetModule(n); }
    // A time stamp kept within the block buffers: a stamp outside them would make modules
    // render outside their buffers.
    int32_t InBlock(int32_t time) const;
    // Deletes whatever a member owns, in the teardown order, and clears every member.
    void ReleaseGraph();

    template <typename T> T* MakeModule(const char* name, int32_t number, T** member);
    template <typename T>
    CProcessHandler<T>* MakeContainer(const char* name, int32_t modules, CProcessHandler<T>** member);

    // Hands every owning member, in the teardown order, to visit (as a pointer of its type).
    template <typename Visit> void VisitOwners(Visit&& visit)
    {
        visit(m_pOutput);
        visit(m_pVoiceMan);
        visit(m_pConst0);
        visit(m_pConst1);
        visit(m_pActiveVoices);
        visit(m_pKnob);
        visit(m_pSyncTime);
        visit(m_pPorta);
        visit(m_pPitch);
        visit(m_pADSR1);
        visit(m_pADSR2);
        visit(m_pADSR3);
        visit(m_pADSR4);
        visit(m_pVoiceOnOff);
        visit(m_pLFO);
        visit(m_pAddLFOPitch);
        visit(m_pAddLFO1Volume);
        visit(m_pAddLFO2Volume);
        visit(m_pMultLFO1Gain);
        visit(m_pMultLFO2Gain);
        visit(m_pOscA1);
        visit(m_pOscA2);
        visit(m_pOscB1);
        visit(m_pOscB2);
        visit(m_pAddOscA1Pitch);
        visit(m_pAddOscA2Pitch);
        visit(m_pAddOscB1Pitch);
        visit(m_pAddOscB2Pitch);
        visit(m_pAddOscA1Phase);
        visit(m_pAddOscA2Phase);
        visit(m_pAddOscB1Phase);
        visit(m_pAddOscB2Phase);
        visit(m_pAddOscA1Pan);
        visit(m_pAddOscA2Pan);
        visit(m_pAddOscB1Pan);
        visit(m_pAddOscB2Pan);
        visit(m_pAddOscA1Volume);
        visit(m_pAddOscA2Volume);
        visit(m_pAddOscB1Volume);
        visit(m_pAddOscB2Volume);
        visit(m_pFilter);
        visit(m_pAddMixA);
        visit(m_pAddMixB);
        visit(m_pKeyTrackHandler);
        visit(m_pAddFilterACutoff);
        visit(m_pAddFilterBCutoff);
        visit(m_pAddFilterAReso);
        visit(m_pAddFilterBReso);
        visit(m_pAddOscAL);
        visit(m_pAddOscAR);
        visit(m_pAddOscBL);
        visit(m_pAddOscBR);
        visit(m_pAddPoly2Mono);
        visit(m_pArp);
        visit(m_pLFOSync);
        visit(m_pFdbkDelay);
        visit(m_pP2MPhaserFreq);
        visit(m_pP2MDistAmount);
        visit(m_pP2MLFO1Rate);
        visit(m_pP2MLFO2Rate);
        visit(m_pModMatrix);
        visit(m_pAddMulti);
        visit(m_pDistortion);
        visit(m_pPhaser);
        visit(m_pChorus);
        visit(m_pEQ);
        visit(m_pReverb);
        visit(m_pEcho);
        visit(m_pCompressor);
        visit(m_pVUMeter);
    }

    char m_BuildFailure[160] = {};
    // Without a plug-in object: the values ApplyParameter was given, as its program.
    float m_GivenValues[kParameterCount] = {};
};

} // namespace OSVEL
