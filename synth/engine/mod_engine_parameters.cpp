// Parameter application: a value reaches the knob of its number at its sample; a few
// parameters first act on the voice manager, the voice counter, the filters, the pitch-bend
// knob or the modulators' switches directly.

#include "synth/engine/mod_engine.h"
#include "synth/modules/quantize_value.h"

namespace OSVEL
{

namespace
{

enum Parameter : int32_t
{
    kMonoLegato = 80,
    kPitchBend = 137,
    kPitchBendRange = 138,
    kPolyphony = 139,
    kPortaMode = 140,
    kSolo = 147,
    kPartSelect = 241,
};

// The four oscillators' tuning knobs: note, octave and fine.
constexpr int32_t kOscNotes[] = {84, 96, 108, 120};
constexpr int32_t kOscOctaves[] = {85, 97, 109, 121};
constexpr int32_t kOscFines[] = {82, 94, 106, 118};

// 1/120 and 1/60 in single precision: a semitone, and two.
constexpr float kSemitone = 0.008333334f;
constexpr float kTwoSemitones = 0.016666668f;

template <size_t N> bool OneOf(const int32_t (&indices)[N], int32_t index)
{
    for (int32_t i : indices)
        if (i == index)
            return true;
    return false;
}

// The values the conversions step on, NaN and strays as their nearer end.
float Unit(float value)
{
    return value >= 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// One modulation slot: its two amounts, its two destinations, for the free slots its source,
// and its entry of the slot state.
struct ModSlot
{
    int32_t amount1, amount2, destination1, destination2, source;
    int32_t state;
};
constexpr int32_t kNoSource = -1;
constexpr ModSlot kModSlots[] = {
    {197, 198, 225, 226, kNoSource, 0}, // ModEnv 1
    {199, 200, 227, 228, kNoSource, 1}, // ModEnv 2
    {201, 202, 229, 230, kNoSource, 2}, // LFO 1
    {203, 204, 231, 232, kNoSource, 3}, // LFO 2
    {205, 206, 233, 234, 207, 4},       // Misc 1A
    {208, 209, 235, 236, 210, 5},       // Misc 1B
    {211, 212, 237, 238, 213, 6},       // Misc 2A
    {214, 215, 239, 240, 216, 7},       // Misc 2B
};
constexpr int32_t kDestinationNone = 0;
constexpr int32_t kLastDestination = 32;
constexpr int32_t kLastSource = 11;
constexpr int32_t kFirstSwitchState = 12;

const ModSlot* SlotOf(int32_t index)
{
    for (const ModSlot& slot : kModSlots)
        if (index == slot.amount1 || index == slot.amount2 || index == slot.destination1 ||
            index == slot.destination2 || index == slot.source)
            return &slot;
    return nullptr;
}

} // namespace

float CModEngine::ProgramValue(int32_t index)
{
    return m_pEffect != nullptr ? m_pEffect->getParameter(index) : m_GivenValues[index];
}

void CModEngine::ApplyParameter(int32_t time, int32_t index, float value)
{
    if (!m_bBuilt || index < 0 || index >= kParameterCount)
        return;
    time = InBlock(time);
    m_GivenValues[index] = value;
    float knobValue = value;
    switch (index)
    {
    case kPitchBendRange:
        ApplyPitchBendRange(time, value);
        break;
    case kPolyphony:
    {
        const int32_t polyphony = QuantizeValue(value, 0, CModVoiceMan::kMaxPolyphony);
        m_pVoiceMan->SetPolyphony(time, polyphony);
        if (m_pActiveVoices->polyphony != polyphony)
        {
            m_pActiveVoices->polyphony = polyphony;
            m_pActiveVoices->Recompute(time);
        }
        break;
    }
    case kMonoLegato:
        m_pVoiceMan->SetMode(time, static_cast<int32_t>(Unit(value) + 0.5f));
        break;
    case kPortaMode:
        // "Slide" below the middle, "Normal" from it on.
        m_pVoiceMan->portaMode = QuantizeValue(value, 1, 0);
        break;
    case kSolo:
    case kPartSelect:
        ApplySolo(time, index);
        break;
    default:
        if (SlotOf(index) != nullptr)
            ApplyModSlot(time, index);
        else
            knobValue = TuningValue(index, value);
        break;
    }
    m_pKnob->GetModule(index)->ScheduleEvent(time, kActivityIdle, 0, knobValue, CModKnob::kInput1);
}

float CModEngine::TuningValue(int32_t index, float value) const
{
    if (OneOf(kOscNotes, index))
    {
        // -7 ... +7 semitones.
        int32_t n = static_cast<int32_t>(Unit(value) * 15.0f);
        if (n == 15)
            n = 14;
        return static_cast<float>(n - 7) * kSemitone;
    }
    if (OneOf(kOscOctaves, index))
    {
        // -3 ... +3 octaves.
        int32_t n = static_cast<int32_t>(Unit(value) * 7.0f);
        if (n == 7)
            n = 6;
        return static_cast<float>(n - 3) * 0.1f;
    }
    if (OneOf(kOscFines, index))
        return (Unit(value) - 0.5f) * kTwoSemitones; // -1 ... +1 semitone
    return value;
}

void CModEngine::ApplyPitchBendRange(int32_t time, float value)
{
    // The bend knob runs from -r to +r semitones over 0 ... 1, the middle at 0.5.
    const auto range = static_cast<float>(QuantizeValue(value, 1, 24));
    CModKnob* bend = m_pKnob->GetModule(kPitchBend);
    bend->offset = range * -kSemitone;
    bend->intMin = static_cast<int32_t>(bend->offset);
    bend->scale = range * kSemitone - range * -kSemitone;
    bend->intMax = static_cast<int32_t>(range * kSemitone);
    // The bend as it stands, again, so that the new range applies at once.
    bend->ScheduleEvent(time, kActivityIdle, 0, ProgramValue(kPitchBend), CModKnob::kInput1);
}

void CModEngine::ApplySolo(int32_t time, int32_t index)
{
    int32_t mode = 0;
    if (ProgramValue(kSolo) > 0.5f)
        mode = ProgramValue(kPartSelect) >= 0.5f ? 2 : 1; // part B alone, or part A
    else if (index == kPartSelect)
        return; // without solo the part selector changes nothing
    for (int32_t v = 0; v < m_pFilter->count; ++v)
        m_pFilter->GetModule(v)->ScheduleEvent(time, kActivityIdle, mode, 0.0f, CModFilter::kSoloMode);
}

void CModEngine::ApplyModSlot(int32_t time, int32_t index)
{
    const ModSlot& slot = *SlotOf(index);
    const float a1 = ProgramValue(slot.amount1), a2 = ProgramValue(slot.amount2);
    const int32_t d1 = QuantizeValue(ProgramValue(slot.destination1), 0, kLastDestination);
    const int32_t d2 = QuantizeValue(ProgramValue(slot.destination2), 0, kLastDestination);
    // Amount 0.5 modulates nothing, destination 0 is "None". Two terms cancel only on one
    // destination: there the amounts' deviations from the middle add up.
    bool inUse;
    if (d1 == d2)
        inUse = d1 != kDestinationNone && a1 + a2 != 1.0f;
    else
        inUse = (a1 != 0.5f && d1 != kDestinationNone) || (a2 != 0.5f && d2 != kDestinationNone);
    if (slot.source == kNoSource)
        m_ModSlotState[slot.state] = inUse ? 1 : 0;
    else
        m_ModSlotState[slot.state] = inUse ? QuantizeValue(ProgramValue(slot.source), 0, kLastSource) : 0;
    UpdateModulatorSwitches(time);
}

void CModEngine::UpdateModulatorSwitches(int32_t time)
{
    const auto miscUses = [this](int32_t source)
    {
        for (int32_t s = 4; s < 8; ++s)
            if (m_ModSlotState[s] == source)
                return true;
        return false;
    };
    // The sources' numbers: 6 ModEnv 1, 7 ModEnv 2, 8 LFO 1, 9 LFO 2, 11 step velocity.
    const int32_t on[5] = {
        m_ModSlotState[0] == 1 || miscUses(6),
        m_ModSlotState[1] == 1 || miscUses(7),
        m_ModSlotState[2] == 1 || miscUses(8),
        m_ModSlotState[3] == 1 || miscUses(9),
        miscUses(11),
    };
    for (int32_t m = 0; m < 5; ++m)
    {
        int32_t& sent = m_ModSlotState[kFirstSwitchState + m];
        if (on[m] == sent)
            continue;
        sent = on[m];
        switch (m)
        {
        case 0:
        case 1:
        {
            CProcessHandler<CModADSR>* envelopes = m == 0 ? m_pADSR3 : m_pADSR4;
            for (int32_t v = 0; v < envelopes->count; ++v)
                envelopes->GetModule(v)->ScheduleEvent(time, kActivityIdle, sent, 0.0f, CModADSR::kOnOff);
            break;
        }
        case 2:
        case 3:
            (m == 2 ? m_pLFO1 : m_pLFO2)->ScheduleEvent(time, kActivityIdle, sent, 0.0f, CModLFO::kOnOff);
            break;
        default:
            m_pArp->ScheduleEvent(time, kActivityIdle, sent, 0.0f, CModArp::kStepOnOff);
            break;
        }
    }
}

} // namespace OSVEL
