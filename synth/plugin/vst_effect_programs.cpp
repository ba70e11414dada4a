// CVSTEffect: the host's chunks, the program and bank files, and what the editors are told of
// programs. Everything here runs on the host's main thread, except SetProgramAtTime (in
// vst_effect.cpp), which the audio thread calls.

#include "synth/plugin/preset_file.h"
#include "synth/plugin/vst_effect.h"

#include "os/files.h"

namespace OSVEL
{

// The records lie back to back behind the header, and a preset chunk has the same layout with a
// single record in slot 0. Both kinds share chunk_, so the call SavePresetFile makes also replaces
// the bytes the host was last handed.
VstInt32 CVSTEffect::getChunk(void** data, bool isPreset)
{
    // A copy of the live bank: the host may keep reading it while values change.
    const int32_t current = bank_.CurrentProgram();
    uint8_t* out = chunk_.get();
    ProgramImage record;
    const int32_t count = isPreset ? 1 : kProgramCount;
    WriteChunkHeader(out, count, current);
    for (int32_t i = 0; i < count; ++i)
    {
        bank_.Read(isPreset ? current : i, record);
        WriteProgramRecord(record, out + kChunkHeaderSize + static_cast<size_t>(i) * kProgramRecordSize);
    }
    *data = out;
    return static_cast<VstInt32>(isPreset ? kProgramChunkSize : kBankChunkSize);
}

VstInt32 CVSTEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    // The sign is tested before the cast, because -1 as a size_t would become the largest size
    // there is.
    if (byteSize < 0 ||
        !ReadPresetChunk(static_cast<const uint8_t*>(data), static_cast<size_t>(byteSize), isPreset))
        return 0;
    // ReadPresetChunk changes only the bank and the saved copies. The setProgram call that follows
    // is what takes the new values on to the engine, even when the program number has stayed the
    // same.
    editors_.Notify(EditorNotice::kProgramList);
    setProgram(bank_.CurrentProgram());
    updateDisplay();
    return 1;
}

bool CVSTEffect::ReadPresetChunk(const uint8_t* data, size_t size, bool isPreset)
{
    ChunkContents contents;
    const PresetMessage message =
        ParsePresetChunk(data, size, isPreset, bank_.CurrentProgram(), scratch_.get(), &contents);
    if (message != PresetMessage::kNone)
    {
        ShowMessage(message);
        return false;
    }
    // The scratch bank is filled from 0 whatever the destination: with first 5 and count 1,
    // scratch_[0] goes to program 5.
    for (int32_t i = 0; i < contents.count; ++i)
        WriteProgram(contents.first + i, scratch_[i]);
    // A negative number means the chunk selects nothing, and the current program stays.
    if (contents.current >= 0)
        bank_.SetCurrentProgram(contents.current);
    return true;
}

// Live program and saved copy change together, so a later revert returns to this image and not to
// the one before it.
void CVSTEffect::WriteProgram(int32_t program, const ProgramImage& image)
{
    bank_.Write(program, image);
    saved_[program] = image;
}

// The saved copy is left alone, so revert can still undo this. A number outside the bank is
// ignored.
void CVSTEffect::InitProgram(int32_t program)
{
    if (ProgramBank::IsProgram(program))
        bank_.InitProgram(program);
}

void CVSTEffect::ShowMessage(PresetMessage message)
{
    // The text's number is stored before the notice is raised, so an editor that takes the notice
    // finds it. There is one slot: a second message before the editor's idle replaces the first.
    message_.store(static_cast<int32_t>(message), std::memory_order_relaxed);
    editors_.Notify(EditorNotice::kMessage);
}

bool CVSTEffect::SavePresetFile(const std::string& path, bool isProgram)
{
    void* chunk = nullptr;
    const VstInt32 size = getChunk(&chunk, isProgram);
    std::string file;
    // The tests run in order, so an empty path builds nothing and a failed build never touches the
    // disk.
    if (path.empty() ||
        !BuildPresetFile(isProgram, bank_.Name(bank_.CurrentProgram()), static_cast<const uint8_t*>(chunk),
                         static_cast<size_t>(size), file) ||
        !os::WriteFileAtomically(path, file.data(), file.size()))
    {
        ShowMessage(PresetMessage::kWriteError);
        return false;
    }
    return true;
}

