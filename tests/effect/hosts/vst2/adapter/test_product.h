#pragma once
// A small product behind the VST 2.4 adapter, standing in for the effect: four parameters, of
// which the host sees three (the hidden one is not automatable, so host and full indices
// differ), output = input x gain, and a record of what the adapter made of the host's calls.

#include "effect/framework/idle_list.h"
#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/tovrik_os.h"
#include "os/locale_text.h"
#include "sdk/vst2/aeff_editor.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

namespace hosttest
{

using namespace Tovrik;

class TestEditor : public AEffEditor
{
public:
    TestEditor()
    {
        rect_.top = 0;
        rect_.left = 0;
        rect_.bottom = 200;
        rect_.right = 300;
    }
    bool getRect(ERect** rect) override
    {
        *rect = &rect_;
        return true;
    }
    bool open(void* parent) override
    {
        systemWindow = parent;
        IdleList::Module().add(this);
        return true;
    }
    void close() override
    {
        IdleList::Module().remove(this);
        systemWindow = nullptr;
    }
    void idle() override { ++idles; }
    bool onWheel(float distance) override
    {
        wheel = distance;
        return true;
    }
    int idles = 0;
    float wheel = 0.0f;

private:
    ERect rect_;
};

struct SubBlock
{
    int32_t frames;
    float gain;
    float cutoff;
    int32_t samplesToNextBeat;
    double samplePosition;
    bool playing;
    float tempo;
};

class TestProduct : public TovrikOS
{
public:
    enum Index : int32_t
    {
        kGain = 0,
        kCutoff,
        kHidden,
        kMode,
        kCount
    };
    static constexpr int32_t kHostCount = 3;
    static constexpr int32_t kLatency = 88;

    explicit TestProduct(TovrikCallback* callback, bool withEditor = true) : TovrikOS(callback)
    {
        Set(params[kGain], kGain, "GAIN", "Gain", "Output Gain Of The Test Product", 0.0f, 2.0f, 1.0f, 15);
        params[kGain].unitText = "x";
        Set(params[kCutoff], kCutoff, "CUTOFF", "Cutoff Frq", "Cutoff", 20.0f, 20000.0f, 1000.0f, 5);
        params[kCutoff].skew = 3.0f;
        Set(params[kHidden], kHidden, "HIDDEN", "Hidden", "Hidden", 0.0f, 1.0f, 0.0f, 15);
        params[kHidden].automatable = false;
        Set(params[kMode], kMode, "MODE", "Mode", "Mode", 0.0f, 1.0f, 0.0f, 8);
        params[kMode].valueFormatter = [](float v, char* text, size_t size, bool)
        { os::FormatText(text, size, "mode %d", v >= 0.5f ? 1 : 0); };
        for (CParameter& p : params)
        {
            addParameter(&p);
            ParameterChangeListener::attach(this, &p);
        }
        changes.assign(kCount, 0); // the first values attach gave
        subBlocks.reserve(1 << 16);
        events.reserve(1 << 10);
        setLatency(kLatency);
        if (withEditor)
            editor = &testEditor;
    }
    ~TestProduct() override
    {
        editor = nullptr;
        for (CParameter& p : params)
            ParameterChangeListener::detach(this, &p);
    }

    CParameter* getHostParameter(int32_t index) override
    {
        static const int32_t kHostToFull[kHostCount] = {kGain, kCutoff, kMode};
        return index >= 0 && index < kHostCount ? &params[kHostToFull[index]] : nullptr;
    }
    int32_t getHostParameterCount() override { return kHostCount; }

    void valueChanged(CParameter* parameter) override
    {
        if (parameter->id >= 0 && parameter->id < kCount)
            ++changes[static_cast<size_t>(parameter->id)];
    }

    void process(DSP::ProcessContext* context) override
    {
        if (subBlocks.size() < subBlocks.capacity())
            subBlocks.push_back({context->frameCount, params[kGain].value, params[kCutoff].value,
                                 context->samplesToNextBeat, context->samplePosition, context->playing,
                                 context->tempo});
        const float gain = params[kGain].value;
        for (int32_t i = 0; i < context->frameCount; ++i)
        {
            context->outputs[0].left()[i] = context->inputs[0].left()[i] * gain;
            context->outputs[0].right()[i] = context->inputs[0].right()[i] * gain;
        }
        if (duringProcess)
            duringProcess();
    }
    void reset() override { ++resets; }
    void setSampleRate(float rate) override
    {
        TovrikOS::setSampleRate(rate);
        ++sampleRateCalls;
    }
    void setBlockSize(int32_t size) override
    {
        TovrikOS::setBlockSize(size);
        blockSizes.push_back(size);
    }
    void processEvent(VstEvent* event) override
    {
        if (events.size() < events.capacity())
            events.push_back(static_cast<unsigned char>(event->data[8]));
    }
    bool getProgramName(char* text) override
    {
        std::strcpy(text, "A program name longer than twenty-four");
        return true;
    }

    // The state: the four values, little-endian floats behind a 4-byte tag.
    int32_t getChunk(void** data) override
    {
        std::memcpy(chunk, "TPst", 4);
        for (int i = 0; i < kCount; ++i)
        {
            const float v = params[i].value;
            std::memcpy(chunk + 4 + 4 * i, &v, 4);
        }
        *data = chunk;
        return sizeof chunk;
    }
    bool setChunk(void* data, int32_t size) override
    {
        if (size != static_cast<int32_t>(sizeof chunk) || std::memcmp(data, "TPst", 4) != 0)
            return false;
        for (int i = 0; i < kCount; ++i)
        {
            float v;
            std::memcpy(&v, static_cast<uint8_t*>(data) + 4 + 4 * i, 4);
            SetValue(&params[i], v, nullptr);
        }
        return true;
    }

    CParameter params[kCount];
    TestEditor testEditor;
    std::vector<int> changes = std::vector<int>(kCount, 0);
    std::vector<SubBlock> subBlocks;
    std::vector<unsigned char> events;
    std::vector<int32_t> blockSizes;
    std::atomic<int> resets{0};
    int sampleRateCalls = 0;
    std::function<void()> duringProcess;

private:
    static void Set(CParameter& p, int32_t id, const char* key, const char* shortLabel, const char* longName,
                    float min, float max, float value, int32_t displayType)
    {
        p.id = id;
        SetKey(&p, key);
        p.shortLabel = shortLabel;
        p.longName = longName;
        p.min = min;
        p.max = max;
        p.defaultValue = value;
        p.value = value;
        p.displayType = displayType;
    }

    uint8_t chunk[4 + 4 * kCount] = {};
};

} // namespace hosttest
