#pragma once
// A VST 2.4 plug-in loaded by the test host, and the host around it.
//
// Loading: the library is opened with dlopen and entered through its exported
// "VSTPluginMain" (or "main") only, as a host does. The host answers the opcodes the
// plug-ins use: version (2400 unless set otherwise), time info at a settable tempo, position
// and transport, automation, begin/end edit, update display, I/O changed, size window,
// sample rate and block size, vendor and product strings and canDo. What the plug-in asked
// is recorded in a log the tests read.
//
// Threads: load, set-up, queries, chunks and editor calls on one thread (the "main" and
// user-interface thread); processBlock and sendMidi on the audio thread (which may be the
// same); setParameter and getParameter from any thread. The transport setters belong to the
// audio side: call them between blocks. The log may be read at any time.
//
// Lifetime: the destructor suspends the plug-in if it is running, closes its editor, sends
// effClose and unloads the library.

#include "sdk/vst2/vst2_interface.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testhost
{

struct HostOptions
{
    VstInt32 hostVersion = kVstVersion; // the answer to audioMasterVersion
    bool answerTime = true;             // false: audioMasterGetTime answers null
    double sampleRate = 44100.0;
    VstInt32 blockSize = 512;
};

struct AutomationRecord
{
    VstInt32 index;
    float value;
    bool insideEdit; // between audioMasterBeginEdit and audioMasterEndEdit of that index
};

struct EditRecord
{
    VstInt32 index;
    bool begin;
};

// What the plug-in asked of the host.
struct HostLog
{
    std::vector<AutomationRecord> automation;
    std::vector<EditRecord> edits;
    std::map<VstInt32, int> opcodeCounts; // every host opcode the plug-in called
    std::vector<VstInt32> unanswered;     // opcodes the host does not serve (answered 0)
    std::vector<VstInt32> duringEntry; // opcodes called inside VSTPluginMain, before the host had the effect
    int updateDisplay = 0;
    int ioChanged = 0;
    int sizeWindow = 0;
    VstInt32 windowWidth = 0;
    VstInt32 windowHeight = 0;

    int count(VstInt32 opcode) const;
};

struct MidiMessage
{
    int64_t frame;    // frames from the start of the rendering
    uint8_t bytes[3]; // status, data 1, data 2
};

// One record of a hand-made event list, also one that a faulty host might send: any type and
// byte size, any frame, any four data bytes, or a null pointer in place of the record.
struct RawEvent
{
    int64_t frame = 0; // frames from the start of the rendering
    VstInt32 type = kVstMidiType;
    VstInt32 byteSize = static_cast<VstInt32>(sizeof(VstMidiEvent));
    uint8_t bytes[4] = {};
    bool null = false;
};

class Vst2Plugin
{
public:
    // Null with a message when the library cannot be opened, has no entry, or gives no
    // valid effect (for example because the host's version answer was 0).
    static std::unique_ptr<Vst2Plugin> Load(const std::string& path, const HostOptions& options,
                                            std::string* error);
    ~Vst2Plugin();
    Vst2Plugin(const Vst2Plugin&) = delete;
    Vst2Plugin& operator=(const Vst2Plugin&) = delete;

    AEffect* effect() const { return effect_; }
    const std::string& path() const { return path_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);

    // Identity and parameters. Text queries pass a buffer far larger than the interface
    // promises and check that the plug-in kept the bound.
    std::string effectName();
    std::string vendorString();
    std::string productString();
    VstInt32 vendorVersion();
    VstIntPtr canDo(const std::string& text);
    VstInt32 parameterCount() const { return effect_->numParams; }
    std::string parameterName(VstInt32 index);
    std::string parameterLabel(VstInt32 index);
    std::string parameterDisplay(VstInt32 index);
    std::string programName();
    std::string programNameIndexed(VstInt32 index);
    void setProgram(VstInt32 index);
    VstInt32 program();
    bool canBeAutomated(VstInt32 index);
    bool parameterProperties(VstInt32 index, VstParameterProperties* properties);
    float getParameter(VstInt32 index);
    void setParameter(VstInt32 index, float value);
    // The longest text the plug-in wrote into a host buffer so far (characters, no terminator).
    size_t longestText() const { return longestText_.load(); }

    // Set-up, as hosts do it before processing: sample rate, block size, then resume.
    void setSampleRate(double rate);
    void setBlockSize(VstInt32 frames);
    double sampleRate() const { return sampleRate_.load(); }
    VstInt32 blockSize() const { return blockSize_.load(); }
    void resume();  // effMainsChanged 1 and effStartProcess
    void suspend(); // effStopProcess and effMainsChanged 0
    bool running() const { return running_; }

    // Audio thread: fills the time info for this block, calls processReplacing, then moves
    // the position on when the transport plays.
    void processBlock(float** inputs, float** outputs, VstInt32 frames);
    // The same through processDoubleReplacing (after setProcessPrecision(true)).
    void processBlock(double** inputs, double** outputs, VstInt32 frames);
    // effSetProcessPrecision, while suspended; true when the plug-in accepted.
    bool setProcessPrecision(bool doublePrecision);
    bool doublePrecision() const { return doublePrecision_; }
    // Audio thread: hands the messages to the plug-in as one VstEvents list (deltaFrames
    // relative to the next block).
    VstIntPtr sendMidi(const std::vector<MidiMessage>& messages, int64_t blockStart);
    // Audio thread: hands the records over as one VstEvents list that claims numEvents
    // entries (the records' number when negative); entries beyond the records are null.
    VstIntPtr sendEvents(const std::vector<RawEvent>& records, int64_t blockStart, VstInt32 numEvents = -1);

    // Transport (audio side, between blocks).
    void setTempo(double bpm) { tempo_ = bpm; }
    void setPosition(double samples) { position_ = samples; }
    void setPlaying(bool playing);
    void setTimeSignature(VstInt32 numerator, VstInt32 denominator);
    double position() const { return position_; }
    const VstTimeInfo& lastTimeInfo() const { return time_; }

    // State chunks (isPreset: the current program; otherwise the bank).
    bool getChunk(bool isPreset, std::vector<uint8_t>* data);
    VstIntPtr setChunk(const std::vector<uint8_t>& data, bool isPreset);

    // Editor, on the user-interface thread.
    bool hasEditor() const { return (effect_->flags & effFlagsHasEditor) != 0; }
    bool editorRect(ERect* rect);
    bool openEditor(void* parentWindow);
    void idleEditor();
    void closeEditor();
    bool editorOpen() const { return editorOpen_; }

    HostLog log() const;
    void clearLog();

private:
    Vst2Plugin(const std::string& path, const HostOptions& options);
    static VstIntPtr Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    std::string queryText(VstInt32 opcode, VstInt32 index, VstIntPtr value = 0);
    void fillTimeInfo();
    void advance(VstInt32 frames);

    std::string path_;
    HostOptions options_;
    void* library_ = nullptr;
    AEffect* effect_ = nullptr;
    std::atomic<double> sampleRate_;
    std::atomic<VstInt32> blockSize_;
    bool running_ = false;
    bool editorOpen_ = false;
    bool doublePrecision_ = false;
    std::atomic<size_t> longestText_{0};

    // Audio side.
    double tempo_ = 120.0;
    double position_ = 0.0;
    bool playing_ = false;
    bool transportChanged_ = true;
    VstInt32 numerator_ = 4;
    VstInt32 denominator_ = 4;
    VstTimeInfo time_{};
    std::vector<uint8_t> events_; // VstEvents with room for the pointers
    std::vector<VstMidiEvent> midi_;
    std::vector<uint8_t> rawEvents_;
    std::vector<VstMidiEvent> rawRecords_;

    mutable std::mutex logMutex_;
    HostLog log_;
    std::map<VstInt32, bool> editing_; // under logMutex_
};

} // namespace testhost
