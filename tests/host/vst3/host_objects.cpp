#include "tests/host/vst3/host_objects.h"

#include "os/utf16_text.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vst3host
{
namespace
{

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Drops every entry of handler, giving back the reference each one held; false when none was there.
template <typename Entry, typename Handler> bool RemoveEntries(std::vector<Entry>& entries, Handler* handler)
{
    const auto size = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& entry)
                                 {
                                     if (entry.handler != handler)
                                         return false;
                                     entry.handler->release();
                                     return true;
                                 }),
                  entries.end());
    return entries.size() != size;
}

} // namespace

// --- RunLoop

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    handler->addRef();
    events.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    return RemoveEntries(events, handler) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    handler->addRef();
    const auto interval = static_cast<int64_t>(milliseconds);
    timers.push_back({handler, interval, NowMs() + interval});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    return RemoveEntries(timers, handler) ? kResultOk : kResultFalse;
}

void RunLoop::pump(int milliseconds)
{
    const int64_t end = NowMs() + milliseconds;
    for (;;)
    {
        const int64_t now = NowMs();
        if (now >= end)
            break;
        int64_t wait = end - now;
        for (const TimerEntry& timer : timers)
            wait = std::min(wait, std::max<int64_t>(0, timer.dueMs - now));

        std::vector<pollfd> fds;
        for (const EventEntry& entry : events)
            fds.push_back({entry.fd, POLLIN, 0});
        poll(fds.empty() ? nullptr : fds.data(), fds.size(), static_cast<int>(wait));

        // Handlers may unregister themselves (or others) while being called: work on copies and
        // call only what is still registered.
        const std::vector<EventEntry> ready = events;
        for (size_t i = 0; i < fds.size() && i < ready.size(); ++i)
        {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const bool still = std::any_of(events.begin(), events.end(),
                                           [&](const EventEntry& e)
                                           { return e.handler == ready[i].handler && e.fd == ready[i].fd; });
            if (still)
            {
                ++eventCallCount;
                ready[i].handler->onFDIsSet(ready[i].fd);
            }
        }
        const int64_t after = NowMs();
        const std::vector<TimerEntry> due = timers;
        for (const TimerEntry& timer : due)
        {
            if (timer.dueMs > after)
                continue;
            auto it = std::find_if(timers.begin(), timers.end(),
                                   [&](const TimerEntry& t) { return t.handler == timer.handler; });
            if (it == timers.end())
                continue;
            it->dueMs = after + it->intervalMs;
            ++timerCallCount;
            timer.handler->onTimer();
        }
    }
}

bool RunLoop::pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    while (!done() && NowMs() < end)
        pump(5);
    return done();
}

const char* RunLoopSourceName(RunLoopSource source)
{
    switch (source)
    {
    case RunLoopSource::kFrame:
        return "FromPlugFrame";
    case RunLoopSource::kHostContext:
        return "FromHostContext";
    default:
        return "None";
    }
}

// --- HostApplication

