/*
 * Runs the product as a VST 3 component and controller in one object, translating between the
 * host's normalized values and the product's plain ones. Startup publishes a wrapper per usable
 * host parameter, and that table then serves host calls, editor gestures and the audio thread
 * alike. In a block, incoming changes go into the queue, the product renders in sub-blocks that
 * consume it, and changes the product made itself go out afterwards. The wrappers keep track of
 * which side last set a value, so that host changes do not echo back. State travels as a length
 * followed by the product's chunk, checked before the product sees it.
 */
#include "effect/hosts/vst3/tovrik_vst3.h"

#include "effect/framework/chunk_container.h"
#include "effect/hosts/common/sub_blocks.h"
#include "effect/hosts/common/tempo_functions.h"
#include "effect/hosts/vst3/tovrik_vst3_editor_view.h"
#include "effect/hosts/vst3/vst3_parameter.h"
#include "os/byte_order.h"
#include "sdk/vst3/stream_io.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace Tovrik
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Host values come as doubles of any kind; parameters take 0..1 (NaN as 0).
float UnitInterval(ParamValue v)
{
    // NaN fails both comparisons and so ends at 0; 1.7 becomes 1 and -0.2 becomes 0.
    return v > 1.0 ? 1.0f : (v >= 0.0 ? static_cast<float>(v) : 0.0f);
}

double FiniteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

// Loading compares the stored length with this before it allocates, and saving uses the same
// bound, so whatever is written passes the check on the way back.
const int32 Tovrik_VST3::kMaxStateSize =
    ChunkContainer::kHeaderSize + static_cast<int32>(ChunkContainer::kMaxUnpackedSize);

Tovrik_VST3::Tovrik_VST3(ProductFactory createProduct)
{
    // Without a factory, or when it returns null, product stays null; the object still exists, and
    // initialize then reports kInternalError.
    if (createProduct)
        product = createProduct(this);
}

Tovrik_VST3::~Tovrik_VST3()
{
    queue.clear();
    views.clear();
    // Set only once every parameter was published. The listener has to come off while the
    // product's parameters still exist, hence before the delete.
    if (listening && product)
    {
        const int32_t count = product->getHostParameterCount();
        for (int32_t i = 0; i < count; ++i)
            ParameterChangeListener::detach(this, product->getHostParameter(i));
    }
    // The product and its parameters go first; the wrappers (released by the base) never touch
    // them again.
    delete product;
    product = nullptr;
}

tresult PLUGIN_API Tovrik_VST3::initialize(FUnknown* context)
{
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk)
        return result;
    // Adding a bus can throw, and no exception may cross the plug-in interface into the host, so
    // it becomes a result code here.
    try
    {
        addAudioInput(u"Stereo In", SpeakerArr::kStereo);
        addAudioOutput(u"Stereo Out", SpeakerArr::kStereo);
    }
    catch (...)
    {
        removeAudioBusses();
        return kOutOfMemory;
    }
    if (!product)
        return kInternalError;
    if (!publishParameters() || !queue.reserve(product->getHostParameterCount()))
        return kOutOfMemory;
    // The product starts from the values already in processSetup, because setupProcessing later
    // passes on only what differs from them.
    product->setSampleRate(static_cast<float>(processSetup.sampleRate));
    product->setBlockSize(processSetup.maxSamplesPerBlock);
    return kResultOk;
}

bool Tovrik_VST3::publishParameters()
{
    // A host may initialize again after terminate; the parameters are still there then.
    if (parameters.getParameterCount() > 0)
        return true;
    const int32_t count = product->getHostParameterCount();
    try
    {
        wrappers.reserve(static_cast<size_t>(std::max(count, 0)));
        // Indexed by host index, with null for a gap. If host index 2 of 5 has no parameter,
        // wrappers holds four entries while id 3 still finds host parameter 3.
        wrappersById.assign(static_cast<size_t>(std::max(count, 0)), nullptr);
        for (int32_t i = 0; i < count; ++i)
        {
            CParameter* parameter = product->getHostParameter(i);
            if (!parameter)
                continue;
            auto* wrapper = new VST3Parameter(parameter, static_cast<ParamID>(i));
            wrapper->setEditTarget(this);
            // From here the container owns the wrapper; wrappers and wrappersById hold plain
            // pointers that must not outlive it.
            parameters.addParameter(wrapper);
            wrappers.push_back(wrapper);
            wrappersById[static_cast<size_t>(i)] = wrapper;
            ParameterChangeListener::attach(this, parameter);
        }
    }
    catch (...)
    {
        // Out of memory: none of it stays, and no product parameter keeps a listener that goes.
        for (VST3Parameter* wrapper : wrappers)
            ParameterChangeListener::detach(wrapper, wrapper->wrapped());
        for (int32_t i = 0; i < count; ++i)
            ParameterChangeListener::detach(this, product->getHostParameter(i));
        // The plain pointers are dropped before removeAll releases the wrappers they point to.
        wrappers.clear();
        wrappersById.clear();
        parameters.removeAll();
        return false;
    }
    listening = true;
    return true;
}

