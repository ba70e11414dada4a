#include "tests/host/vst2/vst2_plugin.h"

#include "os/bounded_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>

namespace testhost
{
namespace
{

constexpr size_t kTextBufferSize = 512;
constexpr unsigned char kUnwritten = 0xA5;

// Which host object answers a callback: found by the effect record once the plug-in is
// loaded; during VSTPluginMain (effect still unknown) the object loading on this thread.
struct Registration
{
    std::atomic<AEffect*> effect{nullptr};
    std::atomic<Vst2Plugin*> host{nullptr};
};
Registration g_registry[64];
thread_local Vst2Plugin* t_loading = nullptr;

std::mutex g_registryMutex;

bool Register(AEffect* effect, Vst2Plugin* host)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto& r : g_registry)
        if (r.host.load() == nullptr)
        {
            r.host.store(host);
            r.effect.store(effect);
            return true;
        }
    return false;
}

void Unregister(Vst2Plugin* host)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto& r : g_registry)
        if (r.host.load() == host)
        {
            r.effect.store(nullptr);
            r.host.store(nullptr);
        }
}

Vst2Plugin* Find(AEffect* effect)
{
    if (effect != nullptr)
        for (auto& r : g_registry)
            if (r.effect.load() == effect)
                return r.host.load();
    return t_loading;
}

} // namespace

int HostLog::count(VstInt32 opcode) const
{
    auto it = opcodeCounts.find(opcode);
    return it == opcodeCounts.end() ? 0 : it->second;
}

Vst2Plugin::Vst2Plugin(const std::string& path, const HostOptions& options)
    : path_(path), options_(options), sampleRate_(options.sampleRate), blockSize_(options.blockSize)
{
}

std::unique_ptr<Vst2Plugin> Vst2Plugin::Load(const std::string& path, const HostOptions& options,
                                             std::string* error)
{
    auto fail = [&](const std::string& message)
    {
        if (error)
            *error = message;
        return nullptr;
    };
    std::unique_ptr<Vst2Plugin> plugin(new Vst2Plugin(path, options));
    // A name without a folder would make dlopen search the library path instead of the file.
    std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    plugin->library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin->library_ == nullptr)
    {
        const char* message = dlerror();
        return fail(std::string("cannot load ") + path + ": " + (message ? message : "unknown error"));
    }
    void* entry = dlsym(plugin->library_, "VSTPluginMain");
    if (entry == nullptr)
        entry = dlsym(plugin->library_, "main");
    if (entry == nullptr)
        return fail(path + " exports neither VSTPluginMain nor main");

    t_loading = plugin.get();
    AEffect* effect = reinterpret_cast<VstPluginMainProc>(entry)(&Vst2Plugin::Callback);
    t_loading = nullptr;
    if (effect == nullptr)
        return fail(path + ": the plug-in gave no effect");
    if (effect->magic != kEffectMagic || effect->dispatcher == nullptr)
        return fail(path + ": not a VST 2.4 effect record");
    plugin->effect_ = effect;
    if (!Register(effect, plugin.get()))
        return fail("too many plug-ins loaded at once");

    plugin->dispatch(effOpen);
    plugin->setSampleRate(options.sampleRate);
    plugin->setBlockSize(options.blockSize);
    return plugin;
}

Vst2Plugin::~Vst2Plugin()
{
    if (effect_ != nullptr)
    {
        if (editorOpen_)
            closeEditor();
        if (running_)
            suspend();
        effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
        effect_ = nullptr;
    }
    Unregister(this);
    if (library_ != nullptr)
        dlclose(library_);
}

VstIntPtr Vst2Plugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string Vst2Plugin::queryText(VstInt32 opcode, VstInt32 index, VstIntPtr value)
{
    unsigned char buffer[kTextBufferSize];
    std::memset(buffer, kUnwritten, sizeof buffer);
    buffer[0] = 0;
    dispatch(opcode, index, value, buffer);
    size_t written = 0;
    for (size_t i = 0; i < sizeof buffer; ++i)
        if (buffer[i] != kUnwritten)
            written = i + 1;
    size_t previous = longestText_.load();
    while (written > previous && !longestText_.compare_exchange_weak(previous, written))
    {
    }
    buffer[sizeof buffer - 1] = 0;
    return std::string(reinterpret_cast<char*>(buffer),
                       strnlen(reinterpret_cast<char*>(buffer), sizeof buffer));
}

std::string Vst2Plugin::effectName()
{
    return queryText(effGetEffectName, 0);
}

std::string Vst2Plugin::vendorString()
{
    return queryText(effGetVendorString, 0);
}

std::string Vst2Plugin::productString()
{
    return queryText(effGetProductString, 0);
}

VstInt32 Vst2Plugin::vendorVersion()
{
    return static_cast<VstInt32>(dispatch(effGetVendorVersion));
}

