#pragma once
// The host's side of the VST 3 interfaces, as a small host for tests: host context, component
// handler, its own memory stream, parameter changes, event list, plug frame and run loop.
//
// Every object is owned by the test that made it (stack or member); the plug-in only borrows
// references. references() tells how many are held: 1 (the owner's) once the plug-in has given
// back all it took, which is what the tests check.

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vst3host
{

using namespace Steinberg;

template <typename... Interfaces> class HostObject : public Interfaces...
{
public:
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;
    virtual ~HostObject() = default;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (!obj)
            return kInvalidArgument;
        *obj = nullptr;
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid))
            *obj = static_cast<FUnknown*>(static_cast<First*>(this));
        else if (!(offer<Interfaces>(iid, obj) || ...))
        {
            if (FUnknown* other = extraInterface(iid))
            {
                other->addRef();
                *obj = other;
                return kResultOk;
            }
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return static_cast<uint32>(++count); }
    uint32 PLUGIN_API release() override { return static_cast<uint32>(--count); }

    int32 references() const { return count.load(); }

protected:
    // Another object's interface this one hands out (the run loop of a frame or context), or
    // null; queryInterface adds the reference.
    virtual FUnknown* extraInterface(const TUID /*iid*/) { return nullptr; }

private:
    template <typename I> bool offer(const TUID iid, void** obj)
    {
        if (!FUnknownPrivate::iidEqual(iid, I::iid))
            return false;
        *obj = static_cast<I*>(this);
        return true;
    }

    template <typename T, typename...> struct FirstOf
    {
        using Type = T;
    };
    using First = typename FirstOf<Interfaces...>::Type;

    std::atomic<int32> count{1};
};

// The host's run loop on Linux: file descriptors the plug-in watches and timers it wants called.
// pump() runs them for a while from the calling thread, as a host's user-interface loop would.
class RunLoop : public HostObject<Linux::IRunLoop>
{
public:
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override;
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override;
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override;

    // Waits on the registered descriptors and fires due timers until milliseconds have passed.
    void pump(int milliseconds);
    // Pumps until done() holds or timeoutMs have passed; answers done().
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs);

    size_t eventHandlerCount() const { return events.size(); }
    size_t timerCount() const { return timers.size(); }
    int timerCalls() const { return timerCallCount; }
    int eventCalls() const { return eventCallCount; }

private:
    struct EventEntry
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };
    struct TimerEntry
    {
        Linux::ITimerHandler* handler;
        int64_t intervalMs;
        int64_t dueMs;
    };
    std::vector<EventEntry> events;
    std::vector<TimerEntry> timers;
    int timerCallCount = 0;
    int eventCallCount = 0;
};

// Where a host offers its run loop to a view: on the plug frame, on the host context, or nowhere.
enum class RunLoopSource
{
    kFrame,
    kHostContext,
    kNone
};
// "FromPlugFrame", "FromHostContext" or "None", for test names.
const char* RunLoopSourceName(RunLoopSource source);

// The host context handed to initialize; optionally also offers a run loop.
class HostApplication : public HostObject<Vst::IHostApplication>
{
public:
    explicit HostApplication(RunLoop* runLoop = nullptr) : runLoop(runLoop) {}
    // Offers a run loop from now on (null: none).
    void offerRunLoop(RunLoop* loop) { runLoop = loop; }
    tresult PLUGIN_API getName(Vst::String128 name) override;
    tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) override;

protected:
    FUnknown* extraInterface(const TUID iid) override;

private:
    RunLoop* runLoop;
};

// Records what the plug-in reports about parameter edits.
class ComponentHandler : public HostObject<Vst::IComponentHandler>
{
public:
    struct Edit
    {
        enum Kind
        {
            kBegin,
            kPerform,
            kEnd
        } kind;
        Vst::ParamID id;
        Vst::ParamValue value;
    };

    ComponentHandler() { edits.reserve(1024); }
    tresult PLUGIN_API beginEdit(Vst::ParamID id) override;
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit(Vst::ParamID id) override;
    tresult PLUGIN_API restartComponent(int32 flags) override;

    std::vector<Edit> edits;
    std::vector<int32> restarts;
};

