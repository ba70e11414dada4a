// CVSTEffect: values by identifier, the narrow interface through which the editor (and, for the
// MIDI-learn switch, the engine) reach the plug-in object, and the program commands it runs.

#include "synth/plugin/program_randomiser.h"
#include "synth/plugin/vst_effect.h"

#include "os/bounded_copy.h"

#include <cstring>

namespace OSVEL
{

namespace
{

// The numbers are the contract with the editor and must not be renumbered. Copy to revert must
// also stay contiguous, because SetValueById recognises them by range. Plain numbers and stored
// paths mostly have no name here, since ValueStore tells them apart.
enum ValueId : int32_t
{
    kIdProgram = 0,
    kIdProgramName = 1,
    kIdSetProgramName = 2,
    kIdByte = 3,
    kIdText = 6,
    kIdPointer = 11,
    kIdValue14 = 14,
    kIdLearnSwitch = 17,
    kIdValue18 = 18,
    kIdParameterName = 19,
    kIdParameterDisplay = 20,
    kIdParameterLabel = 21,
    kIdEffect = 22,
    kIdVendorVersion = 23,
    kIdRegisterEditor = 24,
    kIdRemoveEditor = 25,
    kIdEditorMidi = 26,
    kIdResetLearn = 27,
    kIdCopy = 28,
    kIdPaste = 29,
    kIdInsert = 30,
    kIdDelete = 31,
    kIdInit = 32,
    kIdRandomise = 33,
    kIdRevert = 34,
    kIdLoadBank = 35,
    kIdLoadBankToo = 36,
    kIdLoadProgram = 37,
    kIdSaveProgram = 38,
    kIdSaveBank = 39,
};

// The parameters randomise treats by rule after drawing every value.
constexpr int32_t kParamFilterAInput = 44;
constexpr int32_t kParamFilterAType = 46;
constexpr int32_t kParamFilterBInput = 50;
constexpr int32_t kParamFilterCtlCutoff = 54;
constexpr int32_t kParamMainVolume = 68;
constexpr int32_t kParamPolyphony = 139;
constexpr int32_t kParamSolo = 147;
// Drawn below 0.5: resonances, drives, the distortion switch, the phaser rate, the first attack.
constexpr int32_t kRandomBelowHalf[] = {56, 45, 51, 43, 49, 221, 133, 0};
// Drawn from 0.3 to 1: the sustains and mix A.
constexpr int32_t kRandomAudible[] = {3, 7, 69};

// Divides a draw down to a fraction: 8388608 / 16777216 = 0.5.
constexpr double kTwoPow24 = 16777216.0;

// Copying the bytes lets the caller's buffer have any alignment. T must be trivially copyable,
// here and in Write.
template <typename T> T Read(const void* in)
{
    T value;
    std::memcpy(&value, in, sizeof value);
    return value;
}

template <typename T> void Write(void* out, const T& value)
{
    std::memcpy(out, &value, sizeof value);
}

} // namespace

bool CVSTEffect::GetValueById(void* out, int32_t id)
{
    if (out == nullptr)
        return false;
    auto* bytes = static_cast<uint8_t*>(out);
    // For identifiers 1 and 19 to 21 the buffer serves both ways: the number is read from its
    // first four bytes and left there, and the text is written behind it.
    char* textAfterWord = reinterpret_cast<char*>(bytes + sizeof(int32_t));
    // Numbers are answered before the switch, so 14 and 18 need no case of their own here, unlike
    // in SetValueById.
    if (ValueStore::IsNumber(id))
    {
        Write<int32_t>(out, values_.Number(id));
        return true;
    }
    if (ValueStore::IsPath(id))
    {
        // A path the caller's buffer cannot hold whole is refused, never cut.
        const std::string& path = values_.Path(id);
        // A path of exactly kMaxPathChars characters still passes; the copy below adds one byte
        // for the terminator.
        if (path.size() > ValueStore::kMaxPathChars)
            return false;
        std::memcpy(out, path.c_str(), path.size() + 1);
        return true;
    }
    switch (id)
    {
    case kIdProgram:
        Write<int32_t>(out, bank_.CurrentProgram());
        return true;
    case kIdProgramName:
    {
        const int32_t program = Read<int32_t>(out);
        os::CopyBounded(textAfterWord, kMaxProgramNameChars + 1,
                        ProgramBank::IsProgram(program) ? bank_.Name(program) : "");
        return true;
    }
    case kIdByte:
        *bytes = values_.Byte();
        return true;
    case kIdText:
        os::CopyBounded(static_cast<char*>(out), ValueStore::kMaxTextChars + 1, values_.Text());
        return true;
    case kIdPointer:
        Write<void*>(out, values_.Pointer());
        return true;
    case kIdParameterName:
    case kIdParameterDisplay:
    case kIdParameterLabel:
    {
        const int32_t index = Read<int32_t>(out);
        // Starts out empty, so an index outside the range yields "" without a branch for it.
        char text[kParameterTextSize] = {};
        if (IsParameterIndex(index))
        {
            if (id == kIdParameterName)
                getParameterName(index, text);
            else if (id == kIdParameterDisplay)
                getParameterDisplay(index, text);
            else
                getParameterLabel(index, text);
        }
        os::CopyBounded(textAfterWord, kMaxNameChars + 1, text);
        return true;
    }
    case kIdEffect:
        // The caller must read this back as a CVSTEffect*, not as a pointer to a base class.
        Write<CVSTEffect*>(out, this);
        return true;
    case kIdVendorVersion:
        Write<int32_t>(out, getVendorVersion());
        return true;
    default:
        return false;
    }
}

// True says that the identifier is known, not that the command succeeded: a file that fails to
// load still returns true, and the failure reaches the user as a message.
bool CVSTEffect::SetValueById(void* in, int32_t id)
{
    // Commands that read nothing.
    if (id >= kIdCopy && id <= kIdRevert)
    {
        RunProgramCommand(id);
        return true;
    }
    if (in == nullptr)
        return false;
    const char* text = static_cast<const char*>(in);
    if (ValueStore::IsPath(id))
    {
        values_.SetPath(id, text);
        return true;
    }
    switch (id)
    {
    case kIdProgram:
    {
        // Stepping past either end wraps to the other: with 512 programs, -1 selects 511 and 512
        // selects 0. It is no modulo: 600 also selects 0.
        int32_t program = Read<int32_t>(in);
        if (program < 0)
            program = kProgramCount - 1;
        else if (program >= kProgramCount)
            program = 0;
        setProgram(program);
        updateDisplay();
        return true;
    }
    case kIdSetProgramName:
        setProgramName(static_cast<char*>(in));
        updateDisplay();
        return true;
    case kIdByte:
        values_.SetByte(*static_cast<const uint8_t*>(in));
        return true;
    case kIdText:
        values_.SetText(text);
        return true;
    case kIdPointer:
        values_.SetPointer(Read<void*>(in));
        return true;
    // These two have their own case because the editors are told of them. The value is stored
    // first, since DeliverNotices reads it when the notice is taken.
    case kIdValue14:
    case kIdValue18:
        values_.SetNumber(id, Read<int32_t>(in));
        editors_.Notify(id == kIdValue14 ? EditorNotice::kValue14 : EditorNotice::kValue18);
        return true;
    case kIdLearnSwitch:
    {
        // Also the audio thread's, when a binding ends learn mode: it only stores and flags.
        const float learn = Read<float>(in);
        values_.SetFloatNumber(kIdLearnSwitch, learn);
        // Exactly 0.5 counts as off.
        midiLearn_.SetLearnMode(learn > 0.5f);
        editors_.Notify(EditorNotice::kLearnSwitch);
        return true;
    }
    case kIdRegisterEditor:
        RegisterEditor(static_cast<CEditorServices*>(in));
        return true;
    case kIdRemoveEditor:
        UnregisterEditor(static_cast<CEditorServices*>(in));
        return true;
    case kIdEditorMidi:
    {
        // Two words, time and then message. The ring allows one producer, so this identifier must
        // stay on the editor's thread.
        const int32_t* words = static_cast<const int32_t*>(in);
        // A full ring drops the message, as a full queue drops the host's newest.
        editorMidi_.push(EditorMidi{Read<int32_t>(words), Read<int32_t>(words + 1)});
        return true;
    }
    case kIdResetLearn:
        if (Read<float>(in) > 0.5f)
            midiLearn_.ResetMidiLearn();
        // Raised even when the value was too low to reset the table.
        editors_.Notify(EditorNotice::kLearnReset);
        return true;
    case kIdLoadBank:
    case kIdLoadBankToo:
        LoadPresetFile(text, false, true);
        return true;
    case kIdLoadProgram:
        LoadPresetFile(text, true, true);
        return true;
    case kIdSaveProgram:
    case kIdSaveBank:
        SavePresetFile(text, id == kIdSaveProgram);
        return true;
    default:
        // Reached by the numbers no case above has claimed; they are stored without a notice.
        if (ValueStore::IsNumber(id))
        {
            values_.SetNumber(id, Read<int32_t>(in));
            return true;
        }
        return false;
    }
}

// Run after the bank was changed in place: selecting the same program again sends its new values
// on to the engine.
void CVSTEffect::ReselectCurrent(bool refreshList)
{
    const int32_t current = bank_.CurrentProgram();
    if (refreshList)
        editors_.Notify(EditorNotice::kProgramList);
    setProgram(current);
    // setProgramName takes a writable char*, so the name passes through a local buffer.
    char name[kProgramNameField];
    os::CopyBounded(name, sizeof name, bank_.Name(current));
    setProgramName(name);
    updateDisplay();
}

void CVSTEffect::RunProgramCommand(int32_t id)
{
    const int32_t current = bank_.CurrentProgram();
    switch (id)
    {
    case kIdCopy:
        bank_.Read(current, clipboard_);
        clipboardFull_ = true;
        return;
    case kIdPaste:
        // Before the first copy there is nothing to paste, and the program is left as it is.
        if (!clipboardFull_)
            return;
        WriteProgram(current, clipboard_);
        ReselectCurrent(false);
        return;
    case kIdInsert:
    case kIdDelete:
    {
        // The programs and their saved copies move together.
        ProgramImage image;
        const auto move = [&](int32_t from, int32_t to)
        {
            bank_.Read(from, image);
            bank_.Write(to, image);
            saved_[to] = saved_[from];
        };
        // The fresh program is read back into its saved copy, so a revert there does not bring up
        // the image that has moved away.
        const auto initialise = [&](int32_t program)
        {
            bank_.InitProgram(program);
            bank_.Read(program, saved_[program]);
        };
        if (id == kIdInsert)
        {
            // Runs downwards so that each program is read before it is overwritten: with current
            // 509, 510 goes to 511, then 509 to 510. What was in the last program is lost.
            for (int32_t p = kProgramCount - 1; p > current; --p)
                move(p - 1, p);
            if (clipboardFull_)
                WriteProgram(current, clipboard_);
            else
                initialise(current);
        }
        else
        {
            // Runs upwards for the same reason: with current 509, 510 goes to 509, then 511 to
            // 510, and 511 starts afresh.
            for (int32_t p = current; p < kProgramCount - 1; ++p)
                move(p + 1, p);
            initialise(kProgramCount - 1);
        }
        ReselectCurrent(true);
        return;
    }
    case kIdInit:
        // Only the live program changes, so revert still brings back the saved one.
        bank_.InitProgram(current);
        ReselectCurrent(false);
        return;
    case kIdRandomise:
        RandomiseProgram();
        return;
    case kIdRevert:
        bank_.Write(current, saved_[current]);
        ReselectCurrent(false);
        return;
    default:
        return;
    }
}

// Every value goes through setParameter, which stores and posts it, so no reselection is needed,
// and the saved copy stays for revert. The rules come after the full draw because they replace or
// test drawn values; moved ahead of it, they would be overwritten.
void CVSTEffect::RandomiseProgram()
{
    const auto draw = [] { return static_cast<double>(DrawRandom24()); };
    for (int32_t i = 0; i < kParameterCount; ++i)
        setParameter(i, static_cast<float>(draw() / kTwoPow24));
    setParameter(kParamPitchBend, 0.5f);
    setParameter(kParamSolo, 0.0f);
    setParameter(kParamMainVolume, 0.5f);
    // Dividing by twice the range halves the result: a draw of 12582912 gives 0.375 instead of
    // 0.75.
    for (int32_t i : kRandomBelowHalf)
        setParameter(i, static_cast<float>(draw() / (2.0 * kTwoPow24)));
    // Scales into the upper part: a draw of 8388608 gives 0.5 * 0.7 + 0.3 = 0.65.
    for (int32_t i : kRandomAudible)
        setParameter(i, static_cast<float>(draw() * 0.7 / kTwoPow24 + 0.3));
    if (getParameter(kParamPolyphony) <= 0.125f)
        setParameter(kParamPolyphony, 0.3f);
    // An input drawn in the top third falls back to 0: 0.7 becomes 0, while 0.6 stays.
    for (int32_t input : {kParamFilterAInput, kParamFilterBInput})
        if (getParameter(input) > 2.0 / 3.0)
            setParameter(input, 0.0f);
    // The type decides which half the cutoff must lie in. Above 0.75, a cutoff over 0.5 is drawn
    // again from the lower half; below 0.5, one under 0.5 is drawn from the upper half, where a
    // draw of 4194304 gives 0.125 + 0.5 = 0.625. Types from 0.5 to 0.75 keep what they drew, and
    // the two conditions can never both hold.
    const float type = getParameter(kParamFilterAType);
    if (type > 0.75f && getParameter(kParamFilterCtlCutoff) > 0.5f)
        setParameter(kParamFilterCtlCutoff, static_cast<float>(draw() / (2.0 * kTwoPow24)));
    if (type < 0.5f && getParameter(kParamFilterCtlCutoff) < 0.5f)
        setParameter(kParamFilterCtlCutoff, static_cast<float>(draw() / (2.0 * kTwoPow24) + 0.5));
}

} // namespace OSVEL