VstIntPtr Vst2Plugin::canDo(const std::string& text)
{
    std::string copy = text;
    return dispatch(effCanDo, 0, 0, &copy[0]);
}

std::string Vst2Plugin::parameterName(VstInt32 index)
{
    return queryText(effGetParamName, index);
}

std::string Vst2Plugin::parameterLabel(VstInt32 index)
{
    return queryText(effGetParamLabel, index);
}

std::string Vst2Plugin::parameterDisplay(VstInt32 index)
{
    return queryText(effGetParamDisplay, index);
}

std::string Vst2Plugin::programName()
{
    return queryText(effGetProgramName, 0);
}

std::string Vst2Plugin::programNameIndexed(VstInt32 index)
{
    return queryText(effGetProgramNameIndexed, index);
}

void Vst2Plugin::setProgram(VstInt32 index)
{
    dispatch(effBeginSetProgram);
    dispatch(effSetProgram, 0, index);
    dispatch(effEndSetProgram);
}

VstInt32 Vst2Plugin::program()
{
    return static_cast<VstInt32>(dispatch(effGetProgram));
}

bool Vst2Plugin::canBeAutomated(VstInt32 index)
{
    return dispatch(effCanBeAutomated, index) != 0;
}

bool Vst2Plugin::parameterProperties(VstInt32 index, VstParameterProperties* properties)
{
    return dispatch(effGetParameterProperties, index, 0, properties) != 0;
}

float Vst2Plugin::getParameter(VstInt32 index)
{
    return effect_->getParameter(effect_, index);
}

void Vst2Plugin::setParameter(VstInt32 index, float value)
{
    effect_->setParameter(effect_, index, value);
}

void Vst2Plugin::setSampleRate(double rate)
{
    sampleRate_ = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void Vst2Plugin::setBlockSize(VstInt32 frames)
{
    blockSize_ = frames;
    dispatch(effSetBlockSize, 0, frames);
}

void Vst2Plugin::resume()
{
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    running_ = true;
}

void Vst2Plugin::suspend()
{
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    running_ = false;
}

void Vst2Plugin::setPlaying(bool playing)
{
    if (playing != playing_)
        transportChanged_ = true;
    playing_ = playing;
}

void Vst2Plugin::setTimeSignature(VstInt32 numerator, VstInt32 denominator)
{
    numerator_ = numerator;
    denominator_ = denominator;
}

void Vst2Plugin::fillTimeInfo()
{
    double rate = sampleRate_.load();
    std::memset(&time_, 0, sizeof time_);
    time_.samplePos = position_;
    time_.sampleRate = rate;
    time_.tempo = tempo_;
    time_.ppqPos = rate > 0.0 ? position_ / rate * tempo_ / 60.0 : 0.0;
    double quartersPerBar = denominator_ > 0 ? 4.0 * numerator_ / denominator_ : 4.0;
    time_.barStartPos = quartersPerBar > 0.0 && std::isfinite(time_.ppqPos)
                            ? std::floor(time_.ppqPos / quartersPerBar) * quartersPerBar
                            : 0.0;
    time_.timeSigNumerator = numerator_;
    time_.timeSigDenominator = denominator_;
    time_.flags = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
    if (playing_)
        time_.flags |= kVstTransportPlaying;
    if (transportChanged_)
        time_.flags |= kVstTransportChanged;
}

void Vst2Plugin::processBlock(float** inputs, float** outputs, VstInt32 frames)
{
    fillTimeInfo();
    effect_->processReplacing(effect_, inputs, outputs, frames);
    advance(frames);
}

void Vst2Plugin::processBlock(double** inputs, double** outputs, VstInt32 frames)
{
    fillTimeInfo();
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
    advance(frames);
}

void Vst2Plugin::advance(VstInt32 frames)
{
    transportChanged_ = false;
    if (playing_)
        position_ += frames;
}

bool Vst2Plugin::setProcessPrecision(bool doublePrecision)
{
    doublePrecision_ = doublePrecision;
    return dispatch(effSetProcessPrecision, 0,
                    doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32) != 0;
}

VstIntPtr Vst2Plugin::sendMidi(const std::vector<MidiMessage>& messages, int64_t blockStart)
{
    if (messages.empty())
        return 0;
    midi_.assign(messages.size(), VstMidiEvent{});
    events_.assign(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*), 0);
    VstEvents* list = reinterpret_cast<VstEvents*>(events_.data());
    list->numEvents = static_cast<VstInt32>(messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
    {
        VstMidiEvent& e = midi_[i];
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        e.deltaFrames = static_cast<VstInt32>(messages[i].frame - blockStart);
        for (int b = 0; b < 3; ++b)
            e.midiData[b] = static_cast<char>(messages[i].bytes[b]);
        list->events[i] = reinterpret_cast<VstEvent*>(&e);
    }
    return dispatch(effProcessEvents, 0, 0, list);
}

VstIntPtr Vst2Plugin::sendEvents(const std::vector<RawEvent>& records, int64_t blockStart, VstInt32 numEvents)
{
    if (numEvents < 0)
        numEvents = static_cast<VstInt32>(records.size());
    const size_t entries = std::max(records.size(), static_cast<size_t>(numEvents));
    rawRecords_.assign(records.size(), VstMidiEvent{});
    rawEvents_.assign(sizeof(VstEvents) + entries * sizeof(VstEvent*), 0);
    VstEvents* list = reinterpret_cast<VstEvents*>(rawEvents_.data());
    list->numEvents = numEvents;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const RawEvent& r = records[i];
        VstMidiEvent& e = rawRecords_[i];
        e.type = r.type;
        e.byteSize = r.byteSize;
        e.deltaFrames = static_cast<VstInt32>(r.frame - blockStart);
        for (int b = 0; b < 4; ++b)
            e.midiData[b] = static_cast<char>(r.bytes[b]);
        list->events[i] = r.null ? nullptr : reinterpret_cast<VstEvent*>(&e);
    }
    return dispatch(effProcessEvents, 0, 0, list);
}

