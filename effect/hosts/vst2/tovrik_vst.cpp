#include "effect/hosts/vst2/tovrik_vst.h"

#include "effect/framework/idle_list.h"
#include "effect/framework/value_text.h"
#include "effect/hosts/common/sub_blocks.h"
#include "effect/hosts/common/tempo_functions.h"
#include "os/bounded_copy.h"
#include "os/byte_order.h"
#include "os/clock.h"
#include "os/x11/pump.h"
#include "sdk/vst2/plugin_entry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

namespace Tovrik
{

namespace
{

constexpr VstInt32 kWheelMessage = VstFourCC('W', 'h', 'e', 'e');
constexpr VstInt32 kWheelIndex = VstFourCC('s', 't', 'C', 'A');
constexpr VstInt32 kWheelIndexAlternative = VstFourCC('s', 't', 'C', 'a');
constexpr VstInt32 kResetMessage = VstFourCC('V', 'R', 'S', 'T');
constexpr VstInt32 kResetIndex = VstFourCC('V', 'm', 'e', 'x');
constexpr int32_t kQueryIndexMask = 0x7FFFFFFF;

// Which adapter this thread is inside of, for the three things that must be known per thread.
thread_local const TovrikVST* t_processing = nullptr;
thread_local const TovrikVST* t_notifying = nullptr;
thread_local const TovrikVST* t_loadingChunk = nullptr;

class ThreadMark
{
public:
    ThreadMark(const TovrikVST*& mark, const TovrikVST* adapter) : mark_(mark), previous_(mark)
    {
        mark = adapter;
    }
    ~ThreadMark() { mark_ = previous_; }
    ThreadMark(const ThreadMark&) = delete;
    ThreadMark& operator=(const ThreadMark&) = delete;

private:
    const TovrikVST*& mark_;
    const TovrikVST* previous_;
};

// The host's tempo as the context's float; one a float cannot hold counts as none.
float ContextTempo(double tempo)
{
    return std::isfinite(tempo) && std::fabs(tempo) <= std::numeric_limits<float>::max()
               ? static_cast<float>(tempo)
               : 0.0f;
}

// The parameter as the host should see it: its own texts and formatters with the given value.
void CopyForDisplay(const CParameter& from, float value, CParameter* to)
{
    to->id = from.id;
    to->valueFormatter = from.valueFormatter;
    to->valueFormatterEx = from.valueFormatterEx;
    std::memcpy(to->key, from.key, sizeof to->key);
    to->shortLabel = from.shortLabel;
    to->longName = from.longName;
    to->unitText = from.unitText;
    to->min = from.min;
    to->max = from.max;
    to->defaultValue = from.defaultValue;
    to->value = value;
    to->skew = from.skew;
    to->automatable = from.automatable;
    to->flag = from.flag;
    to->userData = from.userData;
    to->textSize = from.textSize;
    to->displayType = from.displayType;
    to->editing = from.editing;
    std::memcpy(to->extra, from.extra, sizeof to->extra);
}

} // namespace

TovrikVST::TovrikVST(audioMasterCallback audioMaster, ProductFactory createProduct)
    : AudioEffectX(audioMaster, 1, 0)
{
    defaultTimeInfo_.sampleRate = 44100.0;
    defaultTimeInfo_.tempo = 120.0;
    canProcessReplacing(true);
    programsAreChunks(true);
    canDoubleReplacing(false);
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kUniqueId);
    cEffect.version = 1;

    // The product may report its latency from its constructor: the record takes it, the host
    // hears of it when it reads the record.
    product_ = createProduct != nullptr ? createProduct(this) : nullptr;
    if (product_ == nullptr)
        return;
    try
    {
        attachProduct();
    }
    catch (...)
    {
        delete product_;
        product_ = nullptr;
        throw;
    }
    hostHasEffect_ = true;
}

