#pragma once
// OSVEL::CVSTEffect: the synthesizer's plug-in object, the one object a VST 2.4 host creates
// through the library's entry and drives everything through: audio, MIDI, parameters,
// programs and the editor. It queues every event with its sample offset, cuts each host
// block into sub-blocks of at most 128 samples and lets the engine render them.
//
// Threads:
// - processReplacing, processDoubleReplacing and processEvents: the host's audio thread,
//   which alone owns the event queue and the sub-block position. A block holds the engine
//   claim for its whole length; it takes the claim with one try and never waits: a block
//   that finds the claim taken (a resume or suspend at work) outputs silence.
// - setParameter, from any thread (host, editor, the audio thread), stores the value into
//   the current program, counts the parameter's change for the editors and posts (index,
//   value) to a newest-wins slot. The audio thread moves the posts into the queue at the
//   start of processEvents and of each block, so a value set before a note is queued before
//   it, and nothing posted during a block is taken by that block. No producer waits.
// - resume and suspend: the host's main thread. resume waits for a running block to end
//   (it rebuilds the graph and the scratch buffers); suspend never waits: when a block holds
//   the claim, that block resets the engine when it ends.
// - getParameter, names, labels, displays and programs: any host thread; the bank's values
//   and the current program are atomics.
// - Programs, chunks and preset files (setProgram, setProgramName, getChunk, setChunk, the
//   program commands and files of SetValueById): the host's main thread, which on Linux is also
//   the editor's. A chunk or file is read into a temporary bank and committed only when whole;
//   getChunk hands out a copy the object keeps until the next call. setProgram clears the
//   engine's effects through the audio thread: the request is posted ahead of the program's
//   values, so the block that takes them clears the effects first.
// - SetProgramAtTime (a MIDI program change) and SetValueById(17) when a learned binding ends
//   learn mode come on the audio thread: they only store, count and raise flags. What must
//   not run there (updateDisplay, writing "MidiLearn.dat") waits for the main thread: the
//   editor's idle, the host's next main-thread call, or close.
// - Editors: the host's user-interface thread. The audio thread never calls an editor; an
//   editor is shown what changed, and the notices raised for it, when it calls
//   ApplyEditorUpdates at its idle. Its MIDI (SetValueById 26) reaches the audio thread
//   through a single-producer ring.
//
// Lifetime: CreateInstance (the library's entry) makes the object; the SDK deletes it after
// the host's close. It owns the engine, the queue, the scratch buffers, the editor list (not
// the editors in it) and, through the SDK base, the editor made in the constructor.

