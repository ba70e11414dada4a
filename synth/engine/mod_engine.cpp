#include "synth/engine/mod_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>

namespace OSVEL
{

namespace
{

// What the host gets while no graph exists.
const float kNoGraphSilence[CModEngine::kMaxBlockLength] = {};

// One row of the sub-block order. Rows whose member is not built are skipped.
using StepRun = void (*)(CModEngine&, int32_t start, int32_t count);

template <auto Member> void ContainerStep(CModEngine& engine, int32_t start, int32_t count)
{
    if (auto* container = engine.*Member)
        container->ProcessActive(start, count);
}

template <auto Member> void ModuleStep(CModEngine& engine, int32_t start, int32_t count)
{
    if (auto* module = engine.*Member)
        module->RunStep(start, count);
}

void FeedbackOpening(CModEngine& engine, int32_t start, int32_t count)
{
    if (engine.m_pFdbkDelay != nullptr)
        FeedbackDelayOpening(engine.m_pFdbkDelay, start, count);
}

void FeedbackClosing(CModEngine& engine, int32_t start, int32_t count)
{
    if (engine.m_pFdbkDelay != nullptr)
        FeedbackDelayClosing(engine.m_pFdbkDelay, start, count);
}

// The fixed order of a sub-block: every module runs after the modules whose signals and
// values it reads in the same sub-block (knobs first, then pitch and envelopes, modulation,
// the per-voice sums, oscillators, mixers, filters, the voice sum, the effects, the meter).
// Values that travel against it go through the feedback delays, whose two passes open and
// close the sub-block. Each row runs completely before the next. The families that are not
// built yet take their places between these rows: tempo-sync times (3) and arpeggiator (4)
// before "Porta"; the LFOs (11) after "AddLFOPitch"; the matrix (14) before the oscillator
// sums; the mono reducers (25) before "AddMulti"; the effects (27) before the meter.
const StepRun kSubBlockOrder[] = {
    FeedbackOpening,                                // 1
    ContainerStep<&CModEngine::m_pKnob>,            // 2
    ContainerStep<&CModEngine::m_pPorta>,           // 5
    ContainerStep<&CModEngine::m_pPitch>,           // 6
    ContainerStep<&CModEngine::m_pKeyTrackHandler>, // 7
    ContainerStep<&CModEngine::m_pADSR1>,           // 8
    ContainerStep<&CModEngine::m_pADSR2>,
    ContainerStep<&CModEngine::m_pADSR3>,
    ContainerStep<&CModEngine::m_pADSR4>,
    ModuleStep<&CModEngine::m_pLFOSync>,          // 9, the integer-adder step
    ContainerStep<&CModEngine::m_pAddLFOPitch>,   // 10
    ContainerStep<&CModEngine::m_pAddLFO1Volume>, // 12
    ContainerStep<&CModEngine::m_pAddLFO2Volume>,
    ContainerStep<&CModEngine::m_pMultLFO1Gain>, // 13
    ContainerStep<&CModEngine::m_pMultLFO2Gain>,
    ContainerStep<&CModEngine::m_pAddOscA1Pitch>, // 15
    ContainerStep<&CModEngine::m_pAddOscA2Pitch>,
    ContainerStep<&CModEngine::m_pAddOscB1Pitch>,
    ContainerStep<&CModEngine::m_pAddOscB2Pitch>,
    ContainerStep<&CModEngine::m_pAddOscA1Phase>, // 16
    ContainerStep<&CModEngine::m_pAddOscA2Phase>,
    ContainerStep<&CModEngine::m_pAddOscB1Phase>,
    ContainerStep<&CModEngine::m_pAddOscB2Phase>,
    ContainerStep<&CModEngine::m_pAddOscA1Pan>, // 17
    ContainerStep<&CModEngine::m_pAddOscA2Pan>,
    ContainerStep<&CModEngine::m_pAddOscB1Pan>,
    ContainerStep<&CModEngine::m_pAddOscB2Pan>,
    ContainerStep<&CModEngine::m_pAddOscA1Volume>, // 18
    ContainerStep<&CModEngine::m_pAddOscA2Volume>,
    ContainerStep<&CModEngine::m_pAddOscB1Volume>,
    ContainerStep<&CModEngine::m_pAddOscB2Volume>,
    ContainerStep<&CModEngine::m_pOscA1>, // 19
    ContainerStep<&CModEngine::m_pOscA2>,
    ContainerStep<&CModEngine::m_pOscB1>,
    ContainerStep<&CModEngine::m_pOscB2>,
    ContainerStep<&CModEngine::m_pAddOscAL>, // 20
    ContainerStep<&CModEngine::m_pAddOscAR>,
    ContainerStep<&CModEngine::m_pAddOscBL>,
    ContainerStep<&CModEngine::m_pAddOscBR>,
    ContainerStep<&CModEngine::m_pAddMixA>, // 21
    ContainerStep<&CModEngine::m_pAddMixB>,
    ContainerStep<&CModEngine::m_pAddFilterACutoff>, // 22
    ContainerStep<&CModEngine::m_pAddFilterBCutoff>,
    ContainerStep<&CModEngine::m_pAddFilterAReso>,
    ContainerStep<&CModEngine::m_pAddFilterBReso>,
    ContainerStep<&CModEngine::m_pFilter>,       // 23
    ContainerStep<&CModEngine::m_pAddPoly2Mono>, // 24
    ContainerStep<&CModEngine::m_pAddMulti>,     // 26
    ModuleStep<&CModEngine::m_pVUMeter>,         // 28
    FeedbackClosing,                             // 29
};

} // namespace

CModEngine::CModEngine(CVSTEffect* effect) : m_pEffect(effect) {}

CModEngine::~CModEngine()
{
    DestroyGraph();
}

bool CModEngine::Resume(float sampleRate, int32_t blockSize)
{
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate) || blockSize < 1)
        return m_bBuilt;
    const int32_t blockLength = std::min(blockSize, kMaxBlockLength);
    if (!m_bBuilt || sampleRate != m_SampleRate || blockLength != m_BlockLength)
    {
        m_SampleRate = sampleRate;
        m_BlockLength = blockLength;
        DestroyGraph();
        BuildGraph();
    }
    if (!m_bBuilt)
        return false;
    ResetVoicesAndKnobs();
    return true;
}

