#include "synth/plugin/vst_effect.h"

#include "os/bounded_copy.h"
#include "os/folders.h"
#include "os/locale_text.h"
#include "os/module.h"
#include "sdk/vst2/plugin_entry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

// The modules' SIMD code relies on 16-byte aligned blocks; the platform's allocator gives them.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "operator new aligns to 16 bytes");

namespace OSVEL
{
namespace
{

constexpr const char* kEffectName = "Marvane1";
constexpr const char* kVendor = "Ostravel";
constexpr const char* kProduct = "Ostravel Marvane1";
// The folder of the user's configuration where the plug-in keeps what all its instances share.
constexpr const char* kConfigFolderName = "Marvane1";

// A MIDI event record must at least reach to the end of its four data bytes (byteSize counts
// from deltaFrames on).
constexpr VstInt32 kMinMidiByteSize = static_cast<VstInt32>(
    offsetof(VstMidiEvent, midiData) + sizeof(VstMidiEvent::midiData) - offsetof(VstMidiEvent, deltaFrames));

// The host's tempo counts only when it says it is valid and it is a usable number.
float TempoOf(const VstTimeInfo* time)
{
    if (time != nullptr && (time->flags & kVstTempoValid) != 0 && time->tempo > 0.0 &&
        time->tempo <= static_cast<double>(FLT_MAX))
        return static_cast<float>(time->tempo);
    return CVSTEffect::kDefaultTempo;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The opcodes hosts send on their main thread only: work the audio thread left for it is done
// before them. (Others, such as parameter texts, may come from any thread.)
bool IsMainThreadOpcode(VstInt32 opcode)
{
    switch (opcode)
    {
    case effOpen:
    case effSetProgram:
    case effSetProgramName:
    case effSetSampleRate:
    case effSetBlockSize:
    case effMainsChanged:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
    case effGetChunk:
    case effSetChunk:
        return true;
    default:
        return false;
    }
}

template <typename Sample> void Silence(Sample** outputs, VstInt32 frames)
{
    std::fill(outputs[0], outputs[0] + frames, Sample(0));
    std::fill(outputs[1], outputs[1] + frames, Sample(0));
}

// Takes a claim for a scope, waiting for its holder to let go; never on the audio thread.
class WaitingClaim
{
public:
    WaitingClaim(os::TryClaim& claim, int32_t who) : claim_(claim) { claim_.takeWaiting(who); }
    ~WaitingClaim() { claim_.release(); }
    WaitingClaim(const WaitingClaim&) = delete;
    WaitingClaim& operator=(const WaitingClaim&) = delete;

private:
    os::TryClaim& claim_;
};

// The texts' view of the object: the current program's values and the host's tempo.
class EffectSource final : public ParameterSource
{
public:
    explicit EffectSource(CVSTEffect& effect) : effect_(effect) {}
    float StoredValue(int32_t index) const override { return effect_.getParameter(index); }
    double HostTempo() const override { return TempoOf(effect_.getTimeInfo(CVSTEffect::kTimeInfoRequest)); }

private:
    CVSTEffect& effect_;
};

} // namespace

AEffect* CVSTEffect::CreateInstance(audioMasterCallback audioMaster, const SynthParts& parts)
{
    if (vst2::HostVersion(audioMaster) == 0)
        return nullptr;
    return (new CVSTEffect(audioMaster, parts))->getAeffect();
}

CVSTEffect::CVSTEffect(audioMasterCallback audioMaster, const SynthParts& parts)
    : AudioEffectX(audioMaster, kProgramCount, kParameterCount), parts_(parts), posts_(kPostSlotCount)
{
    if (!posts_.valid())
        throw std::bad_alloc();
    if (audioMaster != nullptr)
    {
        setNumInputs(0);
        setNumOutputs(2);
        setUniqueID(kUniqueId);
        canProcessReplacing();
        programsAreChunks();
        isSynth();
        canDoubleReplacing();
    }
    if (parts_.createEditor != nullptr)
        parts_.createEditor(*this);

    // Start-up: the bank is all "Init" with program 0 current, and so are the saved copies.
    values_.SetPluginFolder(FolderOf(os::ModulePath()));
    saved_.reset(new ProgramImage[kProgramCount]);
    scratch_.reset(new ProgramImage[kProgramCount]);
    chunk_.reset(new uint8_t[kBankChunkSize]);
    for (int32_t p = 0; p < kProgramCount; ++p)
        bank_.Read(p, saved_[p]);

    // Initialisation.
    values_.ClearNumbers();
    const std::string config = os::ConfigHome();
    midiLearn_.Load(config.empty() ? std::string() : os::JoinPath(config, kConfigFolderName),
                    values_.PluginFolder());
    if (parts_.createEngine != nullptr)
        engine_.reset(parts_.createEngine(this));
    suspend();
}

CVSTEffect::~CVSTEffect()
{
    // A binding made just before the end is kept; the host, closing us, is not called again.
    midiLearn_.SaveIfChanged();
}

VstIntPtr CVSTEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (IsMainThreadOpcode(opcode))
        ServeMainThreadWork();
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

void CVSTEffect::ServeMainThreadWork()
{
    midiLearn_.SaveIfChanged();
    if (updateDisplayPending_.exchange(false, std::memory_order_acq_rel))
        updateDisplay();
}

void CVSTEffect::ServeResetRequest()
{
    if (resetRequested_.exchange(false, std::memory_order_acq_rel) && engine_ && engine_->IsBuilt())
        engine_->ResetEngine();
}

void CVSTEffect::suspend()
{
    // The request is raised before the claim is tried, so a block that holds the claim now
    // serves it when it ends, and one that has looked already serves it when the next begins.
    resetRequested_.store(true, std::memory_order_release);
    if (engineClaim_.tryTake(kHostThread))
    {
        ServeResetRequest();
        engineClaim_.release();
    }
}

void CVSTEffect::resume()
{
    AudioEffectX::resume();
    const VstInt32 frames = blockSize;
    const float rate = sampleRate;
    if (frames < 1 || !(rate > 0.0f))
        return;
    {
        WaitingClaim claim(engineClaim_, kHostThread);
        if (frames != scratchCapacity_)
        {
            // Both made before either is replaced: a failure leaves the old pair.
            std::unique_ptr<float[]> left(new float[static_cast<size_t>(frames)]());
            std::unique_ptr<float[]> right(new float[static_cast<size_t>(frames)]());
            scratchLeft_ = std::move(left);
            scratchRight_ = std::move(right);
            scratchCapacity_ = frames;
        }
        subBlockSize_ = std::min<int32_t>(frames, kMaxSubBlock);
        subBlockPos_ = 0;
        // The queue is the audio thread's: it drops the queued events itself, before it takes
        // the values sent below.
        dropQueue_.store(true, std::memory_order_release);
        ServeResetRequest();
        prepared_ = false;
        if (engine_)
        {
            if (!engine_->IsBuilt() || engine_->SampleRate() != rate ||
                engine_->BlockLength() != subBlockSize_)
                engine_->BuildGraph(rate, subBlockSize_);
            if (engine_->IsBuilt())
            {
                engine_->ResetVoicesAndKnobs();
                outputLeft_ = engine_->OutputLeft();
                outputRight_ = engine_->OutputRight();
                prepared_ = outputLeft_ != nullptr && outputRight_ != nullptr;
            }
        }
    }
    // Every value of the current program goes to the engine again. The audio thread reads
    // them from the bank when it next fills its queue: a value a host thread sets meanwhile is
    // posted after that and wins, so the engine never ends on an older value than the bank's.
    resendValues_.store(true, std::memory_order_release);
    for (VstInt32 i = 0; i < kParameterCount; ++i)
        editors_.Changed(i);
}

void CVSTEffect::PrepareQueue()
{
    if (dropQueue_.exchange(false, std::memory_order_acq_rel))
        queue_.Clear();
    if (queue_.Free() >= kPostSlotCount && resendValues_.exchange(false, std::memory_order_acq_rel))
        for (int32_t i = 0; i < kParameterCount; ++i)
            queue_.QueueEvent(0, kParameterEvent, i, getParameter(i));
    // Only when every post could be queued: otherwise the posts wait for the next block, whose
    // queue starts empty, instead of being lost. They come oldest first, so a program's reset
    // request goes ahead of its values.
    if (queue_.Free() >= kPostSlotCount)
        posts_.drain(postScratch_,
                     [this](int32_t slot, float value)
                     {
                         if (slot == kResetEffectsSlot)
                             queue_.QueueEvent(0, kResetEffectsEvent, 0, 0.0f);
                         else
                             queue_.QueueEvent(0, kParameterEvent, slot, value);
                     });
    EditorMidi midi;
    while (queue_.Free() > 0 && editorMidi_.pop(&midi))
        queue_.QueueEvent(midi.time, kMidiEvent, midi.message, 0.0f);
}

bool CVSTEffect::BeginBlock()
{
    if (!prepared_)
        return false;
    PrepareQueue();
    ServeResetRequest();
    blockCount_.fetch_add(1, std::memory_order_relaxed);
    const float tempo = TempoOf(getTimeInfo(kTimeInfoRequest));
    if (tempo != engine_->Tempo())
        engine_->SetTempo(subBlockPos_, tempo);
    return true;
}

void CVSTEffect::RenderRange(float* left, float* right, int32_t from, int32_t count, int32_t blockFrames)
{
    const int32_t size = subBlockSize_;
    for (int32_t done = 0; done < count;)
    {
        const int32_t start = from + done;
        const int32_t chunk = std::min(count - done, size - subBlockPos_);
        const int32_t end = start + chunk;
        while (queue_.Count() > 0)
        {
            EventRecord& event = queue_.Front();
            // An event stamped at the block's length plays on its last frame.
            if (event.time == blockFrames)
                event.time = blockFrames - 1;
            if (event.time >= end)
                break;
            if (event.type == kResetEffectsEvent)
                engine_->ResetEffects(false);
            else
                engine_->DispatchEvent(event, event.time - start + subBlockPos_);
            queue_.PopFront();
        }
        engine_->ProcessSubBlock(subBlockPos_, chunk);
        std::copy(outputLeft_ + subBlockPos_, outputLeft_ + subBlockPos_ + chunk, left + done);
        std::copy(outputRight_ + subBlockPos_, outputRight_ + subBlockPos_ + chunk, right + done);
        subBlockPos_ = (subBlockPos_ + chunk) % size;
        done += chunk;
    }
}

void CVSTEffect::EndBlock()
{
    // Events stamped after the block are discarded.
    queue_.Clear();
    ServeResetRequest();
}

void CVSTEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    (void)inputs;
    if (sampleFrames <= 0 || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    os::ClaimGuard claim(engineClaim_, kAudioThread);
    if (!claim.held() || !BeginBlock())
        return Silence(outputs, sampleFrames);
    RenderRange(outputs[0], outputs[1], 0, sampleFrames, sampleFrames);
    EndBlock();
}

void CVSTEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames)
{
    (void)inputs;
    if (sampleFrames <= 0 || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    os::ClaimGuard claim(engineClaim_, kAudioThread);
    if (!claim.held() || scratchCapacity_ < 1 || !BeginBlock())
        return Silence(outputs, sampleFrames);
    // Rendered in float, in pieces that fit the scratch buffers, and widened.
    for (int32_t from = 0; from < sampleFrames;)
    {
        const int32_t piece = std::min(sampleFrames - from, scratchCapacity_);
        RenderRange(scratchLeft_.get(), scratchRight_.get(), from, piece, sampleFrames);
        std::copy(scratchLeft_.get(), scratchLeft_.get() + piece, outputs[0] + from);
        std::copy(scratchRight_.get(), scratchRight_.get() + piece, outputs[1] + from);
        from += piece;
    }
    EndBlock();
}

void CVSTEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    processReplacing(inputs, outputs, sampleFrames);
}

VstInt32 CVSTEffect::processEvents(VstEvents* events)
{
    PrepareQueue();
    if (events == nullptr || events->numEvents <= 0)
        return 1;
    for (VstInt32 i = 0; i < events->numEvents && queue_.Free() > 0; ++i)
    {
        const VstEvent* event = events->events[i];
        if (event == nullptr || event->type != kVstMidiType || event->byteSize < kMinMidiByteSize)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        // midiData is a signed char: read as bytes, data bytes kept to 7 bits.
        const auto byte = [midi](int i) { return static_cast<uint8_t>(midi->midiData[i]); };
        const uint8_t status = byte(0);
        // Channel messages only; system messages are not for the engine.
        if (status >= 0xF0)
            continue;
        queue_.QueueEvent(midi->deltaFrames, kMidiEvent,
                          PackMidi(status, byte(1) & 0x7F, byte(2) & 0x7F, byte(3)), 0.0f);
    }
    return 1;
}

void CVSTEffect::setParameter(VstInt32 index, float value)
{
    if (!IsParameterIndex(index))
        return;
    value = ClampUnit(value);
    bank_.SetValue(bank_.CurrentProgram(), index, value);
    editors_.Changed(index);
    posts_.post(index, value);
}

void CVSTEffect::SetParameterFromMidi(VstInt32 index, float value)
{
    if (!IsParameterIndex(index))
        return;
    bank_.SetValue(bank_.CurrentProgram(), index, value);
    editors_.Changed(index);
}

float CVSTEffect::getParameter(VstInt32 index)
{
    return IsParameterIndex(index) ? bank_.Value(bank_.CurrentProgram(), index) : 0.0f;
}

VstInt32 CVSTEffect::getProgram()
{
    return bank_.CurrentProgram();
}

void CVSTEffect::setProgram(VstInt32 program)
{
    if (!ProgramBank::IsProgram(program))
        return;
    bank_.SetCurrentProgram(program);
    // The audio thread clears the effects: posted before the values, it is taken before them.
    posts_.post(kResetEffectsSlot, 0.0f);
    editors_.Notify(EditorNotice::kProgramSelected);
    bank_.SetValue(program, kParamPitchBend, 0.5f);
    // The mod wheel keeps its position across programs.
    for (VstInt32 i = 0; i < kParameterCount; ++i)
        if (i != kParamModWheel)
            setParameter(i, bank_.Value(program, i));
}

void CVSTEffect::SetProgramAtTime(int32_t time, int32_t program)
{
    if (!ProgramBank::IsProgram(program))
        return;
    bank_.SetCurrentProgram(program);
    if (engine_)
        engine_->ResetEffects(false);
    editors_.Notify(EditorNotice::kProgramSelected);
    bank_.SetValue(program, kParamPitchBend, 0.5f);
    for (int32_t i = 0; i < kParameterCount; ++i)
    {
        if (i == kParamModWheel)
            continue;
        editors_.Changed(i);
        if (engine_)
            engine_->ApplyParameter(time, i, bank_.Value(program, i));
    }
    // The host is told on its main thread, never from here.
    updateDisplayPending_.store(true, std::memory_order_release);
}

void CVSTEffect::setProgramName(char* name)
{
    const int32_t program = bank_.CurrentProgram();
    bank_.SetName(program, name);
    NotifyProgramRenamed(program);
}

void CVSTEffect::NotifyProgramRenamed(int32_t program)
{
    // An editor may not have taken an earlier rename of another program yet: it refills its
    // page instead, so no entry keeps an old name.
    const int32_t before = renamedProgram_.exchange(program, std::memory_order_acq_rel);
    if (before >= 0 && before != program)
        editors_.Notify(EditorNotice::kProgramList);
    editors_.Notify(EditorNotice::kProgramRenamed);
}

void CVSTEffect::getProgramName(char* name)
{
    os::CopyBounded(name, kVstMaxProgNameLen + 1, bank_.Name(bank_.CurrentProgram()));
}

bool CVSTEffect::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text)
{
    (void)category;
    if (!ProgramBank::IsProgram(index))
        return false;
    os::CopyBounded(text, kVstMaxProgNameLen + 1, bank_.Name(index));
    return true;
}

