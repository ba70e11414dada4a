#pragma once
// A small in-process host for the plug-in object: a callback with settable answers (version,
// time information), and a plug-in made through the entry with the recording engine, set up,
// fed and closed the way hosts do it.
//
// Threads: the answers are set before the plug-in runs and only read while it does.

#include "synth/editor/gui_editor.h"
#include "synth/plugin/vst_effect.h"
#include "tests/synth/plugin/recording_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace synthtest
{

// What the plug-in reported for automation: a value (begin false, end false) or a gesture's edge.
struct HostAutomation
{
    VstInt32 index;
    float value;
    bool begin;
    bool end;
    bool operator==(const HostAutomation& other) const
    {
        return index == other.index && value == other.value && begin == other.begin && end == other.end;
    }
};

struct HostAnswers
{
    VstInt32 version = kVstVersion;
    bool answerTime = true;
    VstTimeInfo time{};
    int timeRequests = 0;
    int updateDisplays = 0;
    // Reported on the user-interface thread only (the tests read it there).
    std::vector<HostAutomation> automation;

    HostAnswers()
    {
        time.tempo = 120.0;
        time.sampleRate = 44100.0;
        time.flags = kVstTempoValid | kVstPpqPosValid;
    }
};

inline HostAnswers& Answers()
{
    static HostAnswers answers;
    return answers;
}

inline VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt)
{
    (void)effect;
    (void)ptr;
    HostAnswers& a = Answers();
    switch (opcode)
    {
    case audioMasterAutomate:
        a.automation.push_back({index, opt, false, false});
        return 1;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        a.automation.push_back({index, 0.0f, opcode == audioMasterBeginEdit, opcode == audioMasterEndEdit});
        return 1;
    case audioMasterVersion:
        return a.version;
    case audioMasterGetTime:
        ++a.timeRequests;
        (void)value;
        return a.answerTime ? reinterpret_cast<VstIntPtr>(&a.time) : 0;
    case audioMasterWantMidi:
        return 1;
    case audioMasterUpdateDisplay:
        ++a.updateDisplays;
        return 1;
    default:
        return 0;
    }
}

inline OSVEL::SynthParts RecordingParts()
{
    OSVEL::SynthParts parts;
    parts.createEngine = &CreateRecordingEngine;
    parts.createEditor = &VSTGUI::CGuiEditor::Create;
    return parts;
}

struct Midi
{
    int32_t time;
    uint8_t status, data1, data2;
};

// A VstEvents list of MIDI messages, made once and handed over as often as wanted without
// allocating (as the audio thread must).
class MidiList
{
public:
    explicit MidiList(const std::vector<Midi>& messages)
        : records_(messages.size()), storage_(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*), 0)
    {
        list()->numEvents = static_cast<VstInt32>(messages.size());
        // The host allocates the pointers past the two the record declares.
        auto** entries = reinterpret_cast<VstEvent**>(storage_.data() + offsetof(VstEvents, events));
        for (size_t i = 0; i < messages.size(); ++i)
        {
            VstMidiEvent& e = records_[i];
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            e.deltaFrames = messages[i].time;
            e.midiData[0] = static_cast<char>(messages[i].status);
            e.midiData[1] = static_cast<char>(messages[i].data1);
            e.midiData[2] = static_cast<char>(messages[i].data2);
            entries[i] = reinterpret_cast<VstEvent*>(&e);
        }
    }
    VstEvents* list() { return reinterpret_cast<VstEvents*>(storage_.data()); }

private:
    std::vector<VstMidiEvent> records_;
    std::vector<uint8_t> storage_;
};

// A plug-in object made through CreateInstance; closed through the dispatcher as hosts do.
class TestPlugin
{
public:
    explicit TestPlugin(const OSVEL::SynthParts& parts = RecordingParts())
    {
        Answers() = HostAnswers();
        effect_ = OSVEL::CVSTEffect::CreateInstance(&HostCallback, parts);
    }
    ~TestPlugin()
    {
        if (effect_ != nullptr)
            effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
    }
    TestPlugin(const TestPlugin&) = delete;
    TestPlugin& operator=(const TestPlugin&) = delete;

    AEffect* effect() const { return effect_; }
    OSVEL::CVSTEffect& object() const { return *static_cast<OSVEL::CVSTEffect*>(effect_->object); }
    RecordingEngine& engine() const { return EngineOf(object()); }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f)
    {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }

    // Sample rate, block size, resume, as hosts set a plug-in up.
    void start(float rate = 44100.0f, VstInt32 blockSize = 512)
    {
        dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        dispatch(effSetBlockSize, 0, blockSize);
        dispatch(effMainsChanged, 0, 1);
    }
    // Renders one block of frames into left() / right().
    void render(VstInt32 frames)
    {
        left_.assign(static_cast<size_t>(std::max<VstInt32>(frames, 0)), 99.0f);
        right_.assign(left_.size(), 99.0f);
        float* outputs[2] = {left_.data(), right_.data()};
        effect_->processReplacing(effect_, nullptr, outputs, frames);
    }
    void renderDouble(VstInt32 frames)
    {
        leftDouble_.assign(static_cast<size_t>(std::max<VstInt32>(frames, 0)), 99.0);
        rightDouble_.assign(leftDouble_.size(), 99.0);
        double* outputs[2] = {leftDouble_.data(), rightDouble_.data()};
        effect_->processDoubleReplacing(effect_, nullptr, outputs, frames);
    }
    VstIntPtr sendMidi(const std::vector<Midi>& messages)
    {
        midi_ = std::make_unique<MidiList>(messages);
        return dispatch(effProcessEvents, 0, 0, midi_->list());
    }

    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }
    const std::vector<double>& leftDouble() const { return leftDouble_; }
    const std::vector<double>& rightDouble() const { return rightDouble_; }

private:
    AEffect* effect_ = nullptr;
    std::vector<float> left_, right_;
    std::vector<double> leftDouble_, rightDouble_;
    std::unique_ptr<MidiList> midi_;
};

} // namespace synthtest