tresult PLUGIN_API HostApplication::getName(Vst::String128 name)
{
    os::CopyToUtf16(name, 128, "Kestrune test host");
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance(TUID /*cid*/, TUID /*iid*/, void** obj)
{
    if (obj)
        *obj = nullptr;
    return kResultFalse;
}

FUnknown* HostApplication::extraInterface(const TUID iid)
{
    if (runLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        return static_cast<Linux::IRunLoop*>(runLoop);
    return nullptr;
}

// --- ComponentHandler

tresult PLUGIN_API ComponentHandler::beginEdit(Vst::ParamID id)
{
    edits.push_back({Edit::kBegin, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized)
{
    edits.push_back({Edit::kPerform, id, valueNormalized});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit(Vst::ParamID id)
{
    edits.push_back({Edit::kEnd, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags)
{
    restarts.push_back(flags);
    return kResultOk;
}

// --- MemoryStream

tresult PLUGIN_API MemoryStream::queryInterface(const TUID iid, void** obj)
{
    if (!sizeable && FUnknownPrivate::iidEqual(iid, ISizeableStream::iid))
    {
        if (obj)
            *obj = nullptr;
        return kNoInterface;
    }
    return HostObject::queryInterface(iid, obj);
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    int64 available = std::max<int64>(0, static_cast<int64>(data.size()) - position);
    if (readLimit >= 0)
        available = std::min(available, std::max<int64>(0, readLimit - delivered));
    auto count = static_cast<int32>(std::min<int64>(available, numBytes));
    if (chunk >= 0)
        count = std::min(count, chunk);
    if (count > 0)
        std::memcpy(buffer, data.data() + position, static_cast<size_t>(count));
    position += count;
    delivered += count;
    if (numBytesRead)
        *numBytesRead = count;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    if (chunk >= 0)
        numBytes = std::min(numBytes, chunk);
    const auto end = static_cast<size_t>(position) + static_cast<size_t>(numBytes);
    if (end > data.size())
        data.resize(end);
    if (numBytes > 0)
        std::memcpy(data.data() + position, buffer, static_cast<size_t>(numBytes));
    position += numBytes;
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    if (!seekable)
        return kNotImplemented;
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = position;
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(data.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    if (base + pos < 0)
        return kInvalidArgument;
    position = base + pos;
    if (result)
        *result = position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::getStreamSize(int64& size)
{
    size = static_cast<int64>(data.size());
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::setStreamSize(int64 size)
{
    if (size < 0)
        return kInvalidArgument;
    data.resize(static_cast<size_t>(size));
    return kResultOk;
}

// --- ParamValueQueue

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    sampleOffset = offsets[index];
    value = values[index];
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // A point at an offset that is already there replaces it; otherwise the order stays sorted.
    int32 at = 0;
    while (at < count && offsets[at] < sampleOffset)
        ++at;
    if (at < count && offsets[at] == sampleOffset)
    {
        values[at] = value;
        index = at;
        return kResultOk;
    }
    if (count >= kMaxPoints)
        return kResultFalse;
    for (int32 i = count; i > at; --i)
    {
        offsets[i] = offsets[i - 1];
        values[i] = values[i - 1];
    }
    offsets[at] = sampleOffset;
    values[at] = value;
    ++count;
    index = at;
    return kResultOk;
}

// --- ParameterChanges

void ParameterChanges::add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value)
{
    int32 index = 0;
    ParamValueQueue* queue = find(id);
    if (!queue)
        queue = static_cast<ParamValueQueue*>(addParameterData(id, index));
    if (queue)
        queue->addPoint(sampleOffset, value, index);
}

ParamValueQueue* ParameterChanges::find(Vst::ParamID id)
{
    for (int32 i = 0; i < count; ++i)
    {
        if (queues[i].getParameterId() == id)
            return &queues[i];
    }
    return nullptr;
}

int32 ParameterChanges::queueReferencesHeld() const
{
    int32 held = 0;
    for (int32 i = 0; i < kMaxQueues; ++i)
        held += queues[i].references() - 1;
    return held;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= count)
        return nullptr;
    return &queues[index];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index)
{
    for (int32 i = 0; i < count; ++i)
    {
        if (queues[i].getParameterId() == id)
        {
            index = i;
            return &queues[i];
        }
    }
    if (!acceptNewQueues || count >= kMaxQueues)
        return nullptr;
    queues[count].reset(id);
    index = count;
    return &queues[count++];
}

// --- EventList

tresult PLUGIN_API EventList::getEvent(int32 index, Vst::Event& e)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    e = events[index];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Vst::Event& e)
{
    if (count >= kMaxEvents)
        return kResultFalse;
    events[count++] = e;
    return kResultOk;
}

// --- PlugFrame

tresult PLUGIN_API PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    ++resizeCount;
    lastSize = *newSize;
    return view->onSize(newSize);
}

FUnknown* PlugFrame::extraInterface(const TUID iid)
{
    if (runLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        return static_cast<Linux::IRunLoop*>(runLoop);
    return nullptr;
}

StereoBlockData::StereoBlockData(float* const* in, float* const* out, int32 frames,
                                 Vst::IParameterChanges* inChanges, Vst::IParameterChanges* outChanges,
                                 Vst::ProcessContext* context)
{
    input.numChannels = 2;
    input.channelBuffers32 = const_cast<float**>(in);
    output.numChannels = 2;
    output.channelBuffers32 = const_cast<float**>(out);
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = frames;
    data.numInputs = in ? 1 : 0;
    data.numOutputs = out ? 1 : 0;
    data.inputs = in ? &input : nullptr;
    data.outputs = out ? &output : nullptr;
    data.inputParameterChanges = inChanges;
    data.outputParameterChanges = outChanges;
    data.processContext = context;
}

std::string ToUtf8(const Vst::TChar* text, int32 maxUnits)
{
    char buffer[1024];
    os::CopyToUtf8(buffer, sizeof(buffer), text, maxUnits);
    return buffer;
}

} // namespace vst3host