void CVSTEffect::getParameterLabel(VstInt32 index, char* label)
{
    ParameterLabel(index, EffectSource(*this), label);
}

void CVSTEffect::getParameterDisplay(VstInt32 index, char* text)
{
    ParameterDisplay(index, getParameter(index), EffectSource(*this), text);
}

void CVSTEffect::getParameterName(VstInt32 index, char* text)
{
    os::CopyBounded(text, kMaxNameChars + 1, ParameterName(index));
}

void CVSTEffect::float2string(float value, char* text, VstInt32 maxLen)
{
    FloatToText(value, text, static_cast<size_t>(std::max<VstInt32>(maxLen, 0)));
}

void CVSTEffect::int2string(VstInt32 value, char* text, VstInt32 maxLen)
{
    IntToText(value, text, static_cast<size_t>(std::max<VstInt32>(maxLen, 0)));
}

bool CVSTEffect::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (index < 0 || index > 1)
        return false;
    char number[16];
    int2string(index + 1, number, 10);
    char label[kVstMaxLabelLen];
    os::FormatText(label, sizeof label, "%s%s", kEffectName, number);
    os::CopyBounded(properties->label, sizeof properties->label, label);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool CVSTEffect::getEffectName(char* name)
{
    os::CopyBounded(name, kVstMaxEffectNameLen + 1, kEffectName);
    return true;
}

bool CVSTEffect::getVendorString(char* text)
{
    os::CopyBounded(text, kVstMaxVendorStrLen + 1, kVendor);
    return true;
}

bool CVSTEffect::getProductString(char* text)
{
    os::CopyBounded(text, kVstMaxProductStrLen + 1, kProduct);
    return true;
}

VstInt32 CVSTEffect::canDo(char* text)
{
    static const char* const kCan[] = {"wantsUTF8Paths", "receiveVstEvents", "receiveVstMidiEvent"};
    for (const char* can : kCan)
        // The whole text, its terminator included; never read further than that.
        if (std::strncmp(text, can, std::strlen(can) + 1) == 0)
            return 1;
    return -1;
}

int32_t CVSTEffect::ApplyEditorUpdates(CEditorServices* editor)
{
    ServeMainThreadWork();
    if (editors_.TakeWelcome(editor))
        WelcomeEditor(editor);
    DeliverNotices(editor);
    return editors_.Deliver(editor, [this](int32_t index) { return getParameter(index); });
}

} // namespace OSVEL