bool CVSTEffect::LoadPresetFile(const std::string& path, bool asProgram, bool acceptSwapped)
{
    std::string file;
    if (path.empty() || os::ReadWholeFile(path, file, kMaxPresetFileSize) != os::FileRead::Ok)
    {
        ShowMessage(PresetMessage::kUnableToOpen);
        return false;
    }
    return LoadPresetImage(file, asProgram, acceptSwapped);
}

bool CVSTEffect::LoadPresetImage(std::string& file, bool asProgram, bool acceptSwapped)
{
    bool programFile = false;
    size_t offset = 0, size = 0;
    const PresetMessage message = FindPresetChunk(file, acceptSwapped, &programFile, &offset, &size);
    if (message != PresetMessage::kNone)
    {
        ShowMessage(message);
        return false;
    }
    // A program file is read as a preset even when a bank command opened it.
    if (!ReadPresetChunk(reinterpret_cast<const uint8_t*>(file.data()) + offset, size,
                         asProgram || programFile))
        return false;
    // This overrides the selection ReadPresetChunk may just have taken from the chunk; setChunk,
    // in contrast, keeps that one.
    if (!programFile && !asProgram)
        bank_.SetCurrentProgram(0);
    editors_.Notify(EditorNotice::kProgramList);
    setProgram(bank_.CurrentProgram());
    updateDisplay();
    return true;
}

// Payloads are read here and not when the notice was raised, so several changes between two idles
// reach the editor as one call with the newest value.
void CVSTEffect::DeliverNotices(CEditorServices* editor)
{
    const uint32_t taken = editors_.TakeNotices(editor);
    // A notice's enum value is its bit number: for value 3, a mask of 8 gives 8 >> 3 & 1 = 1.
    const auto has = [taken](EditorNotice notice)
    { return (taken >> static_cast<int32_t>(notice) & 1u) != 0; };
    int32_t current = bank_.CurrentProgram();
    if (has(EditorNotice::kProgramSelected))
        editor->NotifyEditor(6, &current, nullptr);
    if (has(EditorNotice::kProgramList))
        editor->NotifyEditor(8, &current, nullptr);
    if (has(EditorNotice::kProgramRenamed))
    {
        // The number is -1 until a program is first renamed, so it is checked before it is used to
        // look up a name.
        int32_t program = renamedProgram_.load(std::memory_order_acquire);
        if (ProgramBank::IsProgram(program))
            editor->NotifyEditor(7, &program, bank_.Name(program));
    }
    if (has(EditorNotice::kMessage))
        editor->NotifyEditor(
            9, PresetMessageText(static_cast<PresetMessage>(message_.load(std::memory_order_relaxed))),
            nullptr);
    if (has(EditorNotice::kLearnSwitch))
    {
        const float learn = values_.FloatNumber(17);
        editor->NotifyEditor(10, &learn, nullptr);
    }
    if (has(EditorNotice::kLearnReset))
        editor->NotifyEditor(11, nullptr, nullptr);
    if (has(EditorNotice::kValue14))
    {
        const int32_t value = values_.Number(14);
        editor->NotifyEditor(12, &value, nullptr);
    }
    if (has(EditorNotice::kValue18))
    {
        const int32_t value = values_.Number(18);
        editor->NotifyEditor(13, &value, nullptr);
    }
}

void CVSTEffect::WelcomeEditor(CEditorServices* editor)
{
    const uint8_t pressed = 1;
    // Only keys that are down are sent; nothing is said of the others.
    for (int32_t note = 0; note < HeldKeyStates::kNoteCount; ++note)
        if (heldKeys_.IsDown(note))
            editor->NotifyEditor(5, &note, &pressed);
    const int32_t voices = values_.Number(12), maximum = values_.Number(13);
    const int32_t left = values_.Number(15), right = values_.Number(16);
    editor->NotifyEditor(2, &voices, &maximum);
    editor->NotifyEditor(3, &left, nullptr);
    editor->NotifyEditor(4, &right, nullptr);
}

} // namespace OSVEL