void TovrikVST::attachProduct()
{
    const int32_t count = std::max<int32_t>(0, product_->getHostParameterCount());
    inbox_.reset(new HostChangeInbox(count));
    if (!inbox_->valid() || !queue_.reserve(count))
        throw std::bad_alloc();
    for (int32_t i = 0; i < count; ++i)
    {
        CParameter* parameter = product_->getHostParameter(i);
        if (parameter == nullptr)
            continue;
        // Appended without the notification attach() gives: the adapter needs no first value.
        if (!parameter->listeners.append(static_cast<ParameterChangeListener*>(this)))
            throw std::bad_alloc();
        inbox_->bind(i, parameter);
    }
    product_->setSampleRate(sampleRate);
    product_->setBlockSize(blockSize);
    numParams = count;
    cEffect.numParams = count;
    setInitialDelay(product_->getLatency());
    bypassDelay_.setDelaySamples(cEffect.initialDelay);
    setEditor(product_->editor);
    if (editor != nullptr)
        editor->setEffect(this);
}

TovrikVST::~TovrikVST()
{
    // The editor belongs to the product; an entry it left in the idle list is never idled again.
    if (editor != nullptr)
        IdleList::Module().remove(editor);
    editor = nullptr;
    queue_.clear();
    // Broadcasts while the product goes away find no product to ask.
    TovrikOS* product = product_;
    product_ = nullptr;
    delete product;
}

VstIntPtr TovrikVST::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == effEditIdle)
    {
        // The host's user-interface thread gives us time: the events waiting on our X connection
        // reach the editors' windows, the editors' timer runs, and what their idle work changed
        // is painted.
        if (editor == nullptr)
            return 0;
        os::x11::Pump();
        IdleList::DriveTimer(os::TickCount());
        os::x11::RunDuePaints();
        return 1;
    }
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

void TovrikVST::suspend()
{
    resumed_.store(false);
    resetProduct();
}

void TovrikVST::resume()
{
    bypassDelay_.setDelaySamples(cEffect.initialDelay);
    resetProduct();
    resumed_.store(true);
}

void TovrikVST::setSampleRate(float rate)
{
    // A rate the product refuses is not taken here either: the sub-blocks keep their length.
    if (!IsUsableSampleRate(rate))
        return;
    AudioEffect::setSampleRate(rate);
    product_->setSampleRate(rate);
}

void TovrikVST::setBlockSize(VstInt32 frames)
{
    if (frames <= 0)
        return;
    AudioEffect::setBlockSize(frames);
    product_->setBlockSize(frames);
}

void TovrikVST::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    if (frames <= 0 || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    if (inputs == nullptr || inputs[0] == nullptr || inputs[1] == nullptr)
    {
        std::memset(outputs[0], 0, sizeof(float) * static_cast<size_t>(frames));
        std::memset(outputs[1], 0, sizeof(float) * static_cast<size_t>(frames));
        return;
    }
    ThreadMark processing(t_processing, this);
    ProductHandOver& handOver = product_->handOver();
    handOver.markBlock(frames);
    ProductHandOver::Scope claim(handOver, ProductHandOver::kAudio);
    if (!claim.held())
    {
        // A host thread works on the product right now: this block does without it.
        passThrough(inputs, outputs, 0, frames);
        return;
    }
    if (resetRequested_.exchange(false))
        product_->reset();
    // A block longer than announced is not a reason to allocate here: the product renders it
    // in pieces of the buses it has.

    const VstTimeInfo* time = getTimeInfo(kTimeInfoRequest);
    if (time == nullptr)
        time = &defaultTimeInfo_;
    DSP::ProcessContext context(1, inputs, outputs, 1, frames);
    context.samplePosition = time->samplePos;
    context.ppqPosition = time->ppqPos;
    context.barStartPosition = time->barStartPos;
    context.tempo = ContextTempo(time->tempo);
    context.samplesToNextBeat = SamplesToNextBeat(getSampleRate(), time->tempo, time->ppqPos);
    context.transportChanged = (time->flags & kVstTransportChanged) != 0;
    context.playing = (time->flags & kVstTransportPlaying) != 0;
    context.cycleActive = (time->flags & kVstTransportCycleActive) != 0;
    context.recording = (time->flags & kVstTransportRecording) != 0;
    context.automationWriting = (time->flags & kVstAutomationWriting) != 0;
    context.automationReading = (time->flags & kVstAutomationReading) != 0;

    inbox_->collect(&queue_);
    queue_.retime(context, getSampleRate());

    const bool bypassed = bypass_.load();
    if (bypassed && !bypassWasOn_)
        bypassDelay_.reset();
    bypassWasOn_ = bypassed;
    ProcessInSubBlocks(&context, frames, SubBlockLength(getSampleRate()), &queue_,
                       [&](DSP::ProcessContext* subBlock, int32_t offset, int32_t n)
                       {
                           if (bypassed)
                               passThrough(inputs, outputs, offset, n);
                           else
                               product_->process(subBlock);
                       });
    queue_.removeApplied();
}

