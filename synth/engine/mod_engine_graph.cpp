// The graph builder: every module and container of the synthesizer with its settings, and the
// wiring from the voices through their sum and the effect chain to the output, in the order of
// the build. Each section wires right after it has
// created its modules; the rows of a section are made in the order written, which decides
// the buffer a signal input reads (the one connected last) and the order of every output's
// sends. Modules are reached through the engine's members only: two containers share the
// name "Porta".

#include "synth/engine/graph_wiring.h"
#include "synth/engine/knob_settings.h"
#include "synth/engine/mod_engine.h"

#include <cstddef>
#include <cstdio>

namespace OSVEL
{

namespace
{

// A knob's output into an input of every module of a container.
struct KnobToInput
{
    const char* input;
    int32_t knob;
};

// A value scheduled on an input.
struct InputValue
{
    const char* input;
    int32_t value;
};

} // namespace

template <typename T> T* CModEngine::MakeModule(const char* name, int32_t number, T** member)
{
    *member = new T;
    (*member)->InitModule(this, number, name);
    return *member;
}

template <typename T>
CProcessHandler<T>* CModEngine::MakeContainer(const char* name, int32_t modules, CProcessHandler<T>** member)
{
    *member = new CProcessHandler<T>(modules);
    (*member)->SetContext(this, name);
    (*member)->CreateModules(modules);
    return *member;
}

void CModEngine::BuildSteps()
{
    m_bSustain = false;
    m_Tempo = 0.0f;
    m_pSilentBuffer = new float[static_cast<size_t>(m_BlockLength)]();
    m_HeldNotes.count = 0;

    BuildStandaloneModules();
    BuildKnobs();
    BuildSyncTimes();
    BuildVoiceControl();
    BuildEnvelopes();
    BuildVoiceGates();
    BuildLfos();
    WireActiveVoices();
    BuildOscillators();
    BuildFilterControls();
    BuildMonoModules();
    BuildModMatrix();
    BuildFeedbackDelays();

    MakeContainer("AddMulti", 4, &m_pAddMulti);
    m_pAddDistAmount = m_pAddMulti->GetModule(0);
    m_pAddPhaserFreq = m_pAddMulti->GetModule(1);

    BuildEffects();
    Connect({
        {m_pCompressor, "OutputL", m_pOutput, "InputL", kSingle},
        {m_pCompressor, "OutputR", m_pOutput, "InputR", kSingle},
    });

    for (int32_t& state : m_ModSlotState)
        state = 0;

    MakeModule("VUMeter", 15, &m_pVUMeter);
    Connect({
        {m_pCompressor, "OutputL", m_pVUMeter, "InputL", kSingle},
        {m_pCompressor, "OutputR", m_pVUMeter, "InputR", kSingle},
    });
}

void CModEngine::BuildStandaloneModules()
{
    MakeModule("Output", 10, &m_pOutput);
    MakeModule("VoiceMan", 12, &m_pVoiceMan);
    MakeModule("Const0", 31, &m_pConst0)->Fill(0.0f);
    MakeModule("Const1", 11, &m_pConst1)->Fill(1.0f);
    CModActiveVoices* counter = MakeModule("ActiveVoices", 13, &m_pActiveVoices);
    // Nothing shown yet: the first counts reach the editors even when they are 0.
    counter->shownActive = -1;
    counter->shownMaximum = -1;
}

void CModEngine::BuildKnobs()
{
    ConfigureKnobs(MakeContainer("Knob", kKnobCount, &m_pKnob));
}

void CModEngine::BuildSyncTimes()
{
    CProcessHandler<CModSyncTime>* times = MakeContainer("Porta", 6, &m_pSyncTime);
    m_pSyncLFO1Rate = times->GetModule(0);
    m_pSyncLFO2Rate = times->GetModule(1);
    m_pSyncArpTime = times->GetModule(2);
    m_pSyncDelayLeft = times->GetModule(3);
    m_pSyncDelayRight = times->GetModule(4);
    m_pSyncPhaserRate = times->GetModule(5);
    // The LFO rates as pitches, the arpeggiator's step and the echo times in seconds, the
    // phaser's LFO rate in hertz.
    m_pSyncLFO1Rate->unit = CModSyncTime::kUnitPitch;
    m_pSyncLFO2Rate->unit = CModSyncTime::kUnitPitch;
    m_pSyncArpTime->unit = CModSyncTime::kUnitSeconds;
    m_pSyncDelayLeft->unit = CModSyncTime::kUnitSeconds;
    m_pSyncDelayRight->unit = CModSyncTime::kUnitSeconds;
    m_pSyncPhaserRate->unit = CModSyncTime::kUnitHertz;

    Connect({
        {Knob(148), "OutputInt", times, "Sync", kAll},           // "Sync"
        {Knob(kTempoKnob), "Output", times, "Tempo", kAll},      // the host tempo
        {Knob(61), "Output", m_pSyncLFO1Rate, "Value", kSingle}, // "LFO 1 Rate"
        {Knob(58), "OutputInt", m_pSyncLFO1Rate, "Free", kSingle},
        {Knob(66), "Output", m_pSyncLFO2Rate, "Value", kSingle}, // "LFO 2 Rate"
        {Knob(63), "OutputInt", m_pSyncLFO2Rate, "Free", kSingle},
        {Knob(11), "Output", m_pSyncArpTime, "Value", kSingle},     // "Arp Time"
        {Knob(32), "Output", m_pSyncDelayLeft, "Value", kSingle},   // "Delay Time Left"
        {Knob(33), "Output", m_pSyncDelayRight, "Value", kSingle},  // "Delay Time Right"
        {Knob(133), "Output", m_pSyncPhaserRate, "Value", kSingle}, // "Phaser LFO Rate"
    });
}

void CModEngine::BuildVoiceControl()
{
    CProcessHandler<CModPortamento>* porta = MakeContainer("Porta", kVoices, &m_pPorta);
    Connect({{Knob(141), "OutputFloat", porta, "Portamento", kAll}}); // "Porta Time"
    // The voice manager schedules each note on its slot's portamento module directly.
    m_pVoiceMan->BindVoiceModules(porta);

    // Each voice's pitch: its portamento pitch plus the pitch bend.
    MakeContainer("Pitch", kVoices, &m_pPitch);
    Connect({
        {porta, "Pitch", m_pPitch, "Input1", kVoice},
        {Knob(137), "Output", m_pPitch, "Input2", kAll}, // "PitchBend"
    });
}

void CModEngine::BuildEnvelopes()
{
    struct Envelope
    {
        const char* name;
        CProcessHandler<CModADSR>** member;
        int32_t attack, decay, sustain, release; // knobs
        bool alwaysOn;
    };
    // The amplitude envelopes of part A and B are on for good; the modulation envelopes follow
    // their switches.
    const Envelope envelopes[] = {
        {"ADSR1", &m_pADSR1, 0, 1, 3, 2, true},      // "AmpEnv A ..."
        {"ADSR2", &m_pADSR2, 4, 5, 7, 6, true},      // "AmpEnv B ..."
        {"ADSR3", &m_pADSR3, 71, 72, 74, 73, false}, // "ModEnv 1 ..."
        {"ADSR4", &m_pADSR4, 75, 76, 78, 77, false}, // "ModEnv 2 ..."
    };
    for (const Envelope& e : envelopes)
    {
        CProcessHandler<CModADSR>* adsr = MakeContainer(e.name, kVoices, e.member);
        Connect({
            {Knob(e.attack), "Output", adsr, "Attack", kAll},
            {Knob(e.decay), "Output", adsr, "Decay", kAll},
            {Knob(e.sustain), "Output", adsr, "Sustain", kAll},
            {Knob(e.release), "Output", adsr, "Release", kAll},
            {m_pPorta, "Gate", adsr, "Gate", kVoice},
            {m_pPorta, "KillVoice", adsr, "KillVoice", kVoice},
        });
        if (e.alwaysOn)
            ScheduleOnEveryModule(adsr, "OnOff", 1);
    }
}

void CModEngine::BuildVoiceGates()
{
    MakeContainer("VoiceOnOff", kVoices, &m_pVoiceOnOff);
    Connect({
        {m_pADSR1, "Active", m_pVoiceOnOff, "Input1", kVoice},
        {m_pADSR2, "Active", m_pVoiceOnOff, "Input2", kVoice},
    });
}

void CModEngine::BuildLfos()
{
    CProcessHandler<CModLFO>* lfos = MakeContainer("LFO", 3, &m_pLFO);
    m_pLFO1 = lfos->GetModule(0);
    m_pLFO2 = lfos->GetModule(1);
    m_pPhaserLFO = lfos->GetModule(2);
    // LFO 1 and 2 take their rates as pitches, the phaser's LFO in hertz.
    m_pLFO1->hertzRate = 0;
    m_pLFO2->hertzRate = 0;
    m_pPhaserLFO->hertzRate = 1;
    MakeContainer("AddLFOPitch", 2, &m_pAddLFOPitch);
    m_pAddLFO1Pitch = m_pAddLFOPitch->GetModule(0);
    m_pAddLFO2Pitch = m_pAddLFOPitch->GetModule(1);

    struct Lfo
    {
        CModLFO* lfo;
        int32_t wave, offset, free, gain; // knobs
        CModSyncTime* rate;
        CModMultiAddDyn* rateSum;
        const char* gainSumName;
        CProcessHandler<CModMultiAddDyn>** gainSums;
        const char* gainName;
        CProcessHandler<CModMult2>** gains;
    };
    const Lfo lfoRows[] = {
        {m_pLFO1, 62, 60, 58, 59, m_pSyncLFO1Rate, m_pAddLFO1Pitch, "AddLFO1Volume", &m_pAddLFO1Volume,
         "MultLFO1Gain", &m_pMultLFO1Gain},
        {m_pLFO2, 67, 65, 63, 64, m_pSyncLFO2Rate, m_pAddLFO2Pitch, "AddLFO2Volume", &m_pAddLFO2Volume,
         "MultLFO2Gain", &m_pMultLFO2Gain},
    };
    // Both LFOs run once for the engine; every voice scales one by its own gain sum, switched
    // by the voice's on/off gate.
    for (const Lfo& l : lfoRows)
    {
        Connect({
            {Knob(l.wave), "OutputInt", l.lfo, "Waveform", kSingle},
            {Knob(l.offset), "Output", l.lfo, "Offset", kSingle},
            {Knob(l.free), "OutputInt", l.lfo, "Free", kSingle},
            {m_pConst1, "Output", l.lfo, "Volume", kSingle},
            {l.rate, "Output", l.rateSum, kNew, kSingle},
            {l.rateSum, "Output", l.lfo, "Pitch", kSingle},
        });
        CProcessHandler<CModMultiAddDyn>* gainSums = MakeContainer(l.gainSumName, kVoices, l.gainSums);
        Connect({{Knob(l.gain), "Output", gainSums, kNew, kAll}});
        CProcessHandler<CModMult2>* gains = MakeContainer(l.gainName, kVoices, l.gains);
        Connect({
            {l.lfo, "Output", gains, "Input1", kAll},
            {gainSums, "Output", gains, "Input2", kVoice},
            {m_pVoiceOnOff, "Output", gains, "OnOff", kVoice},
        });
    }
}

void CModEngine::WireActiveVoices()
{
    // Voice by voice, part A's envelope, then part B's.
    for (int32_t i = 0; i < kVoices; ++i)
        Connect({
            {m_pADSR1->GetModule(i), "Active", m_pActiveVoices, "ADSR1", kSingle},
            {m_pADSR2->GetModule(i), "Active", m_pActiveVoices, "ADSR2", kSingle},
        });
    Connect({
        {Knob(90), "OutputInt", m_pActiveVoices, "OscA1", kSingle},    // "Osc A1 Voices"
        {Knob(102), "OutputInt", m_pActiveVoices, "OscA2", kSingle},   // "Osc A2 Voices"
        {Knob(114), "OutputInt", m_pActiveVoices, "OscB1", kSingle},   // "Osc B1 Voices"
        {Knob(126), "OutputInt", m_pActiveVoices, "OscB2", kSingle},   // "Osc B2 Voices"
        {Knob(80), "OutputInt", m_pActiveVoices, "MonoMode", kSingle}, // "Mono Legato"
    });
}

void CModEngine::BuildOscillators()
{
    struct Oscillator
    {
        const char* name;
        CProcessHandler<CModOsc>** member;
        int32_t b; // the oscillator's first knob, "Osc .. Detune"
        CProcessHandler<CModADSR>* envelope;
        const char* sumNames[4]; // pitch, volume, phase, pan
        CProcessHandler<CModMultiAddDyn>** sums[4];
    };
    const Oscillator oscillators[] = {
        {"OscA1",
         &m_pOscA1,
         81,
         m_pADSR1,
         {"AddOscA1Pitch", "AddOscA1Volume", "AddOscA1Phase", "AddOscA1Pan"},
         {&m_pAddOscA1Pitch, &m_pAddOscA1Volume, &m_pAddOscA1Phase, &m_pAddOscA1Pan}},
        {"OscA2",
         &m_pOscA2,
         93,
         m_pADSR1,
         {"AddOscA2Pitch", "AddOscA2Volume", "AddOscA2Phase", "AddOscA2Pan"},
         {&m_pAddOscA2Pitch, &m_pAddOscA2Volume, &m_pAddOscA2Phase, &m_pAddOscA2Pan}},
        {"OscB1",
         &m_pOscB1,
         105,
         m_pADSR2,
         {"AddOscB1Pitch", "AddOscB1Volume", "AddOscB1Phase", "AddOscB1Pan"},
         {&m_pAddOscB1Pitch, &m_pAddOscB1Volume, &m_pAddOscB1Phase, &m_pAddOscB1Pan}},
        {"OscB2",
         &m_pOscB2,
         117,
         m_pADSR2,
         {"AddOscB2Pitch", "AddOscB2Volume", "AddOscB2Phase", "AddOscB2Pan"},
         {&m_pAddOscB2Pitch, &m_pAddOscB2Volume, &m_pAddOscB2Phase, &m_pAddOscB2Pan}},
    };
    // The knobs of an oscillator, from b: Detune, Fine, Invert, Note, Octave, Pan, Phase,
    // Retrig, Stereo, Voices, Volume, Wave.
    for (const Oscillator& o : oscillators)
    {
        const int32_t b = o.b;
        CProcessHandler<CModOsc>* osc = MakeContainer(o.name, kVoices, o.member);
        Connect({
            {Knob(b + 9), "OutputInt", osc, "Voices", kAll},
            {Knob(b + 11), "OutputInt", osc, "Waveform", kAll},
            {Knob(b + 7), "Output", osc, "Retrigger", kAll},
            {Knob(b), "Output", osc, "Detune", kAll},
            {Knob(b + 8), "Output", osc, "Stereo", kAll},
            {Knob(b + 2), "Output", osc, "Invert", kAll},
            {o.envelope, "Output", osc, "ADSR", kVoice},
            {m_pPorta, "Gate", osc, "GateSync", kVoice},
        });
        CProcessHandler<CModMultiAddDyn>* pitch = MakeContainer(o.sumNames[0], kVoices, o.sums[0]);
        Connect({
            {m_pPitch, "Output", pitch, kNew, kVoice},
            {Knob(b + 4), "Output", pitch, kNew, kAll}, // Octave
            {Knob(b + 3), "Output", pitch, kNew, kAll}, // Note
            {Knob(b + 1), "Output", pitch, kNew, kAll}, // Fine
            {pitch, "Output", osc, "Pitch", kVoice},
        });
        CProcessHandler<CModMultiAddDyn>* volume = MakeContainer(o.sumNames[1], kVoices, o.sums[1]);
        Connect({
            {Knob(b + 10), "Output", volume, kNew, kAll},
            {volume, "Output", osc, "Volume", kVoice},
        });
        CProcessHandler<CModMultiAddDyn>* phase = MakeContainer(o.sumNames[2], kVoices, o.sums[2]);
        Connect({
            {Knob(b + 6), "Output", phase, kNew, kAll},
            {phase, "Output", osc, "Phase", kVoice},
        });
        CProcessHandler<CModMultiAddDyn>* pan = MakeContainer(o.sumNames[3], kVoices, o.sums[3]);
        Connect({
            {Knob(b + 5), "Output", pan, kNew, kAll},
            {pan, "Output", osc, "Pan", kVoice},
        });
    }
}

void CModEngine::BuildFilterControls()
{
    CProcessHandler<CModFilter>* filter = MakeContainer("Filter", kVoices, &m_pFilter);
    Connect({
        {m_pADSR1, "Output", filter, "Gain1", kVoice},
        {m_pADSR2, "Output", filter, "Gain2", kVoice},
        {m_pPorta, "Gate", filter, "GateSync", kVoice},
        {Knob(45), "Output", filter, "Resonance1", kAll},    // "Filter A Reso"
        {Knob(51), "Output", filter, "Resonance2", kAll},    // "Filter B Reso"
        {Knob(43), "Output", filter, "Drive1", kAll},        // "Filter A Drive"
        {Knob(49), "Output", filter, "Drive2", kAll},        // "Filter B Drive"
        {Knob(44), "OutputInt", filter, "InputMode1", kAll}, // "Filter A Input"
        {Knob(50), "OutputInt", filter, "InputMode2", kAll}, // "Filter B Input"
        {Knob(46), "OutputInt", filter, "FiltMode1", kAll},  // "Filter A Type"
        {Knob(52), "OutputInt", filter, "FiltMode2", kAll},  // "Filter B Type"
        {Knob(47), "OutputInt", filter, "Steepness1", kAll}, // "Filter A dB"
        {Knob(53), "OutputInt", filter, "Steepness2", kAll}, // "Filter B dB"
        {Knob(57), "OutputInt", filter, "Distortion", kAll}, // "FilterCtl WarmDrive"
    });

    MakeContainer("AddMixA", kVoices, &m_pAddMixA);
    MakeContainer("AddMixB", kVoices, &m_pAddMixB);
    Connect({
        {Knob(69), "Output", m_pAddMixA, kNew, kAll}, // "Mix A"
        {m_pAddMixA, "Output", filter, "Vol1", kVoice},
        {Knob(70), "Output", m_pAddMixB, kNew, kAll}, // "Mix B"
        {m_pAddMixB, "Output", filter, "Vol2", kVoice},
    });

    // Key tracking: the voice's pitch times "FilterCtl KeyTrk", into both cutoff sums.
    MakeContainer("KeyTrackHandler", kVoices, &m_pKeyTrackHandler);
    Connect({
        {Knob(55), "Output", m_pKeyTrackHandler, "Input1", kAll},
        {m_pPitch, "Output", m_pKeyTrackHandler, "Input2", kVoice},
    });
    ScheduleOnEveryModule(m_pKeyTrackHandler, "OnOff", 1);

    MakeContainer("AddFilterACutoff", kVoices, &m_pAddFilterACutoff);
    Connect({
        {Knob(42), "Output", m_pAddFilterACutoff, kNew, kAll}, // "Filter A Cutoff"
        {Knob(54), "Output", m_pAddFilterACutoff, kNew, kAll}, // "FilterCtl Cutoff"
        {m_pKeyTrackHandler, "Output", m_pAddFilterACutoff, kNew, kVoice},
        {m_pAddFilterACutoff, "Output", filter, "Cutoff1", kVoice},
    });
    MakeContainer("AddFilterBCutoff", kVoices, &m_pAddFilterBCutoff);
    Connect({
        {Knob(48), "Output", m_pAddFilterBCutoff, kNew, kAll}, // "Filter B Cutoff"
        {Knob(54), "Output", m_pAddFilterBCutoff, kNew, kAll}, // "FilterCtl Cutoff"
        {m_pKeyTrackHandler, "Output", m_pAddFilterBCutoff, kNew, kVoice},
        {m_pAddFilterBCutoff, "Output", filter, "Cutoff2", kVoice},
    });
    // The resonances are fed twice: by their knobs above and by these sums, connected last,
    // so the filter reads the sums while the knobs' values keep arriving too.
    MakeContainer("AddFilterAReso", kVoices, &m_pAddFilterAReso);
    Connect({
        {Knob(45), "Output", m_pAddFilterAReso, kNew, kAll}, // "Filter A Reso"
        {Knob(56), "Output", m_pAddFilterAReso, kNew, kAll}, // "FilterCtl Reso"
        {m_pAddFilterAReso, "Output", filter, "Resonance1", kVoice},
    });
    MakeContainer("AddFilterBReso", kVoices, &m_pAddFilterBReso);
    Connect({
        {Knob(51), "Output", m_pAddFilterBReso, kNew, kAll}, // "Filter B Reso"
        {Knob(56), "Output", m_pAddFilterBReso, kNew, kAll}, // "FilterCtl Reso"
        {m_pAddFilterBReso, "Output", filter, "Resonance2", kVoice},
    });

    // Each part's two oscillators, left and right, into its filter.
    MakeContainer("AddOscAL", kVoices, &m_pAddOscAL);
    Connect({
        {m_pOscA1, "OutputL", m_pAddOscAL, kNew, kVoice},
        {m_pOscA2, "OutputL", m_pAddOscAL, kNew, kVoice},
        {m_pAddOscAL, "Output", filter, "Input1 L", kVoice},
    });
    MakeContainer("AddOscAR", kVoices, &m_pAddOscAR);
    Connect({
        {m_pOscA1, "OutputR", m_pAddOscAR, kNew, kVoice},
        {m_pOscA2, "OutputR", m_pAddOscAR, kNew, kVoice},
        {m_pAddOscAR, "Output", filter, "Input1 R", kVoice},
    });
    MakeContainer("AddOscBL", kVoices, &m_pAddOscBL);
    Connect({
        {m_pOscB1, "OutputL", m_pAddOscBL, kNew, kVoice},
        {m_pOscB2, "OutputL", m_pAddOscBL, kNew, kVoice},
        {m_pAddOscBL, "Output", filter, "Input2 L", kVoice},
    });
    MakeContainer("AddOscBR", kVoices, &m_pAddOscBR);
    Connect({
        {m_pOscB1, "OutputR", m_pAddOscBR, kNew, kVoice},
        {m_pOscB2, "OutputR", m_pAddOscBR, kNew, kVoice},
        {m_pAddOscBR, "Output", filter, "Input2 R", kVoice},
    });
}

void CModEngine::BuildMonoModules()
{
    // The sum of all voices, left and right. Both modules' inputs have the same names; the
    // rows address them by those of module 0.
    MakeContainer("AddPoly2Mono", 2, &m_pAddPoly2Mono);
    CModMultiAdd* left = m_pAddPoly2Mono->GetModule(0);
    CModMultiAdd* right = m_pAddPoly2Mono->GetModule(1);
    for (int32_t i = 0; i < kVoices; ++i)
    {
        const char* input = left->ports[i]->name;
        Connect({
            {m_pFilter->GetModule(i), "Output L", left, input, kSingle},
            {m_pFilter->GetModule(i), "Output R", right, input, kSingle},
        });
    }

    // Notes reach the voice manager through the arpeggiator.
    CModArp* arp = MakeModule("Arp", 17, &m_pArp);
    arp->voiceManager = m_pVoiceMan;
    Connect({
        {m_pSyncArpTime, "Output", arp, "Time", kSingle},
        {Knob(8), "Output", arp, "Length", kSingle},       // "Arp Gate"
        {Knob(9), "OutputInt", arp, "Mode", kSingle},      // "Arp Mode"
        {Knob(10), "OutputInt", arp, "Octave", kSingle},   // "Arp Octave"
        {Knob(12), "OutputInt", arp, "VeloMode", kSingle}, // "Arp Velo"
        {Knob(13), "OutputInt", arp, "Wrap", kSingle},     // "Arp Wrap"
        {Knob(217), "OutputInt", arp, "OnOff", kSingle},   // "xSw ArpOnOff"
    });
    // The step grid, step by step: velocity, transpose, hold.
    for (int32_t n = 1; n <= 16; ++n)
    {
        char velo[16], pitch[16], hold[16];
        std::snprintf(velo, sizeof velo, "Velo%d", n);
        std::snprintf(pitch, sizeof pitch, "Pitch%d", n);
        std::snprintf(hold, sizeof hold, "Hold%d", n);
        Connect({
            {Knob(180 + n), "OutputInt", arp, velo, kSingle},  // "xArpVelo.."
            {Knob(164 + n), "OutputInt", arp, pitch, kSingle}, // "xArpTransp.."
            {Knob(148 + n), "OutputInt", arp, hold, kSingle},  // "xArpHold.."
        });
    }

    // LFO 1 and 2 restart with the first note of a phrase or the arpeggiator's gate.
    CModAddInt* sync = MakeModule("LFOSync", 30, &m_pLFOSync);
    sync->mode = CModAddInt::kModeOrRetrigger;
    Connect({
        {m_pPorta->GetModule(0), "GateSyncMono", sync, "Input1", kSingle},
        {arp, "GateOut", sync, "Input2", kSingle},
        {sync, "Output", m_pLFO1, "Sync", kSingle},
        {sync, "Output", m_pLFO2, "Sync", kSingle},
    });

    MakeContainer("m_pFdbkDelay", kVoices, &m_pFdbkDelay);

    // The reducers of what exists once; module 0 of each carries the mono result. The LFO
    // rates go on through feedback delay 0, one engine block late.
    struct Reducer
    {
        const char* name;
        CProcessHandler<CModPoly2Mono>** member;
        CModPoly2Mono** mono;
        const char* delayInput; // or null
    };
    const Reducer reducers[] = {
        {"P2MPhaserFreq", &m_pP2MPhaserFreq, &m_pP2MPhaserFreqMono, nullptr},
        {"P2MDistAmount", &m_pP2MDistAmount, &m_pP2MDistAmountMono, nullptr},
        {"P2MLFO1Rate", &m_pP2MLFO1Rate, &m_pP2MLFO1RateMono, "Input1"},
        {"P2MLFO2Rate", &m_pP2MLFO2Rate, &m_pP2MLFO2RateMono, "Input3"},
    };
    for (const Reducer& r : reducers)
    {
        CProcessHandler<CModPoly2Mono>* reducer = MakeContainer(r.name, kVoices, r.member);
        *r.mono = reducer->GetModule(0);
        Connect({
            {m_pActiveVoices, "ActiveOut", *r.mono, "OnOff", kSingle},
            {m_pVoiceOnOff, "Output", reducer, "VoiceOnOff", kVoice},
        });
        if (r.delayInput != nullptr)
            Connect({{*r.mono, "Output", m_pFdbkDelay->GetModule(0), r.delayInput, kSingle}});
    }
}

void CModEngine::BuildModMatrix()
{
    CProcessHandler<CModMatrix>* matrix = MakeContainer("ModMatrix", kVoices, &m_pModMatrix);

    // The slots: ModEnv 1, ModEnv 2, LFO 1 and LFO 2 with two destinations each, then the free
    // slots Misc1A, Misc2A, Misc1B and Misc2B (in that order) with two each.
    const KnobToInput amounts[] = {
        {"Vol1", 197},  {"Vol2", 198},  {"Vol3", 199},  {"Vol4", 200},  // "xModEnv1 Dest1Am" ...
        {"Vol5", 201},  {"Vol6", 202},  {"Vol7", 203},  {"Vol8", 204},  // "xModLFO1 Dest1Am" ...
        {"Vol9", 205},  {"Vol10", 206}, {"Vol11", 211}, {"Vol12", 212}, // "xModMisc1A Dest1Am" ...
        {"Vol13", 208}, {"Vol14", 209}, {"Vol15", 214}, {"Vol16", 215}, // "xModMisc1B Dest1Am" ...
    };
    for (const KnobToInput& amount : amounts)
        Connect({{Knob(amount.knob), "Output", matrix, amount.input, kAll}});

    Connect({
        {m_pPorta, "Velocity", matrix, "In1", kVoice},      // "Velocity"
        {Knob(79), "Output", matrix, "In2", kAll},          // "ModWheel"
        {m_pPitch, "Output", matrix, "In3", kVoice},        // "KeyTrack"
        {m_pADSR1, "Output", matrix, "In4", kVoice},        // "AmpEnv A"
        {m_pADSR2, "Output", matrix, "In5", kVoice},        // "AmpEnv B"
        {m_pADSR3, "Output", matrix, "In6", kVoice},        // "ModEnv 1"
        {m_pADSR4, "Output", matrix, "In7", kVoice},        // "ModEnv 2"
        {m_pMultLFO1Gain, "Output", matrix, "In8", kVoice}, // "LFO 1"
        {m_pMultLFO2Gain, "Output", matrix, "In9", kVoice}, // "LFO 2"
        {Knob(244), "Output", matrix, "In10", kAll},        // "Aftertch"
        {m_pArp, "StepOut", matrix, "In11", kAll},          // "StepVlty"
    });

    // Every destination by voice, into each adder listed (a new input) or into one input.
    struct Destination
    {
        const char* output;
        WireEnd targets[4];
        const char* input;
    };
    const Destination destinations[] = {
        {"Out1", {m_pAddOscA1Volume, m_pAddOscA2Volume}, kNew}, // "Volume A"
        {"Out2", {m_pAddOscB1Volume, m_pAddOscB2Volume}, kNew}, // "Volume B"
        {"Out3",
         {m_pAddOscA1Volume, m_pAddOscA2Volume, m_pAddOscB1Volume, m_pAddOscB2Volume},
         kNew},                                               // "VolumeAB"
        {"Out4", {m_pAddOscA1Pitch, m_pAddOscA2Pitch}, kNew}, // "Pitch A"
        {"Out5", {m_pAddOscB1Pitch, m_pAddOscB2Pitch}, kNew}, // "Pitch B"
        {"Out6",
         {m_pAddOscA1Pitch, m_pAddOscA2Pitch, m_pAddOscB1Pitch, m_pAddOscB2Pitch},
         kNew},                                               // "Pitch AB"
        {"Out7", {m_pAddOscA1Phase, m_pAddOscA2Phase}, kNew}, // "Phase A"
        {"Out8", {m_pAddOscB1Phase, m_pAddOscB2Phase}, kNew}, // "Phase B"
        {"Out9",
         {m_pAddOscA1Phase, m_pAddOscA2Phase, m_pAddOscB1Phase, m_pAddOscB2Phase},
         kNew},                                                                            // "Phase AB"
        {"Out10", {m_pAddOscA1Pan, m_pAddOscA2Pan}, kNew},                                 // "Pan A"
        {"Out11", {m_pAddOscB1Pan, m_pAddOscB2Pan}, kNew},                                 // "Pan B"
        {"Out12", {m_pAddOscA1Pan, m_pAddOscA2Pan, m_pAddOscB1Pan, m_pAddOscB2Pan}, kNew}, // "Pan AB"
        {"Out13", {m_pAddFilterACutoff}, kNew},                                            // "Cutoff A"
        {"Out14", {m_pAddFilterBCutoff}, kNew},                                            // "Cutoff B"
        {"Out15", {m_pAddFilterACutoff, m_pAddFilterBCutoff}, kNew},                       // "CutoffAB"
        {"Out16", {m_pAddFilterAReso}, kNew},                                              // "Reso A"
        {"Out17", {m_pAddFilterBReso}, kNew},                                              // "Reso B"
        {"Out18", {m_pAddFilterAReso, m_pAddFilterBReso}, kNew},                           // "Reso AB"
        {"Out19", {m_pP2MPhaserFreq}, "Input"},                                            // "PhsrFreq"
        {"Out20", {m_pAddMixA}, kNew},                                                     // "Mix A"
        {"Out21", {m_pAddMixB}, kNew},                                                     // "Mix B"
        {"Out22", {m_pAddMixA, m_pAddMixB}, kNew},                                         // "Mix AB"
        {"Out23", {m_pP2MLFO1Rate}, "Input"},                                              // "LFO1Rate"
        {"Out24", {m_pFdbkDelay}, "Input2"},                                               // "LFO1Gain"
        {"Out25", {m_pP2MLFO2Rate}, "Input"},                                              // "LFO2Rate"
        {"Out26", {m_pFdbkDelay}, "Input4"},                                               // "LFO2Gain"
        {"Out27", {m_pP2MDistAmount}, "Input"},                                            // "DistAmnt"
    };
    for (const Destination& d : destinations)
        for (const WireEnd& target : d.targets)
            if (!target.Empty())
                Connect({matrix, d.output, target, d.input, kVoice});

    // Slots 1 ... 8 take fixed sources, module by module.
    const InputValue fixedSources[] = {
        {"InSel1", 6}, {"InSel2", 6}, {"InSel3", 7}, {"InSel4", 7}, // "ModEnv 1", "ModEnv 2"
        {"InSel5", 8}, {"InSel6", 8}, {"InSel7", 9}, {"InSel8", 9}, // "LFO 1", "LFO 2"
    };
    for (int32_t i = 0; i < matrix->count; ++i)
    {
        CModMatrix* voice = matrix->GetModule(i);
        for (const InputValue& fixed : fixedSources)
            voice->ScheduleEvent(0, kActivityIdle, fixed.value, 0.0f,
                                 PortByName(voice, fixed.input, kPortInput)->index);
    }

    const KnobToInput selections[] = {
        {"InSel9", 207},   {"InSel10", 207},  {"InSel11", 213},  {"InSel12", 213}, // "xModMisc.. Source"
        {"InSel13", 210},  {"InSel14", 210},  {"InSel15", 216},  {"InSel16", 216},
        {"OutSel1", 225},  {"OutSel2", 226},  {"OutSel3", 227},  {"OutSel4", 228}, // "yModEnv1 Dest1" ...
        {"OutSel5", 229},  {"OutSel6", 230},  {"OutSel7", 231},  {"OutSel8", 232},
        {"OutSel9", 233},  {"OutSel10", 234}, {"OutSel11", 237}, {"OutSel12", 238}, // "yModMisc1A Dest1" ...
        {"OutSel13", 235}, {"OutSel14", 236}, {"OutSel15", 239}, {"OutSel16", 240},
    };
    for (const KnobToInput& selection : selections)
        Connect({{Knob(selection.knob), "OutputInt", matrix, selection.input, kAll}});
}

void CModEngine::BuildFeedbackDelays()
{
    // Their inputs are connected by now: from here on each output passes on the very buffer of
    // its input, and only then are the outputs wired. The LFO rates reach the global LFOs
    // through delay 0, the LFO gains each voice's gain sums through that voice's delay.
    for (int32_t i = 0; i < m_pFdbkDelay->count; ++i)
        m_pFdbkDelay->GetModule(i)->PassInputBuffers();
    CModFdbkDelay* first = m_pFdbkDelay->GetModule(0);
    Connect({
        {first, "Output1", m_pAddLFO1Pitch, kNew, kSingle},
        {m_pFdbkDelay, "Output2", m_pAddLFO1Volume, kNew, kVoice},
        {first, "Output3", m_pAddLFO2Pitch, kNew, kSingle},
        {m_pFdbkDelay, "Output4", m_pAddLFO2Volume, kNew, kVoice},
    });
}

void CModEngine::BuildEffects()
{
    CModDist* distortion = MakeModule("Distortion", 16, &m_pDistortion);
    Connect({
        {Knob(35), "Output", m_pAddDistAmount, kNew, kSingle}, // "Distort Amount"
        {m_pP2MDistAmountMono, "Output", m_pAddDistAmount, kNew, kSingle},
        {m_pAddDistAmount, "Output", distortion, "Amount", kSingle},
        {Knob(36), "Output", distortion, "DryWet", kSingle},  // "Distort DryWet"
        {Knob(37), "OutputInt", distortion, "Mode", kSingle}, // "Distort Type"
        {Knob(221), "OutputInt", distortion, "OnOff", kSingle},
        {m_pAddPoly2Mono->GetModule(0), "Output", distortion, "InputL", kSingle},
        {m_pAddPoly2Mono->GetModule(1), "Output", distortion, "InputR", kSingle},
    });

    // The phaser's centre is its knob, the matrix's phaser destination and its own LFO; its
    // switch switches the LFO too.
    CModPhaser* phaser = MakeModule("Phaser", 18, &m_pPhaser);
    Connect({
        {distortion, "OutputL", phaser, "InputL", kSingle},
        {distortion, "OutputR", phaser, "InputR", kSingle},
        {Knob(129), "Output", m_pAddPhaserFreq, kNew, kSingle}, // "Phaser CenterFreq"
        {m_pP2MPhaserFreqMono, "Output", m_pAddPhaserFreq, kNew, kSingle},
        {m_pAddPhaserFreq, "Output", phaser, "CenterFreq", kSingle},
        {Knob(134), "Output", phaser, "LROffset", kSingle},     // "Phaser LR-Offset"
        {Knob(135), "Output", phaser, "Spread", kSingle},       // "Phaser Spread"
        {Knob(131), "Output", phaser, "Feedback", kSingle},     // "Phaser Feedback"
        {Knob(130), "Output", phaser, "Depth", kSingle},        // "Phaser Dry/Wet"
        {Knob(136), "Output", phaser, "StereoWidth", kSingle},  // "Phaser Width"
        {Knob(223), "OutputInt", phaser, "OnOff", kSingle},     // "xSw PhaserOnOff"
        {Knob(132), "Output", m_pPhaserLFO, "Volume", kSingle}, // "Phaser LFO Gain"
        {m_pConst0, "Output", m_pPhaserLFO, "Offset", kSingle},
        {m_pSyncPhaserRate, "Output", m_pPhaserLFO, "Pitch", kSingle},
        {Knob(223), "OutputInt", m_pPhaserLFO, "OnOff", kSingle},
        {m_pPhaserLFO, "Output", m_pAddPhaserFreq, kNew, kSingle},
    });

    // Built after every other module that seeds the shared noise, the chorus seeds it last.
    CModChorus* chorus = MakeModule("Chorus", 19, &m_pChorus);
    Connect({
        {phaser, "OutputL", chorus, "InputL", kSingle},
        {phaser, "OutputR", chorus, "InputR", kSingle},
        {Knob(16), "Output", chorus, "DryWet", kSingle},   // "Chorus Dry/Wet"
        {Knob(14), "Output", chorus, "Delay", kSingle},    // "Chorus Delay"
        {Knob(15), "Output", chorus, "Amp", kSingle},      // "Chorus Depth"
        {Knob(19), "Output", chorus, "Freq", kSingle},     // "Chorus Rate"
        {Knob(17), "Output", chorus, "Feedback", kSingle}, // "Chorus Feedback"
        {Knob(20), "Output", chorus, "Stereo", kSingle},   // "Chorus Width"
        {Knob(18), "OutputInt", chorus, "Mode", kSingle},  // "Chorus Mode"
        {Knob(218), "OutputInt", chorus, "OnOff", kSingle},
    });

    CModEQ* eq = MakeModule("EQ", 20, &m_pEQ);
    Connect({
        {chorus, "OutputL", eq, "InputL", kSingle},
        {chorus, "OutputR", eq, "InputR", kSingle},
        {Knob(38), "Output", eq, "Bass", kSingle},       // "EQ Bass"
        {Knob(39), "Output", eq, "BassFreq", kSingle},   // "EQ Bass Freq"
        {Knob(40), "Output", eq, "Treble", kSingle},     // "EQ Treble"
        {Knob(41), "Output", eq, "TrebleFreq", kSingle}, // "EQ Treble Freq"
        {Knob(242), "OutputInt", eq, "Mode", kSingle},   // "zEQ Mode"
        {Knob(222), "OutputInt", eq, "OnOff", kSingle},
    });

    CModReverb* reverb = MakeModule("Reverb", 21, &m_pReverb);
    Connect({
        {eq, "OutputL", reverb, "InputL", kSingle},
        {eq, "OutputR", reverb, "InputR", kSingle},
        {Knob(145), "Output", reverb, "RoomSize", kSingle}, // "Reverb Size"
        {Knob(142), "Output", reverb, "Damp", kSingle},     // "Reverb Damp"
        {Knob(146), "Output", reverb, "Width", kSingle},    // "Reverb Width"
        {Knob(144), "Output", reverb, "PreDelay", kSingle}, // "Reverb Predelay"
        {Knob(143), "Output", reverb, "DryWet", kSingle},   // "Reverb Dry/Wet"
        {Knob(224), "OutputInt", reverb, "OnOff", kSingle},
    });

    CModEcho* echo = MakeModule("Echo", 22, &m_pEcho);
    Connect({
        {reverb, "OutputL", echo, "InputL", kSingle},
        {reverb, "OutputR", echo, "InputR", kSingle},
        {m_pSyncDelayLeft, "Output", echo, "DelayL", kSingle},
        {m_pSyncDelayRight, "Output", echo, "DelayR", kSingle},
        {Knob(30), "Output", echo, "Smearing", kSingle}, // "Delay Smear"
        {Knob(28), "Output", echo, "HPFreq", kSingle},   // "Delay LowCut"
        {Knob(27), "Output", echo, "LPFreq", kSingle},   // "Delay HighCut"
        {Knob(31), "Output", echo, "Spread", kSingle},   // "Delay Spread"
        {Knob(26), "Output", echo, "Feedback", kSingle}, // "Delay Feedback"
        {Knob(34), "Output", echo, "Width", kSingle},    // "Delay Width"
        {Knob(25), "Output", echo, "DryWet", kSingle},   // "Delay Dry/Wet"
        {Knob(29), "OutputInt", echo, "Mode", kSingle},  // "Delay PingPong"
        {Knob(220), "OutputInt", echo, "OnOff", kSingle},
    });

    // The compressor applies the main volume, compressing or not.
    CModCompr* compressor = MakeModule("Compressor", 23, &m_pCompressor);
    Connect({
        {echo, "OutputL", compressor, "InputL", kSingle},
        {echo, "OutputR", compressor, "InputR", kSingle},
        {Knob(22), "Output", compressor, "Ratio", kSingle},     // "Comp Ratio"
        {Knob(24), "Output", compressor, "Threshold", kSingle}, // "Comp Threshold"
        {Knob(21), "Output", compressor, "Attack", kSingle},    // "Comp Attack"
        {Knob(23), "Output", compressor, "Release", kSingle},   // "Comp Release"
        {Knob(68), "Output", compressor, "Gain", kSingle},      // "Main Volume"
        {Knob(219), "OutputInt", compressor, "OnOff", kSingle},
    });
}

} // namespace OSVEL
