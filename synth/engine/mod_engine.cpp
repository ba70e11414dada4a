/*
 * Owns the life of the module graph and runs it. Resume decides whether the graph must be built
 * again, BuildGraph and ReleaseGraph make and remove it, and ProcessSubBlock walks a fixed table
 * of steps over it. m_bBuilt is the flag they share: it is set only after every build step has
 * succeeded, and the methods that use the graph test it before touching a module. A failed build
 * therefore behaves like an engine that has no graph, with silent output.
 */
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

// The member to run is a template argument, so each instantiation is a plain function that fits
// the StepRun table and reads the pointer afresh on every call. A rebuilt graph needs no change to
// the table.
template <auto Member> void ContainerStep(CModEngine& engine, int32_t start, int32_t count)
{
    if (auto* container = engine.*Member)
        container->ProcessActive(start, count);
}

// For a single module, including one that lives inside a container: the mono reducers' rows run
// just that module and leave the rest of its container alone.
template <auto Member> void ModuleStep(CModEngine& engine, int32_t start, int32_t count)
{
    if (auto* module = engine.*Member)
        module->RunStep(start, count);
}

// The filters pair the voices whose ladders run steadily.
void FilterStep(CModEngine& engine, int32_t start, int32_t count)
{
    if (engine.m_pFilter != nullptr)
        CModFilter::ProcessActiveFilters(*engine.m_pFilter, start, count);
}

// This pass and FeedbackClosing work on the same container, as first and last row of the table; a
// row placed outside them would fall outside the delay's bracket.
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
// close the sub-block. Each row runs completely before the next.
const StepRun kSubBlockOrder[] = {
    FeedbackOpening,                                // 1
    ContainerStep<&CModEngine::m_pKnob>,            // 2
    ContainerStep<&CModEngine::m_pSyncTime>,        // 3
    ModuleStep<&CModEngine::m_pArp>,                // 4
    ContainerStep<&CModEngine::m_pPorta>,           // 5
    ContainerStep<&CModEngine::m_pPitch>,           // 6
    ContainerStep<&CModEngine::m_pKeyTrackHandler>, // 7
    ContainerStep<&CModEngine::m_pADSR1>,           // 8
    ContainerStep<&CModEngine::m_pADSR2>,
    ContainerStep<&CModEngine::m_pADSR3>,
    ContainerStep<&CModEngine::m_pADSR4>,
    ModuleStep<&CModEngine::m_pLFOSync>,          // 9, the integer-adder step
    ContainerStep<&CModEngine::m_pAddLFOPitch>,   // 10
    ContainerStep<&CModEngine::m_pLFO>,           // 11
    ContainerStep<&CModEngine::m_pAddLFO1Volume>, // 12
    ContainerStep<&CModEngine::m_pAddLFO2Volume>,
    ContainerStep<&CModEngine::m_pMultLFO1Gain>, // 13
    ContainerStep<&CModEngine::m_pMultLFO2Gain>,
    ContainerStep<&CModEngine::m_pModMatrix>,     // 14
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
    FilterStep,                                  // 23
    ContainerStep<&CModEngine::m_pAddPoly2Mono>, // 24
    ModuleStep<&CModEngine::m_pP2MLFO1RateMono>, // 25, the first module of each reducer
    ModuleStep<&CModEngine::m_pP2MLFO2RateMono>,
    ModuleStep<&CModEngine::m_pP2MPhaserFreqMono>,
    ModuleStep<&CModEngine::m_pP2MDistAmountMono>,
    ContainerStep<&CModEngine::m_pAddMulti>, // 26
    ModuleStep<&CModEngine::m_pDistortion>,  // 27, the effect chain in its order
    ModuleStep<&CModEngine::m_pPhaser>,
    ModuleStep<&CModEngine::m_pChorus>,
    ModuleStep<&CModEngine::m_pEQ>,
    ModuleStep<&CModEngine::m_pReverb>,
    ModuleStep<&CModEngine::m_pEcho>,
    ModuleStep<&CModEngine::m_pCompressor>,
    ModuleStep<&CModEngine::m_pVUMeter>, // 28
    FeedbackClosing,                     // 29
};

} // namespace

CModEngine::CModEngine(CEngineHost* effect) : m_pEffect(effect) {}

CModEngine::~CModEngine()
{
    // Enough after a failed build as well, because BuildGraph has by then released whatever was
    // made.
    DestroyGraph();
}