tresult PLUGIN_API Tovrik_VST3::terminate()
{
    // Every open view is removed (its editor closes); the views themselves stay the host's.
    const std::vector<Tovrik_VST3_EditorView*> open = views;
    // The loop runs over a copy because forgetView erases from views when a view is destroyed,
    // which would invalidate iterators into the member.
    for (Tovrik_VST3_EditorView* view : open)
    {
        if (view->isAttached())
            view->removed();
    }
    return SingleComponentEffect::terminate();
}

tresult PLUGIN_API Tovrik_VST3::setupProcessing(ProcessSetup& setup)
{
    // Checked before anything changes: a refused setup leaves the product as it was. A rate the
    // product refuses (none, or outside what any host uses) is refused here as a whole.
    if (!IsUsableSampleRate(setup.sampleRate))
        return kResultFalse;
    // Copied first, since the base call replaces processSetup with the new values and the
    // comparisons below need the old ones.
    const ProcessSetup previous = processSetup;
    const tresult result = SingleComponentEffect::setupProcessing(setup);
    if (result != kResultOk)
        return result;
    if (product)
    {
        if (setup.sampleRate != previous.sampleRate)
            product->setSampleRate(static_cast<float>(setup.sampleRate));
        // Compared with the previous setup only: going from 512 to 256 makes no call, and a later
        // 384 does call setBlockSize(384).
        if (setup.maxSamplesPerBlock > previous.maxSamplesPerBlock)
            product->setBlockSize(setup.maxSamplesPerBlock);
    }
    return kResultOk;
}

VST3Parameter* Tovrik_VST3::getWrapper(ParamID id) const
{
    // ParamID is unsigned, so this one comparison covers every id outside the table, and before
    // publishing, when the table is empty, each id gives null.
    return id < wrappersById.size() ? wrappersById[id] : nullptr;
}

void Tovrik_VST3::queueInputChanges(IParameterChanges* changes)
{
    if (!changes)
        return;
    const int32 count = changes->getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        IParamValueQueue* points = changes->getParameterData(i);
        if (!points)
            continue;
        VST3Parameter* wrapper = getWrapper(points->getParameterId());
        // A parameter the user is dragging in the editor follows the user.
        if (!wrapper || wrapper->isEditing())
            continue;
        // Only the value at the end of the block counts: changes apply at its start.
        const int32 last = points->getPointCount() - 1;
        int32 offset = 0;
        ParamValue value = 0.0;
        // An empty queue gives last = -1 and is skipped. With points 0.2 at frame 10 and 0.8 at
        // frame 300, 0.8 is taken and queued at frame 0; the offset read here is not used.
        if (last < 0 || points->getPoint(last, offset, value) != kResultOk)
            continue;
        CParameter* parameter = wrapper->wrapped();
        const float plain = NormalizedToPlain(parameter, UnitInterval(value));
        // The wrapper is given the value limited to the parameter's range, and before the block
        // applies the queued change, so it can tell this change from one of the product's own.
        wrapper->hostSets(ClampToRange(parameter, plain));
        queue.insert(0, plain, parameter);
    }
}

tresult PLUGIN_API Tovrik_VST3::process(ProcessData& data)
{
    // Taken even from calls without audio; they wait in the queue for the next block with audio.
    queueInputChanges(data.inputParameterChanges);
    // Hosts may call process without buses just to deliver parameter changes, so this counts as
    // success and the queue keeps its entries.
    if (!product || data.numInputs < 1 || data.numOutputs < 1 || !data.inputs || !data.outputs)
        return kResultOk;
    // A block longer than announced is rendered all the same: the product runs it in pieces of
    // its buses, without allocating, where refusing it would leave the host's buffers unwritten.
    if (data.numSamples < 0 || data.symbolicSampleSize != kSample32)
        return kResultFalse;
    const AudioBusBuffers& input = data.inputs[0];
    const AudioBusBuffers& output = data.outputs[0];
    if (data.numSamples == 0 || input.numChannels < 2 || output.numChannels < 2 || !input.channelBuffers32 ||
        !output.channelBuffers32 || !input.channelBuffers32[0] || !input.channelBuffers32[1] ||
        !output.channelBuffers32[0] || !output.channelBuffers32[1])
        return kResultOk;
    processAudio(data);
    // Runs after rendering so that changes the product made during this block leave with it. Calls
    // that returned earlier report nothing; those changes stay with their wrappers.
    reportOutputChanges(data.outputParameterChanges);
    return kResultOk;
}