#include "os/posted_slots.h"
#include "os/spsc_queue.h"
#include "os/try_claim.h"
#include "sdk/vst2/audio_effect_x.h"
#include "synth/modules/held_note_list.h"
#include "synth/plugin/editor_list.h"
#include "synth/plugin/editor_services.h"
#include "synth/plugin/engine_interface.h"
#include "synth/plugin/event_queue.h"
#include "synth/plugin/midi_learn_table.h"
#include "synth/plugin/parameter_table.h"
#include "synth/plugin/preset_chunk.h"
#include "synth/plugin/program_bank.h"
#include "synth/plugin/value_store.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace OSVEL
{

// What the library's entry builds the plug-in object with.
struct SynthParts
{
    EngineFactory createEngine = nullptr;
    EditorFactory createEditor = nullptr;
};

class CVSTEffect : public AudioEffectX
{
public:
    static constexpr VstInt32 kUniqueId = VstFourCC('m', 'a', 'r', '1');
    static constexpr int32_t kMaxSubBlock = 128;
    // The time information a block asks for: ppq position and tempo.
    static constexpr VstInt32 kTimeInfoRequest = kVstPpqPosValid | kVstTempoValid;
    static constexpr float kDefaultTempo = 120.0f;

    // The entry: null when the host answers its version with 0.
    static AEffect* CreateInstance(audioMasterCallback audioMaster, const SynthParts& parts);

    // Constructs, starts up and initialises the object: 512 "Init" programs, the editor made
    // by parts.createEditor, the engine by parts.createEngine (without a graph until resume).
    // With a null host callback the record keeps the SDK's defaults.
    CVSTEffect(audioMasterCallback audioMaster, const SynthParts& parts);
    ~CVSTEffect() override;

    // AudioEffect / AudioEffectX, in the order of the published classes.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    void suspend() override;
    void resume() override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    VstInt32 getProgram() override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset = false) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;
    void float2string(float value, char* text, VstInt32 maxLen) override;
    void int2string(VstInt32 value, char* text, VstInt32 maxLen) override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    VstInt32 getNumMidiInputChannels() override { return 1; }
    VstInt32 processEvents(VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override { return kBankFormatVersion; }
    VstInt32 canDo(char* text) override;

    // A value from a learned MIDI controller (audio thread): stored unclamped and shown by the
    // editors; not queued, because the engine receives it where it arrived.
    void SetParameterFromMidi(VstInt32 index, float value);

    // Programs. InitProgram: "Init" with the default values. ReadPresetChunk: any chunk the
    // plug-in has written (older versions and archives too) into a temporary bank, committed to
    // the programs, their saved copies and the current program only when whole; a failure
    // shows its message and changes nothing. SetProgramAtTime: a MIDI program change on the
    // audio thread, its values applied to the engine at buffer index time.
    void InitProgram(int32_t program);
    bool ReadPresetChunk(const uint8_t* data, size_t size, bool isPreset);
    void SetProgramAtTime(int32_t time, int32_t program);
    // The editor's file commands: a program (fxp) or bank (fxb) file of the current state, and
    // the reading of one (asProgram: an archive goes to the current program, and a bank file
    // does not select program 0). True on success; failures show their message.
    bool SavePresetFile(const std::string& path, bool isProgram);
    bool LoadPresetFile(const std::string& path, bool asProgram, bool acceptSwapped);
    // The same for a file's bytes already read (a little-endian header is turned in place).
    bool LoadPresetImage(std::string& file, bool asProgram, bool acceptSwapped);

    // Values by identifier (get 0 to 23, set 0 to 39): true when the identifier is handled.
    // GetValueById and SetValueById belong to the editor's thread, except SetValueById(17),
    // which the audio thread calls when a learned binding ends learn mode. What out and in
    // point to, by identifier:
    //   int32: 0 (the program), 7, 12 to 16, 18, 23 (get); 26: two int32 (time, packed message)
    //   float: 17, 27;  byte: 3
    //   text, terminated: 2 (set: the name), 6 (33 bytes), 35 to 39 (a file's path), and the
    //     paths 4, 5, 8, 9, 10: kept whole; get needs room for 513 bytes and refuses a longer
    //     path rather than cut it
    //   1, 19, 20, 21 (get): an int32 program number or parameter index, then room for 33 (1)
    //     or 25 (19 to 21) bytes of text after it; a number outside its range gives ""
    //   11: a pointer to the stored pointer;  22 (get): receives the plug-in object's pointer
    //   24, 25: in is the editor itself (its CEditorServices*);  28 to 34: nothing is read
    bool GetValueById(void* out, int32_t id);
    bool SetValueById(void* in, int32_t id);

    // The engine publishes its held-note list here after each change (audio thread), so an
    // editor that opens while keys are down shows them.
    void PublishHeldNotes(const HeldNoteList& list) { heldKeys_.Publish(list); }
    const HeldKeyStates& HeldKeys() const { return heldKeys_; }
    CMidiLearnTable& MidiLearn() { return midiLearn_; }
    // The saved copy of a program (what revert restores).
    const ProgramImage& SavedProgram(int32_t program) const { return saved_[program]; }

    // Editors, on the user-interface thread: an editor enters the list when its window opens
    // and leaves it when it closes; at its idle it is shown the parameters changed since.
    bool RegisterEditor(CEditorServices* editor) { return editors_.Add(editor); }
    void UnregisterEditor(CEditorServices* editor) { editors_.Remove(editor); }
    int32_t ApplyEditorUpdates(CEditorServices* editor);

    // What waits for the main thread: writing "MidiLearn.dat" after a learn or reset, and
    // updateDisplay after a program change from MIDI.
    void ServeMainThreadWork();

    ProgramBank& Bank() { return bank_; }
    ValueStore& Values() { return values_; }
    const EditorList& Editors() const { return editors_; }
    CEngineInterface* Engine() const { return engine_.get(); }
    // Host blocks processed so far.
    int32_t BlockCount() const { return blockCount_.load(std::memory_order_relaxed); }

private:
    enum ClaimOwner : int32_t
    {
        kAudioThread = 1,
        kHostThread = 2,
    };
    // The posted slots: one per parameter, and the request to clear the engine's effects.
    static constexpr int32_t kResetEffectsSlot = kParameterCount;
    static constexpr int32_t kPostSlotCount = kParameterCount + 1;
    // MIDI from the editor's keyboard: time and packed message.
    struct EditorMidi
    {
        int32_t time;
        int32_t message;
    };

    // Fills the queue with what other threads handed over: drops it and sends every value
    // again when resume asked, then moves the posted parameter changes in.
    void PrepareQueue();
    void ServeResetRequest();
    // The common body of both processing entries, while the claim is held: BeginBlock (false:
    // nothing to render through, output silence), RenderRange for the block or its pieces
    // (frames from..from+count of a block of blockFrames, written to left/right from 0),
    // EndBlock.
    bool BeginBlock();
    void RenderRange(float* left, float* right, int32_t from, int32_t count, int32_t blockFrames);
    void EndBlock();

    void ShowMessage(PresetMessage message);
    void NotifyProgramRenamed(int32_t program);
    // The program commands of SetValueById (28 to 34), and randomise (33).
    void RunProgramCommand(int32_t id);
    void RandomiseProgram();
    // setProgram and setProgramName of the current program (its own name), then updateDisplay;
    // with refreshList the editors refill their program list first.
    void ReselectCurrent(bool refreshList);
    void WriteProgram(int32_t program, const ProgramImage& image);
    // Shows an editor the notices it has not taken, and on its first idle what stands already.
    void DeliverNotices(CEditorServices* editor);
    void WelcomeEditor(CEditorServices* editor);

    SynthParts parts_;
    ProgramBank bank_;
    ValueStore values_;
    EditorList editors_;
    CMidiLearnTable midiLearn_;
    HeldKeyStates heldKeys_;
    std::unique_ptr<CEngineInterface> engine_;

    // The main thread's own: the saved copies, the temporary bank a read fills, the program
    // clipboard and the chunk handed to the host.
    std::unique_ptr<ProgramImage[]> saved_;
    std::unique_ptr<ProgramImage[]> scratch_;
    ProgramImage clipboard_;
    bool clipboardFull_ = false;
    std::unique_ptr<uint8_t[]> chunk_;

    // Payloads of the editors' notices, read when an editor takes them.
    std::atomic<int32_t> message_{0};
    std::atomic<int32_t> renamedProgram_{-1};
    // Main-thread work raised elsewhere.
    std::atomic<bool> updateDisplayPending_{false};

    // Host threads -> audio thread.
    os::PostedSlots posts_;
    os::SpscQueue<EditorMidi, 256> editorMidi_;
    std::atomic<bool> dropQueue_{false};
    std::atomic<bool> resendValues_{false};
    std::atomic<bool> resetRequested_{false};
    os::TryClaim engineClaim_;

    // The audio thread's own.
    EventQueue queue_;
    os::SlotPost postScratch_[kPostSlotCount] = {};
    std::atomic<int32_t> blockCount_{0};

    // Set by resume under the engine claim, read by blocks under it.
    int32_t subBlockSize_ = kMaxSubBlock;
    int32_t subBlockPos_ = 0;
    const float* outputLeft_ = nullptr;
    const float* outputRight_ = nullptr;
    bool prepared_ = false; // a valid resume built a graph
    std::unique_ptr<float[]> scratchLeft_, scratchRight_;
    int32_t scratchCapacity_ = 0;
};

} // namespace OSVEL