// The host's own stream: a byte vector with a read and write position. readLimit makes reads
// deliver at most that many bytes in all, as a truncated stream would; chunk makes every read and
// write move at most that many bytes, as streams of some hosts do; sizeable false hides the
// stream's size (no ISizeableStream), seekable false refuses seeking.
class MemoryStream : public HostObject<IBStream, ISizeableStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;

    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override;
    tresult PLUGIN_API tell(int64* pos) override;
    tresult PLUGIN_API getStreamSize(int64& size) override;
    tresult PLUGIN_API setStreamSize(int64 size) override;

    void rewind() { position = 0; }

    std::vector<uint8_t> data;
    int64 position = 0;
    int64 readLimit = -1;
    int32 chunk = -1;
    bool sizeable = true;
    bool seekable = true;

private:
    int64 delivered = 0;
};

// One parameter's points in a block, kept in sample-offset order; fixed capacity.
class ParamValueQueue : public HostObject<Vst::IParamValueQueue>
{
public:
    static constexpr int32 kMaxPoints = 64;

    void reset(Vst::ParamID newId)
    {
        id = newId;
        count = 0;
    }
    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return count; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override;
    tresult PLUGIN_API addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) override;

private:
    Vst::ParamID id = 0;
    int32 count = 0;
    int32 offsets[kMaxPoints] = {};
    Vst::ParamValue values[kMaxPoints] = {};
};

// The parameter changes of one block, input or output; fixed capacity, nothing allocated while
// the plug-in processes.
class ParameterChanges : public HostObject<Vst::IParameterChanges>
{
public:
    static constexpr int32 kMaxQueues = 64;

    ParameterChanges() : queues(new ParamValueQueue[kMaxQueues]) {}
    void clear() { count = 0; }
    // Test-side shortcut: adds a point for id, making its queue when needed.
    void add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value);
    // The queue for id, or null.
    ParamValueQueue* find(Vst::ParamID id);
    // Total references the plug-in still holds on the queues (0 when all were given back).
    int32 queueReferencesHeld() const;

    int32 PLUGIN_API getParameterCount() override { return count; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID& id, int32& index) override;

    // When false, addParameterData answers null, as a host without room does.
    bool acceptNewQueues = true;

private:
    std::unique_ptr<ParamValueQueue[]> queues;
    int32 count = 0;
};

// Events of one block (none are sent by these tests; output events are kept).
class EventList : public HostObject<Vst::IEventList>
{
public:
    static constexpr int32 kMaxEvents = 64;
    int32 PLUGIN_API getEventCount() override { return count; }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& e) override;
    tresult PLUGIN_API addEvent(Vst::Event& e) override;

private:
    Vst::Event events[kMaxEvents] = {};
    int32 count = 0;
};

// The frame around a plug view; resizeView passes the new size on to the view as hosts must.
// Optionally offers a run loop.
class PlugFrame : public HostObject<IPlugFrame>
{
public:
    explicit PlugFrame(RunLoop* runLoop = nullptr) : runLoop(runLoop) {}
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;

    int resizeCount = 0;
    ViewRect lastSize;

protected:
    FUnknown* extraInterface(const TUID iid) override;

private:
    RunLoop* runLoop;
};

// One block of 32-bit audio as a host hands it to process: one input and one output bus of two
// channels (a null channel array: no bus in that direction), the parameter changes and the
// transport. The members may be changed before the call (a bus of one channel, say).
struct StereoBlockData
{
    StereoBlockData(float* const* in, float* const* out, int32 frames,
                    Vst::IParameterChanges* inChanges = nullptr, Vst::IParameterChanges* outChanges = nullptr,
                    Vst::ProcessContext* context = nullptr);
    StereoBlockData(const StereoBlockData&) = delete;
    StereoBlockData& operator=(const StereoBlockData&) = delete;

    Vst::AudioBusBuffers input{};
    Vst::AudioBusBuffers output{};
    Vst::ProcessData data{};
};

// UTF-16 to UTF-8 for test messages and comparisons.
std::string ToUtf8(const Vst::TChar* text, int32 maxUnits = 128);

} // namespace vst3host