void CModEngine::ResetVoicesAndKnobs()
{
    if (!m_bBuilt)
        return;
    m_pKnob->ResetAll();
    m_pVoiceMan->Reset();
    m_pPorta->ResetAll();
    m_pFdbkDelay->ResetAll();
}

bool CModEngine::BuildGraph()
{
    if (m_bBuilt)
        return true;
    m_BuildFailure[0] = '\0';
    try
    {
        BuildSteps();
        m_bBuilt = true;
        return true;
    }
    catch (const std::exception& failure)
    {
        std::snprintf(m_BuildFailure, sizeof m_BuildFailure, "%s", failure.what());
    }
    ReleaseGraph();
    // Forgetting the rate and length makes the next resume build again.
    m_SampleRate = 0.0f;
    m_BlockLength = 0;
    return false;
}

void CModEngine::DestroyGraph()
{
    if (!m_bBuilt)
        return;
    m_bBuilt = false;
    ReleaseGraph();
}

void CModEngine::ReleaseGraph()
{
    VisitOwners(
        [](auto*& owner)
        {
            delete owner;
            owner = nullptr;
        });
    m_pAddLFO1Pitch = m_pAddLFO2Pitch = nullptr;
    m_pAddDistAmount = m_pAddPhaserFreq = nullptr;
    delete[] m_pSilentBuffer;
    m_pSilentBuffer = nullptr;
}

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

    MakeModule("Output", 10, &m_pOutput);
    MakeModule("VoiceMan", 12, &m_pVoiceMan);
    MakeModule("Const0", 31, &m_pConst0)->Fill(0.0f);
    MakeModule("Const1", 11, &m_pConst1)->Fill(1.0f);

    MakeContainer("Knob", kKnobCount, &m_pKnob);

    // The voice manager schedules each note on its slot's portamento module directly.
    m_pVoiceMan->BindVoiceModules(MakeContainer("Porta", kVoices, &m_pPorta));

    MakeContainer("Pitch", kVoices, &m_pPitch);

    // The amplitude envelopes are on for good; the modulation envelopes follow their switches.
    CProcessHandler<CModADSR>** const envelopes[] = {&m_pADSR1, &m_pADSR2, &m_pADSR3, &m_pADSR4};
    const char* const envelopeNames[] = {"ADSR1", "ADSR2", "ADSR3", "ADSR4"};
    for (int32_t e = 0; e < 4; ++e)
    {
        CProcessHandler<CModADSR>* adsr = MakeContainer(envelopeNames[e], kVoices, envelopes[e]);
        if (e < 2)
            for (int32_t i = 0; i < adsr->count; ++i)
                adsr->GetModule(i)->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModADSR::kOnOff);
    }

    MakeContainer("AddLFOPitch", 2, &m_pAddLFOPitch);
    m_pAddLFO1Pitch = m_pAddLFOPitch->GetModule(0);
    m_pAddLFO2Pitch = m_pAddLFOPitch->GetModule(1);
    MakeContainer("AddLFO1Volume", kVoices, &m_pAddLFO1Volume);
    MakeContainer("MultLFO1Gain", kVoices, &m_pMultLFO1Gain);
    MakeContainer("AddLFO2Volume", kVoices, &m_pAddLFO2Volume);
    MakeContainer("MultLFO2Gain", kVoices, &m_pMultLFO2Gain);

    // Per oscillator: the oscillators, then their pitch, volume, phase and pan sums.
    struct OscillatorSums
    {
        const char* oscillator;
        CProcessHandler<CModOsc>** oscillators;
        const char* names[4];
        CProcessHandler<CModMultiAddDyn>** members[4];
    };
    const OscillatorSums oscillators[] = {
        {"OscA1",
         &m_pOscA1,
         {"AddOscA1Pitch", "AddOscA1Volume", "AddOscA1Phase", "AddOscA1Pan"},
         {&m_pAddOscA1Pitch, &m_pAddOscA1Volume, &m_pAddOscA1Phase, &m_pAddOscA1Pan}},
        {"OscA2",
         &m_pOscA2,
         {"AddOscA2Pitch", "AddOscA2Volume", "AddOscA2Phase", "AddOscA2Pan"},
         {&m_pAddOscA2Pitch, &m_pAddOscA2Volume, &m_pAddOscA2Phase, &m_pAddOscA2Pan}},
        {"OscB1",
         &m_pOscB1,
         {"AddOscB1Pitch", "AddOscB1Volume", "AddOscB1Phase", "AddOscB1Pan"},
         {&m_pAddOscB1Pitch, &m_pAddOscB1Volume, &m_pAddOscB1Phase, &m_pAddOscB1Pan}},
        {"OscB2",
         &m_pOscB2,
         {"AddOscB2Pitch", "AddOscB2Volume", "AddOscB2Phase", "AddOscB2Pan"},
         {&m_pAddOscB2Pitch, &m_pAddOscB2Volume, &m_pAddOscB2Phase, &m_pAddOscB2Pan}},
    };
    for (const OscillatorSums& sums : oscillators)
    {
        MakeContainer(sums.oscillator, kVoices, sums.oscillators);
        for (int32_t i = 0; i < 4; ++i)
            MakeContainer(sums.names[i], kVoices, sums.members[i]);
    }

    MakeContainer("AddMixA", kVoices, &m_pAddMixA);
    MakeContainer("AddMixB", kVoices, &m_pAddMixB);
    MakeContainer("KeyTrackHandler", kVoices, &m_pKeyTrackHandler);
    const int32_t onOff = FindPort(m_pKeyTrackHandler->GetModule(0), "OnOff");
    for (int32_t i = 0; i < m_pKeyTrackHandler->count; ++i)
        m_pKeyTrackHandler->GetModule(i)->ScheduleEvent(0, kActivityIdle, 1, 0.0f, onOff);
    MakeContainer("AddFilterACutoff", kVoices, &m_pAddFilterACutoff);
    MakeContainer("AddFilterBCutoff", kVoices, &m_pAddFilterBCutoff);
    MakeContainer("AddFilterAReso", kVoices, &m_pAddFilterAReso);
    MakeContainer("AddFilterBReso", kVoices, &m_pAddFilterBReso);
    MakeContainer("AddOscAL", kVoices, &m_pAddOscAL);
    MakeContainer("AddOscAR", kVoices, &m_pAddOscAR);
    MakeContainer("AddOscBL", kVoices, &m_pAddOscBL);
    MakeContainer("AddOscBR", kVoices, &m_pAddOscBR);
    MakeContainer("Filter", kVoices, &m_pFilter);

    MakeContainer("AddPoly2Mono", 2, &m_pAddPoly2Mono);

    MakeModule("LFOSync", 30, &m_pLFOSync)->mode = CModAddInt::kModeOrRetrigger;

    MakeContainer("m_pFdbkDelay", kVoices, &m_pFdbkDelay);
    // Once their inputs are connected, each output passes on its input's buffer.
    for (int32_t i = 0; i < m_pFdbkDelay->count; ++i)
        m_pFdbkDelay->GetModule(i)->PassInputBuffers();

    MakeContainer("AddMulti", 4, &m_pAddMulti);
    m_pAddDistAmount = m_pAddMulti->GetModule(0);
    m_pAddPhaserFreq = m_pAddMulti->GetModule(1);

    for (int32_t& state : m_ModSlotState)
        state = 0;

    MakeModule("VUMeter", 15, &m_pVUMeter);
}