void Tovrik_VST3::processAudio(ProcessData& data)
{
    DSP::ProcessContext context(1, data.inputs[0].channelBuffers32, data.outputs[0].channelBuffers32, 1,
                                data.numSamples);
    // Stays 0 when the host gives no usable tempo. A NaN tempo fails the range test below and also
    // leaves 0.
    double tempo = 0.0;
    if (const Vst::ProcessContext* host = data.processContext)
    {
        // Fields the host does not mark valid are not read.
        const uint32 state = host->state;
        context.samplePosition = static_cast<double>(host->projectTimeSamples);
        if (state & Vst::ProcessContext::kProjectTimeMusicValid)
            context.ppqPosition = FiniteOrZero(host->projectTimeMusic);
        if (state & Vst::ProcessContext::kBarPositionValid)
            context.barStartPosition = FiniteOrZero(host->barPositionMusic);
        if ((state & Vst::ProcessContext::kTempoValid) && host->tempo > 0.0 && host->tempo <= 1.0e6)
            tempo = host->tempo;
        context.playing = (state & Vst::ProcessContext::kPlaying) != 0;
        context.cycleActive = (state & Vst::ProcessContext::kCycleActive) != 0;
        context.recording = (state & Vst::ProcessContext::kRecording) != 0;
    }
    context.tempo = static_cast<float>(tempo);
    context.transportChanged = true;
    context.automationWriting = true;
    context.automationReading = true;
    // Needs the final tempo and ppqPosition, so it comes after the host's fields were read.
    context.samplesToNextBeat = SamplesToNextBeat(processSetup.sampleRate, tempo, context.ppqPosition);

    TovrikOS* target = product;
    product->handOver().markBlock(data.numSamples);
    // The sub-block length follows the sample rate: about 2 ms is about 96 frames at 48 kHz. The
    // queue goes along so that its changes are applied as the pieces run.
    ProcessInSubBlocks(&context, data.numSamples, SubBlockLengthOfWholeRate(processSetup.sampleRate), &queue,
                       [target](DSP::ProcessContext* subBlock, int32_t, int32_t)
                       { target->process(subBlock); });
    // Emptied only after a rendered block; entries left here would be applied again in the next
    // one.
    queue.clear();
}

void Tovrik_VST3::reportOutputChanges(IParameterChanges* changes)
{
    if (!changes)
        return;
    for (VST3Parameter* wrapper : wrappers)
    {
        float plain = 0.0f;
        // Hands over a pending change, which must then be settled by exactly one of reportFailed
        // or reported below.
        if (!wrapper->takeChange(&plain))
            continue;
        int32 index = 0;
        IParamValueQueue* points = changes->addParameterData(wrapper->getInfo().id, index);
        const ParamValue value = UnitInterval(PlainToNormalized(wrapper->wrapped(), plain));
        if (!points || points->addPoint(0, value, index) != kResultOk)
        {
            // It goes out with a later block.
            wrapper->reportFailed();
            continue;
        }
        wrapper->reported(plain);
    }
}

tresult PLUGIN_API Tovrik_VST3::setParamNormalized(ParamID id, ParamValue value)
{
    VST3Parameter* wrapper = getWrapper(id);
    if (!wrapper)
        return kResultFalse;
    CParameter* parameter = wrapper->wrapped();
    // Told to the wrapper before setNormalized, so that the value is already known as the host's
    // when the parameter is set.
    wrapper->hostSets(ClampToRange(parameter, NormalizedToPlain(parameter, UnitInterval(value))));
    wrapper->setNormalized(value);
    return kResultOk;
}

ParamValue PLUGIN_API Tovrik_VST3::getParamNormalized(ParamID id)
{
    VST3Parameter* wrapper = getWrapper(id);
    // Answers from the wrapper's cached value; an unknown id reads as 0.
    return wrapper ? wrapper->cachedNormalized() : 0.0;
}

