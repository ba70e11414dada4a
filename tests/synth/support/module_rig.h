#pragma once
// A stand-in engine for testing modules and containers alone, and the tools to drive them
// with timed values in short sub-blocks. The module tests of every synth family use it.
//
//   synthtest::ModuleRig rig(128, 44100.0f);              // block length, sample rate
//   auto knob = rig.Make<OSVEL::CModKnob>("Knob", 3);       // standalone, named "Knob 3"
//   auto adders = rig.MakeContainer<OSVEL::CModAdd2>("Pitch", 32);
//   auto source = rig.Make<synthtest::SourceModule>("Source", 0);
//   OSVEL::ConnectByName(source.get(), "Signal", adders->GetModule(0), "Input1");
//   source->Fill(1.5f);                                      // its signal buffer
//   source->SendSignal(5, OSVEL::kActivityIdle);             // an event at sample 5
//   adders->ProcessActive(0, 64);                            // a container step
//   knob->RunStep(64, 64);                                   // a module step
//
// SourceModule has one output of each kind ("Signal", "Int", "Float") that a test fills
// and sends at chosen samples. ProbeModule has one input of each kind ("Signal", "Int",
// "Float") and records every event it is sent, in arrival order, without pending them.
// SubBlockClock cuts host blocks into sub-blocks the way the plug-in does: the write
// position persists across host blocks and wraps at the block length. A Timeline given to
// it hands values over at chosen sample numbers, each just before the sub-block that holds
// it (as the plug-in dispatches its events):
//
//   synthtest::Timeline timeline;
//   timeline.At(300, [&](int32_t time) { knob->ScheduleEvent(time, 1, 0, 0.5f, 0); });
//   synthtest::SubBlockClock clock(128, &timeline);
//   clock.HostBlock(37, [&](int32_t start, int32_t count) { knobs->ProcessActive(start, count); });
//
// ModuleRig, SourceModule, ProbeModule and SubBlockClock allocate nothing while a test
// renders, so the counting allocator sees only the code under test.