bool CModEngine::Resume(float sampleRate, int32_t blockSize)
{
    // The negated comparison also catches NaN, which compares false with everything; isfinite
    // rejects infinity. An existing graph stays in use with its old settings, hence the return of
    // m_bBuilt.
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate) || blockSize < 1)
        return m_bBuilt;
    // The limited length is what gets compared and stored, so a host going from 512 to 1024
    // samples stays at 128 and causes no rebuild.
    const int32_t blockLength = std::min(blockSize, kMaxBlockLength);
    if (!m_bBuilt || sampleRate != m_SampleRate || blockLength != m_BlockLength)
    {
        m_SampleRate = sampleRate;
        m_BlockLength = blockLength;
        // Needed before the build: BuildGraph returns at once while a graph exists and would keep
        // the one made for the old rate.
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
    // The resets below use the members without null tests, which only a complete graph allows.
    if (!m_bBuilt)
        return;
    m_pKnob->ResetAll();
    m_pVoiceMan->Reset();
    m_pPorta->ResetAll();
    m_pActiveVoices->Reset();
    m_pFdbkDelay->ResetAll();
}

bool CModEngine::BuildGraph()
{
    if (m_bBuilt)
        return true;
    // Clears the message of an earlier failure, so text here always belongs to the latest attempt.
    m_BuildFailure[0] = '\0';
    try
    {
        BuildSteps();
        // Set last, so that an exception from any step leaves the flag false.
        m_bBuilt = true;
        return true;
    }
    catch (const std::exception& failure)
    {
        // Formatting into the fixed member needs no allocation, which matters when the failure was
        // a lack of memory. Longer messages are cut to 159 characters and the terminator.
        std::snprintf(m_BuildFailure, sizeof m_BuildFailure, "%s", failure.what());
    }
    // DestroyGraph would do nothing here, since m_bBuilt is still false; the partly made graph has
    // to be released directly.
    ReleaseGraph();
    // Forgetting the rate and length makes the next resume build again.
    m_SampleRate = 0.0f;
    // Resume accepts no length below 1, so a stored 0 can never match.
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
    // The visitor takes each pointer by reference, so the member itself is cleared and not a copy.
    // Members a failed build never reached are null, and deleting null does nothing.
    VisitOwners(
        [](auto*& owner)
        {
            delete owner;
            owner = nullptr;
        });
    // These point into containers deleted above, so they are cleared but not deleted. Left as they
    // were, they would pass the null test in ModuleStep and run freed modules. A new member of
    // this kind must be added here.
    m_pLFO1 = m_pLFO2 = m_pPhaserLFO = nullptr;
    m_pAddLFO1Pitch = m_pAddLFO2Pitch = nullptr;
    m_pSyncLFO1Rate = m_pSyncLFO2Rate = m_pSyncArpTime = nullptr;
    m_pSyncDelayLeft = m_pSyncDelayRight = m_pSyncPhaserRate = nullptr;
    m_pP2MPhaserFreqMono = m_pP2MDistAmountMono = m_pP2MLFO1RateMono = m_pP2MLFO2RateMono = nullptr;
    m_pAddDistAmount = m_pAddPhaserFreq = nullptr;
    delete[] m_pSilentBuffer;
    m_pSilentBuffer = nullptr;
}

void CModEngine::ProcessSubBlock(int32_t start, int32_t count)
{
    // The end may equal the block length: with 128 samples, start 96 and count 32 run, while count
    // 33 is refused whole and not shortened.
    if (!m_bBuilt || count < 1 || start < 0 || start + count > m_BlockLength)
        return;
    for (StepRun step : kSubBlockOrder)
        step(*this, start, count);
}

void CModEngine::SetTempo(int32_t time, float tempo)
{
    // Kept even without a graph; only the event to the knob depends on one.
    m_Tempo = tempo;
    if (m_bBuilt)
        m_pKnob->GetModule(kTempoKnob)
            ->ScheduleEvent(InBlock(time), kActivityIdle, 0, tempo, CModKnob::kInput1);
}

int32_t CModEngine::InBlock(int32_t time) const
{
    // With a length of 128, a time of 200 becomes 127 and -5 becomes 0. After a failed build the
    // length is 0 and the result would be -1, so callers need a graph first, as SetTempo checks.
    return std::min(std::max(time, 0), m_BlockLength - 1);
}

const float* CModEngine::OutputLeft() const
{
    // The silent buffer has kMaxBlockLength zeros, so a caller may read up to the longest block
    // either way.
    return m_bBuilt ? m_pOutput->Left() : kNoGraphSilence;
}

const float* CModEngine::OutputRight() const
{
    return m_bBuilt ? m_pOutput->Right() : kNoGraphSilence;
}

} // namespace OSVEL