IPlugView* PLUGIN_API Tovrik_VST3::createView(FIDString name)
{
    if (!name || std::strcmp(name, ViewType::kEditor) != 0 || !product || !product->editor)
        return nullptr;
    auto* view = new (std::nothrow) Tovrik_VST3_EditorView(this);
    if (!view)
        return nullptr;
    try
    {
        views.push_back(view);
    }
    catch (...)
    {
        // Drops the only reference, so the view is destroyed and its destructor gives back the
        // reference it took on the adapter. It also calls forgetView, which therefore has to
        // accept a view that was never listed.
        view->release();
        return nullptr;
    }
    return view;
}

void Tovrik_VST3::forgetView(Tovrik_VST3_EditorView* view)
{
    const auto found = std::find(views.begin(), views.end(), view);
    if (found != views.end())
        views.erase(found);
}

bool Tovrik_VST3::setEditing(int32_t index, bool editing, ParamID* id)
{
    if (!product)
        return false;
    CParameter* parameter = product->getParameter(index);
    // Gestures arrive with the position in the product's full list, while ids are host indices: a
    // parameter at position 12 that is host parameter 5 gets id 5. One the host does not know ends
    // in false below.
    const int32_t hostIndex = product->indexOfParameter(parameter);
    VST3Parameter* wrapper = hostIndex >= 0 ? getWrapper(static_cast<ParamID>(hostIndex)) : nullptr;
    if (!parameter || !wrapper)
        return false;
    SetEditing(parameter, editing);
    // This mark makes queueInputChanges skip the host's values during the drag. It is set even for
    // a parameter that is not automatable, where the false result only keeps the gesture from the
    // host.
    wrapper->setEditing(editing);
    *id = static_cast<ParamID>(hostIndex);
    return parameter->automatable;
}

bool Tovrik_VST3::beginEdit(int32_t index)
{
    ParamID id = 0;
    return setEditing(index, true, &id) && SingleComponentEffect::beginEdit(id) == kResultOk;
}

bool Tovrik_VST3::endEdit(int32_t index)
{
    ParamID id = 0;
    // The editing mark is cleared first, whether or not the host accepts the end of the gesture.
    return setEditing(index, false, &id) && SingleComponentEffect::endEdit(id) == kResultOk;
}

void Tovrik_VST3::valueChanged(CParameter*) {}

tresult Tovrik_VST3::loadComponentState(IBStream* state)
{
    if (!state || !product)
        return kResultFalse;
    uint8 header[4];
    if (!ReadExact(state, header, sizeof header))
        return kResultFalse;
    const int32 length = os::LoadI32LE(header);
    const int64 left = BytesLeft(state);
    // A negative left means the stream cannot tell its size, and then only ReadExact finds a short
    // one. The header 10 27 00 00 gives 10000; with 1200 bytes left it is refused before anything
    // is allocated.
    if (length <= 0 || length > kMaxStateSize || (left >= 0 && left < length))
        return kResultFalse;
    std::unique_ptr<uint8[]> chunk(new (std::nothrow) uint8[static_cast<size_t>(length)]);
    if (!chunk)
        return kOutOfMemory;
    // Read completely into a buffer of our own first, so a stream that breaks off never reaches
    // the product.
    if (!ReadExact(state, chunk.get(), length))
        return kResultFalse;
    // A state the product refuses changed nothing: the host hears so and nothing restarts.
    if (!product->setChunk(chunk.get(), length))
        return kResultFalse;
    // The host set these values itself: they are not reported back, the host reads them anew.
    for (VST3Parameter* wrapper : wrappers)
        wrapper->hostKnowsCurrentValue();
    if (componentHandler)
        componentHandler->restartComponent(kParamValuesChanged);
    return kResultOk;
}

tresult Tovrik_VST3::saveComponentState(IBStream* state)
{
    if (!state || !product)
        return kResultFalse;
    // getChunk sets this pointer to memory that is not freed here.
    void* chunk = nullptr;
    const int32 length = product->getChunk(&chunk);
    // A state this adapter could not read back is not written either.
    if (length <= 0 || length > kMaxStateSize || !chunk)
        return kResultFalse;
    uint8 header[4];
    os::StoreI32LE(header, length);
    // The length goes first, as loading expects; a chunk of 10000 bytes takes 10004 in the stream.
    if (!WriteExact(state, header, sizeof header) || !WriteExact(state, chunk, length))
        return kResultFalse;
    return kResultOk;
}

// The component state carries everything, so there is no separate controller state to read or
// write.
tresult Tovrik_VST3::loadControllerState(IBStream*)
{
    return kResultFalse;
}

tresult Tovrik_VST3::saveControllerState(IBStream*)
{
    return kResultFalse;
}

} // namespace Tovrik
