// The engine's events: MIDI and parameter changes at their samples, the notes into the
// arpeggiator, and the resets that silence the graph without rebuilding it.

#include "synth/engine/mod_engine.h"

#include <algorithm>

namespace OSVEL
{

namespace
{

constexpr int32_t kParamPitchBend = 137;
constexpr int32_t kBankSize = 128;
constexpr int32_t kHighestBank = 4;
// 1/127 and 1/128 in single precision.
constexpr float kPer127 = 0.007874016f;
constexpr float kPer128 = 0.0078125f;

enum Controller : int32_t
{
    kBankSelect = 0,
    kSustainPedal = 64,
    kAllSoundOff = 120,
    kAllNotesOff = 123,
};

} // namespace

void CModEngine::DispatchEvent(int32_t type, int32_t data, float value, int32_t time)
{
    if (!m_bBuilt)
        return;
    time = InBlock(time);
    if (type == kEventParameter)
    {
        // The parameter touched last is the one the next controller is learned for.
        if (m_pEffect != nullptr && data >= 0 && data < kParameterCount && m_pEffect->IsLearning())
            m_pEffect->SetLearnTarget(data, value);
        ApplyParameter(time, data, value);
        return;
    }
    if (type != kEventMidi)
        return;

    // Every channel alike; the data bytes as 7-bit numbers.
    const auto message = static_cast<uint32_t>(data);
    const uint32_t status = message & 0xF0u;
    const auto d1 = static_cast<int32_t>((message >> 8) & 0x7Fu);
    const auto d2 = static_cast<int32_t>((message >> 16) & 0x7Fu);
    switch (status)
    {
    case 0x90:
        if (d2 > 0)
        {
            AddHeldNote(m_HeldNotes, static_cast<uint32_t>(d1), static_cast<uint32_t>(d2));
            NoteOn(time, d1, d2);
            HeldNotesChanged();
            break;
        }
        [[fallthrough]]; // velocity 0: a note-off
    case 0x80:
        if (m_bSustain)
        {
            // The pedal holds the note; its note-off goes out when the pedal comes up.
            ReleaseHeldNote(m_HeldNotes, static_cast<uint32_t>(d1));
        }
        else
        {
            RemoveHeldNote(m_HeldNotes, static_cast<uint32_t>(d1));
            NoteOff(time, d1);
        }
        HeldNotesChanged();
        break;
    case 0xC0:
        if (m_pEffect != nullptr)
            m_pEffect->SetProgramAtTime(time, m_pEffect->CurrentProgram() / kBankSize * kBankSize + d1);
        break;
    case 0xD0:
        m_pKnob->GetModule(kPressureKnob)
            ->ScheduleEvent(time, kActivityIdle, 0, static_cast<float>(d1) * kPer127, CModKnob::kInput1);
        break;
    case 0xE0:
    {
        // Only the second data byte counts: 0, 64 and 127 give 0, 0.5 and 1 exactly.
        const float bend = static_cast<float>(d2) * (d2 > 64 ? kPer127 : kPer128);
        if (m_pEffect != nullptr)
            m_pEffect->SetParameterFromMidi(kParamPitchBend, bend);
        m_GivenValues[kParamPitchBend] = bend;
        m_pKnob->GetModule(kParamPitchBend)->ScheduleEvent(time, kActivityIdle, 0, bend, CModKnob::kInput1);
        break;
    }
    case 0xB0:
        if (d1 == kAllNotesOff || d1 == kAllSoundOff)
        {
            // Every held note ends, also those the pedal holds; the pedal stays down.
            for (int32_t i = 0; i < m_HeldNotes.count; ++i)
                NoteOff(time, static_cast<int32_t>(m_HeldNotes.entries[i].note));
            m_HeldNotes.count = 0;
            HeldNotesChanged();
            if (d1 == kAllSoundOff)
                ResetEffects(true);
        }
        else if (d1 == kSustainPedal)
        {
            if (d2 > 0)
            {
                m_bSustain = true;
            }
            else if (m_bSustain)
            {
                for (int32_t i = 0; i < m_HeldNotes.count; ++i)
                    if (m_HeldNotes.entries[i].held == 0)
                        NoteOff(time, static_cast<int32_t>(m_HeldNotes.entries[i].note));
                PurgeReleasedNotes(m_HeldNotes);
                m_bSustain = false;
                HeldNotesChanged();
            }
        }
        else if (d1 == kBankSelect)
        {
            if (m_pEffect == nullptr)
                break;
            const int32_t bank = d2 > kHighestBank ? 0 : d2;
            const int32_t current = m_pEffect->CurrentProgram();
            // Bank 4 names programs past the bank's end: the program change ignores them.
            const int32_t program = bank * kBankSize + current % kBankSize;
            if (program != current)
                m_pEffect->SetProgramAtTime(time, program);
        }
        else if (m_pEffect != nullptr)
        {
            int32_t index = -1;
            float learned = 0.0f;
            bool handled = false;
            if (m_pEffect->HandleLearnController(d1, d2, &index, &learned, &handled))
                m_pEffect->EndLearnMode();
            if (handled && index >= 0 && index < kParameterCount)
            {
                m_pEffect->SetParameterFromMidi(index, learned);
                ApplyParameter(time, index, learned);
            }
        }
        break;
    default:
        // Polyphonic key pressure and the rest have no receiver.
        break;
    }
}

void CModEngine::NoteOn(int32_t time, int32_t note, int32_t velocity)
{
    if (m_bBuilt)
        m_pArp->HandleMidiEvent(InBlock(time), 0x90u | static_cast<uint32_t>(note) << 8 |
                                                   static_cast<uint32_t>(velocity) << 16);
}

void CModEngine::NoteOff(int32_t time, int32_t note)
{
    if (m_bBuilt)
        m_pArp->HandleMidiEvent(InBlock(time), 0x80u | static_cast<uint32_t>(note) << 8);
}

void CModEngine::HeldNotesChanged()
{
    if (m_pEffect != nullptr)
        m_pEffect->HeldNotesChanged(m_HeldNotes);
}

void CModEngine::ResetEngine()
{
    if (!m_bBuilt)
        return;
    for (int32_t i = 0; i < m_HeldNotes.count; ++i)
        NoteOff(0, static_cast<int32_t>(m_HeldNotes.entries[i].note));
    m_HeldNotes.count = 0;
    HeldNotesChanged();
    ResetEffects(true);
    for (CModContainer* voices :
         {static_cast<CModContainer*>(m_pADSR1), static_cast<CModContainer*>(m_pADSR2),
          static_cast<CModContainer*>(m_pADSR3), static_cast<CModContainer*>(m_pADSR4),
          static_cast<CModContainer*>(m_pOscA1), static_cast<CModContainer*>(m_pOscA2),
          static_cast<CModContainer*>(m_pOscB1), static_cast<CModContainer*>(m_pOscB2),
          static_cast<CModContainer*>(m_pFilter)})
        voices->ResetAll();
    // One whole block lets the note-offs, resets and drains act, and leaves every buffer at
    // its resting value.
    ProcessSubBlock(0, m_BlockLength);
    m_pVUMeter->peakL = 0.0f;
    m_pVUMeter->peakR = 0.0f;
    m_pVUMeter->SetLevels(0.0f, 0.0f);
}

void CModEngine::ResetEffects(bool enterDraining)
{
    if (!m_bBuilt)
        return;
    m_pReverb->ResetReverb(enterDraining);
    m_pEcho->ResetEcho(enterDraining);
    m_pChorus->ResetChorus(enterDraining);
    // The phaser and the EQ only forget; their poles, gains and coefficients stay.
    m_pPhaser->core->ClearMemories();
    m_pEQ->ClearMemories();
    std::fill(m_pOutput->inputL, m_pOutput->inputL + m_BlockLength, 0.0f);
    std::fill(m_pOutput->inputR, m_pOutput->inputR + m_BlockLength, 0.0f);
}

} // namespace OSVEL