#include "synth/modules/mod_base.h"
#include "synth/modules/mod_container.h"
#include "synth/modules/mod_engine_context.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace synthtest
{

class ModuleRig : public OSVEL::ModEngineContext
{
public:
    explicit ModuleRig(int32_t blockLength = 128, float sampleRate = 44100.0f)
        : silence_(static_cast<size_t>(blockLength), 0.0f)
    {
        m_BlockLength = blockLength;
        m_SampleRate = sampleRate;
        m_pSilentBuffer = silence_.data();
    }
    ModuleRig(const ModuleRig&) = delete;
    ModuleRig& operator=(const ModuleRig&) = delete;

    // A standalone module initialised against the rig, named "<name> <number>".
    template <typename T> std::unique_ptr<T> Make(const char* name, int32_t number)
    {
        auto module = std::make_unique<T>();
        module->InitModule(this, number, name);
        return module;
    }
    // A container of n modules.
    template <typename T>
    std::unique_ptr<OSVEL::CProcessHandler<T>> MakeContainer(const char* name, int32_t n)
    {
        auto container = std::make_unique<OSVEL::CProcessHandler<T>>(n);
        container->SetContext(this, name);
        container->CreateModules(n);
        return container;
    }

    // True while no module has written the silent buffer.
    bool SilenceIntact() const
    {
        return std::all_of(silence_.begin(), silence_.end(), [](float v) { return v == 0.0f; });
    }

private:
    std::vector<float> silence_;
};

// Outputs driven by the test.
class SourceModule : public OSVEL::CModBase
{
public:
    static constexpr int32_t kSignal = 0, kInt = 1, kFloat = 2;

    bool GetPortInfo(int32_t port, OSVEL::PortInfo* info) override
    {
        const OSVEL::PortInfo table[] = {
            {&signal, OSVEL::kPortOutput, OSVEL::kPortSignal, "Signal", 0},
            {&intValue, OSVEL::kPortOutput, OSVEL::kPortInt, "Int", 0},
            {&floatValue, OSVEL::kPortOutput, OSVEL::kPortFloat, "Float", 0},
        };
        return OSVEL::DescribePort(table, port, info);
    }

    // Writes value into samples from ... to - 1 of the signal (the whole buffer by default).
    void Fill(float value, int32_t from = 0, int32_t to = -1)
    {
        if (to < 0)
            to = blockLength;
        std::fill(signal + from, signal + to, value);
    }
    void SendSignal(int32_t time, int32_t activity)
    {
        OSVEL::SendPortValue(ports[kSignal].get(), time, activity);
    }
    void SendInt(int32_t time, int32_t value)
    {
        intValue = value;
        OSVEL::SendPortValue(ports[kInt].get(), time, OSVEL::kActivityIdle);
    }
    void SendFloat(int32_t time, float value)
    {
        floatValue = value;
        OSVEL::SendPortValue(ports[kFloat].get(), time, OSVEL::kActivityIdle);
    }

    float* signal = nullptr;
    int32_t intValue = 0;
    float floatValue = 0.0f;
};

// Records what it is sent.
class ProbeModule : public OSVEL::CModBase
{
public:
    static constexpr int32_t kSignal = 0, kInt = 1, kFloat = 2;

    struct Received
    {
        int32_t time;
        int32_t activity;
        int32_t intValue;
        float floatValue;
        int32_t port;
        int64_t sequence; // from the shared clock, when one is set
    };

    bool GetPortInfo(int32_t port, OSVEL::PortInfo* info) override
    {
        const OSVEL::PortInfo table[] = {
            {&signal, OSVEL::kPortInput, OSVEL::kPortSignal, "Signal", 0},
            {&intValue, OSVEL::kPortInput, OSVEL::kPortInt, "Int", 0},
            {&floatValue, OSVEL::kPortInput, OSVEL::kPortFloat, "Float", 0},
        };
        return OSVEL::DescribePort(table, port, info);
    }
    void ScheduleEvent(int32_t time, int32_t activity, int32_t i, float f, int32_t port) override
    {
        if (count_ < received_.size())
            received_[count_++] = Received{time, activity, i, f, port, clock != nullptr ? (*clock)++ : 0};
    }

    std::vector<Received> received() const { return {received_.begin(), received_.begin() + count_}; }
    size_t size() const { return count_; }
    const Received& operator[](size_t i) const { return received_[i]; }
    void clear() { count_ = 0; }

    float* signal = nullptr;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    // Shared by several probes, it orders their records against each other.
    int64_t* clock = nullptr;

private:
    std::array<Received, 1024> received_{};
    size_t count_ = 0;
};

// Values handed over at sample numbers counted from the start of rendering, the way the
// plug-in dispatches its queued events: just before the sub-block that holds them, each with
// its index in the block buffers. (A module applies every pending event in its next step,
// so an event must not be handed over before the sub-block that holds it.)
class Timeline
{
public:
    // send(time) runs with the index of the sample in the block buffers.
    // Kept in order of samples as they are given (sends of one sample in the order given), so
    // that dispatching allocates nothing.
    void At(int64_t sample, std::function<void(int32_t time)> send)
    {
        const auto at =
            std::upper_bound(entries_.begin() + static_cast<std::ptrdiff_t>(next_), entries_.end(), sample,
                             [](int64_t s, const Entry& e) { return s < e.sample; });
        entries_.insert(at, Entry{sample, std::move(send)});
    }
    // Runs, in order of their samples, the sends for samples first ... first + count - 1 of
    // the sub-block that starts at index start.
    void Dispatch(int64_t first, int32_t start, int32_t count)
    {
        while (next_ < entries_.size() && entries_[next_].sample < first + count)
        {
            const Entry& e = entries_[next_++];
            if (e.sample >= first)
                e.send(start + static_cast<int32_t>(e.sample - first));
        }
    }

private:
    struct Entry
    {
        int64_t sample;
        std::function<void(int32_t)> send;
    };
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

// The plug-in's cutting of host blocks into sub-blocks of at most blockLength samples, with
// the timeline's values dispatched before each sub-block.
class SubBlockClock
{
public:
    explicit SubBlockClock(int32_t blockLength, Timeline* timeline = nullptr)
        : blockLength_(blockLength), timeline_(timeline)
    {
    }

    // Runs run(start, count) for each sub-block of a host block of frames samples.
    template <typename Run> void HostBlock(int32_t frames, Run&& run)
    {
        while (frames > 0)
        {
            const int32_t count = std::min(frames, blockLength_ - position_);
            if (timeline_ != nullptr)
                timeline_->Dispatch(elapsed_, position_, count);
            run(position_, count);
            position_ = (position_ + count) % blockLength_;
            elapsed_ += count;
            frames -= count;
        }
    }
    int32_t position() const { return position_; }
    // Samples rendered so far.
    int64_t elapsed() const { return elapsed_; }

private:
    int32_t blockLength_;
    Timeline* timeline_;
    int32_t position_ = 0;
    int64_t elapsed_ = 0;
};

} // namespace synthtest