bool Vst2Plugin::getChunk(bool isPreset, std::vector<uint8_t>* data)
{
    void* chunk = nullptr;
    VstIntPtr size = dispatch(effGetChunk, isPreset ? 1 : 0, 0, &chunk);
    if (size <= 0 || chunk == nullptr)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(chunk);
    data->assign(bytes, bytes + size);
    return true;
}

VstIntPtr Vst2Plugin::setChunk(const std::vector<uint8_t>& data, bool isPreset)
{
    std::vector<uint8_t> copy = data; // the plug-in may not keep or change the host's memory
    return dispatch(effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                    copy.empty() ? nullptr : copy.data());
}

bool Vst2Plugin::editorRect(ERect* rect)
{
    ERect* r = nullptr;
    if (dispatch(effEditGetRect, 0, 0, &r) == 0 || r == nullptr)
        return false;
    *rect = *r;
    return true;
}

bool Vst2Plugin::openEditor(void* parentWindow)
{
    editorOpen_ = dispatch(effEditOpen, 0, 0, parentWindow) != 0;
    return editorOpen_;
}

void Vst2Plugin::idleEditor()
{
    dispatch(effEditIdle);
}

void Vst2Plugin::closeEditor()
{
    dispatch(effEditClose);
    editorOpen_ = false;
}

HostLog Vst2Plugin::log() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

void Vst2Plugin::clearLog()
{
    std::lock_guard<std::mutex> lock(logMutex_);
    log_ = HostLog();
}

VstIntPtr Vst2Plugin::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt)
{
    Vst2Plugin* host = Find(effect);
    if (host == nullptr)
        return opcode == audioMasterVersion ? kVstVersion : 0;
    return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr Vst2Plugin::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    std::lock_guard<std::mutex> lock(logMutex_);
    ++log_.opcodeCounts[opcode];
    if (effect_ == nullptr)
        log_.duringEntry.push_back(opcode);
    switch (opcode)
    {
    case audioMasterVersion:
        return options_.hostVersion;
    case audioMasterCurrentId:
        return effect_ != nullptr ? effect_->uniqueID : 0;
    case audioMasterGetTime:
        return options_.answerTime ? reinterpret_cast<VstIntPtr>(&time_) : 0;
    case audioMasterAutomate:
        log_.automation.push_back({index, opt, editing_[index]});
        return 1;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        editing_[index] = opcode == audioMasterBeginEdit;
        log_.edits.push_back({index, opcode == audioMasterBeginEdit});
        return 1;
    case audioMasterUpdateDisplay:
        ++log_.updateDisplay;
        return 1;
    case audioMasterIOChanged:
        ++log_.ioChanged;
        return 1;
    case audioMasterSizeWindow:
        ++log_.sizeWindow;
        log_.windowWidth = index;
        log_.windowHeight = static_cast<VstInt32>(value);
        return 1;
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(sampleRate_.load());
    case audioMasterGetBlockSize:
        return blockSize_.load();
    case audioMasterWantMidi:
        return 1;
    case audioMasterGetVendorString:
        if (ptr == nullptr)
            return 0;
        os::CopyBounded(static_cast<char*>(ptr), kVstMaxVendorStrLen + 1, "Kestrune test host");
        return 1;
    case audioMasterGetProductString:
        if (ptr == nullptr)
            return 0;
        os::CopyBounded(static_cast<char*>(ptr), kVstMaxProductStrLen + 1, "vst2host");
        return 1;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterCanDo:
    {
        if (ptr == nullptr)
            return 0;
        static const char* const kCan[] = {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                           "sizeWindow", "startStopProcess"};
        for (const char* c : kCan)
            if (std::strcmp(static_cast<const char*>(ptr), c) == 0)
                return 1;
        return 0;
    }
    default:
        log_.unanswered.push_back(opcode);
        return 0;
    }
}

} // namespace testhost