void TovrikVST::passThrough(float** inputs, float** outputs, VstInt32 offset, VstInt32 frames)
{
    for (VstInt32 i = offset; i < offset + frames; ++i)
        bypassDelay_.processStereo(inputs[0] + i, inputs[1] + i, outputs[0] + i, outputs[1] + i);
}

CParameter* TovrikVST::hostParameter(VstInt32 index) const
{
    return inbox_ != nullptr ? inbox_->parameterAt(index) : nullptr;
}

void TovrikVST::setParameter(VstInt32 index, float value)
{
    // The host answering our own automation report on this thread: the value is there already.
    if (t_notifying == this)
        return;
    CParameter* parameter = hostParameter(index);
    if (parameter == nullptr || !std::isfinite(value))
        return;
    inbox_->post(index, ClampToRange(parameter, NormalizedToPlain(parameter, value)));
    // Not processing: nothing would take the change before the next block, so it lands now.
    if (!resumed_.load() && t_processing != this)
    {
        ProductHandOver::Scope claim(product_->handOver(), ProductHandOver::kHostThread);
        if (claim.held())
            applyPostedChanges();
    }
}

float TovrikVST::getParameter(VstInt32 index)
{
    const CParameter* parameter = hostParameter(index);
    return parameter != nullptr ? PlainToNormalized(parameter, inbox_->value(index)) : 0.0f;
}

void TovrikVST::applyPostedChanges()
{
    inbox_->collect(&queue_);
    queue_.apply(std::numeric_limits<int32_t>::max());
    queue_.removeApplied();
}