void CModEngine::ProcessSubBlock(int32_t start, int32_t count)
{
    if (!m_bBuilt || count < 1 || start < 0 || start + count > m_BlockLength)
        return;
    for (StepRun step : kSubBlockOrder)
        step(*this, start, count);
}

void CModEngine::DispatchEvent(int32_t type, int32_t data, float value, int32_t time)
{
    if (!m_bBuilt)
        return;
    if (type == kEventParameter)
        ApplyParameter(time, data, value);
}

void CModEngine::ApplyParameter(int32_t time, int32_t index, float value)
{
    if (!m_bBuilt || index < 0 || index >= kParameterCount)
        return;
    m_pKnob->GetModule(index)->ScheduleEvent(InBlock(time), kActivityIdle, 0, value, CModKnob::kInput1);
}

void CModEngine::SetTempo(int32_t time, float tempo)
{
    m_Tempo = tempo;
    if (m_bBuilt)
        m_pKnob->GetModule(kTempoKnob)
            ->ScheduleEvent(InBlock(time), kActivityIdle, 0, tempo, CModKnob::kInput1);
}

int32_t CModEngine::InBlock(int32_t time) const
{
    return std::min(std::max(time, 0), m_BlockLength - 1);
}

const float* CModEngine::OutputLeft() const
{
    return m_bBuilt ? m_pOutput->Left() : kNoGraphSilence;
}

const float* CModEngine::OutputRight() const
{
    return m_bBuilt ? m_pOutput->Right() : kNoGraphSilence;
}

} // namespace OSVEL