void TovrikVST::landPostedChanges()
{
    if (inbox_ == nullptr || !inbox_->anyPending() || t_processing == this)
        return;
    using Clock = std::chrono::steady_clock;
    ProductHandOver& handOver = product_->handOver();
    const auto start = Clock::now();
    while (inbox_->anyPending())
    {
        // While audio runs its next block applies them; once it has stopped, this thread does.
        if (!resumed_.load() || !handOver.audioRunning())
        {
            ProductHandOver::Scope claim(handOver, ProductHandOver::kHostThread);
            if (claim.held())
            {
                applyPostedChanges();
                return;
            }
        }
        if (Clock::now() - start > std::chrono::seconds(2))
            return; // never hang the host; what is still posted stays posted
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TovrikVST::resetProduct()
{
    if (!resumed_.load() && t_processing != this)
    {
        ProductHandOver::Scope claim(product_->handOver(), ProductHandOver::kHostThread);
        if (claim.held())
        {
            resetRequested_.store(false);
            product_->reset();
            return;
        }
    }
    resetRequested_.store(true);
}

VstInt32 TovrikVST::getProgram()
{
    return product_->getProgram();
}

void TovrikVST::setProgram(VstInt32 program)
{
    product_->setProgram(program);
}

void TovrikVST::setProgramName(char*) {}

void TovrikVST::getProgramName(char* text)
{
    product_->getProgramName(text);
}

void TovrikVST::getParameterLabel(VstInt32 index, char* text)
{
    const CParameter* parameter = hostParameter(index);
    if (parameter != nullptr)
        GetUnitText(parameter, text, kPluginTextBufferSize);
    else
        text[0] = '\0';
}

void TovrikVST::getParameterDisplay(VstInt32 index, char* text)
{
    if ((index & kReadingDisplayBit) != 0)
    {
        // The text of the plain value the host put into the buffer, with its unit, by the
        // display type alone; the parameter itself is not touched.
        const CParameter* parameter = hostParameter(index & kQueryIndexMask);
        float value;
        std::memcpy(&value, text, sizeof value);
        text[0] = '\0';
        if (parameter == nullptr || std::isnan(value))
            return;
        CParameter query;
        query.min = parameter->min;
        query.max = parameter->max;
        query.displayType = parameter->displayType;
        query.value = ClampToRange(parameter, value);
        ValueToText(&query, text, kPluginTextBufferSize, true, true, true);
        return;
    }
    const CParameter* parameter = hostParameter(index);
    if (parameter == nullptr)
    {
        text[0] = '\0';
        return;
    }
    CParameter shown;
    CopyForDisplay(*parameter, inbox_->value(index), &shown);
    ValueToText(&shown, text, kPluginTextBufferSize, true, false, true);
}

void TovrikVST::getParameterName(VstInt32 index, char* text)
{
    CopyLongName(hostParameter(index), text, kPluginTextBufferSize);
}

VstInt32 TovrikVST::getChunk(void** data, bool isPreset)
{
    landPostedChanges();
    return isPreset ? product_->getChunk(data) : product_->getBankChunk(data);
}

VstInt32 TovrikVST::setChunk(void* data, VstInt32 size, bool isPreset)
{
    // What the host set before the chunk lands first, so the chunk has the last word.
    landPostedChanges();
    bool taken = false;
    {
        ThreadMark loading(t_loadingChunk, this);
        taken = isPreset ? product_->setChunk(data, size) : product_->setBankChunk(data, size);
    }
    // A refused state changed nothing: the host hears so, and has nothing to show anew.
    if (!taken)
        return 0;
    updateDisplay();
    return size;
}

AEffEditor* TovrikVST::getEditor()
{
    return product_->editor;
}

bool TovrikVST::canParameterBeAutomated(VstInt32 index)
{
    const CParameter* parameter = hostParameter(index);
    return parameter != nullptr && parameter->automatable;
}

bool TovrikVST::string2parameter(VstInt32, char*)
{
    return false;
}

bool TovrikVST::getParameterProperties(VstInt32 index, VstParameterProperties* properties)
{
    static_assert(offsetof(VstParameterProperties, future) == 136, "the range travels in the record's tail");
    if (product_ == nullptr || properties == nullptr)
        return false;
    std::memset(properties, 0, sizeof *properties);
    if ((index & kReadingDisplayBit) != 0)
    {
        const CParameter* parameter = hostParameter(index & kQueryIndexMask);
        if (parameter == nullptr)
            return false;
        auto* tail = reinterpret_cast<uint8_t*>(properties->future);
        os::StoreFloatLE(tail + 0, parameter->min);
        os::StoreFloatLE(tail + 4, parameter->max);
        os::StoreFloatLE(tail + 8, parameter->defaultValue);
        tail[12] = 1;
        return true;
    }
    const CParameter* parameter = hostParameter(index);
    if (parameter == nullptr)
        return false;
    properties->displayIndex = static_cast<VstInt16>(index);
    CopyShortLabel(parameter, properties->label, sizeof properties->label);
    os::CopyBounded(properties->shortLabel, sizeof properties->shortLabel, properties->label);
    return true;
}

bool TovrikVST::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    return product_->getProgramNameIndexed(index, text);
}

bool TovrikVST::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (index < 0 || index >= 1 || properties == nullptr)
        return false;
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool TovrikVST::setBypass(bool on)
{
    bypass_.store(on);
    resetProduct();
    return true;
}

VstInt32 TovrikVST::processEvents(VstEvents* events)
{
    if (events == nullptr)
        return 1;
    for (VstInt32 i = 0; i < events->numEvents; ++i)
    {
        VstEvent* event = events->events[i];
        if (event != nullptr && event->type == kVstMidiType)
            product_->processEvent(event);
    }
    return 1;
}

bool TovrikVST::getEffectName(char* text)
{
    vst_strncpy(text, "KRX brusko", kVstMaxEffectNameLen);
    return true;
}

bool TovrikVST::getVendorString(char* text)
{
    vst_strncpy(text, "Vormex", kVstMaxVendorStrLen);
    return true;
}

bool TovrikVST::getProductString(char* text)
{
    vst_strncpy(text, "Kestrunia", kVstMaxProductStrLen);
    return true;
}

VstInt32 TovrikVST::getVendorVersion()
{
    return kVendorVersion;
}

VstIntPtr TovrikVST::vendorSpecific(VstInt32 index, VstIntPtr value, void*, float opt)
{
    if (value == kWheelMessage && (index == kWheelIndex || index == kWheelIndexAlternative))
    {
        if (product_->editor == nullptr)
            return 0;
        product_->editor->onWheel(opt);
        return 1;
    }
    if (value == kResetMessage && index == kResetIndex)
    {
        resetProduct();
        return 1;
    }
    return 0;
}

VstInt32 TovrikVST::canDo(char* text)
{
    if (std::strcmp(text, "receiveVstTimeInfo") == 0 || std::strcmp(text, "bypass") == 0)
        return 1;
    return 0;
}

void TovrikVST::editorIdle()
{
    if (product_->editor != nullptr)
        product_->editor->idle();
}

void TovrikVST::valueChanged(CParameter* parameter)
{
    // A chunk the host is loading is not the user's gesture.
    if (product_ == nullptr || t_loadingChunk == this || !parameter->automatable || !parameter->editing)
        return;
    const int32_t hostIndex = product_->indexOfParameter(parameter);
    if (hostIndex < 0 || !hostHasEffect_)
        return;
    ThreadMark notifying(t_notifying, this);
    callHost(audioMasterAutomate, hostIndex, 0, nullptr, PlainToNormalized(parameter));
}

bool TovrikVST::getHostVendorString(char* text)
{
    char answer[kVstMaxVendorStrLen + 1] = {};
    const bool answered = hostHasEffect_ && AudioEffectX::getHostVendorString(answer);
    // Our callers' buffers hold 64 bytes, terminator included.
    os::CopyBounded(text, kVstMaxVendorStrLen, answer);
    return answered;
}

bool TovrikVST::getHostProductString(char* text)
{
    char answer[kVstMaxProductStrLen + 1] = {};
    const bool answered = hostHasEffect_ && AudioEffectX::getHostProductString(answer);
    os::CopyBounded(text, kVstMaxProductStrLen, answer);
    return answered;
}

int32_t TovrikVST::getHostVendorVersion()
{
    return hostHasEffect_ ? AudioEffectX::getHostVendorVersion() : 0;
}

bool TovrikVST::updateDisplay()
{
    return hostHasEffect_ && AudioEffectX::updateDisplay();
}

bool TovrikVST::ioChanged()
{
    return hostHasEffect_ && AudioEffectX::ioChanged();
}

bool TovrikVST::setInputPairs(int32_t n)
{
    if (n < 0 || n > DSP::ProcessContext::kMaxPairs)
        return false;
    setNumInputs(2 * n);
    return ioChanged();
}

bool TovrikVST::setOutputPairs(int32_t n)
{
    if (n < 0 || n > DSP::ProcessContext::kMaxPairs)
        return false;
    setNumOutputs(2 * n);
    return ioChanged();
}

bool TovrikVST::setLatency(int32_t samples)
{
    if (samples < 0)
        return false;
    setInitialDelay(samples);
    return ioChanged();
}

bool TovrikVST::beginEdit(int32_t index)
{
    return edit(index, true);
}

bool TovrikVST::endEdit(int32_t index)
{
    return edit(index, false);
}

bool TovrikVST::edit(int32_t index, bool begin)
{
    if (product_ == nullptr)
        return false;
    CParameter* parameter = product_->getParameter(index);
    const int32_t hostIndex = product_->indexOfParameter(parameter);
    if (parameter == nullptr || hostIndex < 0)
        return false;
    SetEditing(parameter, begin);
    if (!parameter->automatable || !hostHasEffect_)
        return false;
    return begin ? AudioEffectX::beginEdit(hostIndex) : AudioEffectX::endEdit(hostIndex);
}

AEffect* CreateTovrikVST(audioMasterCallback audioMaster, ProductFactory createProduct)
{
    try
    {
        std::unique_ptr<TovrikVST> adapter(new TovrikVST(audioMaster, createProduct));
        if (adapter->product() == nullptr)
            return nullptr;
        return adapter.release()->getAeffect();
    }
    catch (...)
    {
        return nullptr;
    }
}

AEffect* TovrikVSTMain(audioMasterCallback audioMaster, ProductFactory createProduct)
{
    if (vst2::HostVersion(audioMaster) == 0)
        return nullptr;
    return CreateTovrikVST(audioMaster, createProduct);
}

} // namespace Tovrik
