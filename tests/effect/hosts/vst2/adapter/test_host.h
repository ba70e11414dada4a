#pragma once
// The host side for in-process tests of the VST 2.4 adapter: a callback that answers the
// opcodes the adapter uses and records what it was asked, and the calls a host makes on the
// effect record. One TestHost at a time is current (the callback has no user pointer before
// the host has the effect).

#include "effect/hosts/vst2/tovrik_vst.h"
#include "tests/effect/hosts/vst2/adapter/test_product.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hosttest
{

struct Automation
{
    VstInt32 index;
    float value;
    bool insideEdit;
};

class TestHost
{
public:
    TestHost()
    {
        Current() = this;
        time.sampleRate = 44100.0;
        time.tempo = 120.0;
        time.flags = kVstTempoValid | kVstPpqPosValid;
    }
    ~TestHost()
    {
        if (effect != nullptr)
            dispatch(effClose);
        Current() = nullptr;
    }

    // Creates the adapter with a TestProduct (or what make gives) the way the entry does.
    bool load(ProductFactory make = &MakeProduct)
    {
        effect = TovrikVSTMain(&Callback, make);
        return effect != nullptr;
    }
    static TovrikOS* MakeProduct(TovrikCallback* callback) { return new TestProduct(callback); }
    static TovrikOS* MakeProductWithoutEditor(TovrikCallback* callback)
    {
        return new TestProduct(callback, false);
    }

    TovrikVST* adapter() const { return static_cast<TovrikVST*>(static_cast<AudioEffect*>(effect->object)); }
    TestProduct* product() const { return static_cast<TestProduct*>(adapter()->product()); }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    std::string text(VstInt32 opcode, VstInt32 index = 0)
    {
        char buffer[512];
        std::memset(buffer, 'x', sizeof buffer);
        buffer[0] = 0;
        dispatch(opcode, index, 0, buffer);
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    }
    void setParameter(VstInt32 index, float value) { effect->setParameter(effect, index, value); }
    float getParameter(VstInt32 index) { return effect->getParameter(effect, index); }

    void start(float rate = 44100.0f, VstInt32 block = 512)
    {
        dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        dispatch(effSetBlockSize, 0, block);
        dispatch(effMainsChanged, 0, 1);
    }
    void stop() { dispatch(effMainsChanged, 0, 0); }

    // One block of frames of a ramp input (left i, right -i); the output is kept.
    void process(VstInt32 frames)
    {
        inLeft.assign(static_cast<size_t>(frames), 0.0f);
        inRight.assign(static_cast<size_t>(frames), 0.0f);
        for (VstInt32 i = 0; i < frames; ++i)
        {
            inLeft[static_cast<size_t>(i)] = static_cast<float>(i + 1) * 0.001f;
            inRight[static_cast<size_t>(i)] = -static_cast<float>(i + 1) * 0.001f;
        }
        outLeft.assign(static_cast<size_t>(frames), 9.0f);
        outRight.assign(static_cast<size_t>(frames), 9.0f);
        float* in[2] = {inLeft.data(), inRight.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        effect->processReplacing(effect, in, out, frames);
        if (time.flags & kVstTransportPlaying)
            time.samplePos += frames;
    }

    int count(VstInt32 opcode) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = opcodes.find(opcode);
        return it == opcodes.end() ? 0 : it->second;
    }

    AEffect* effect = nullptr;
    VstInt32 version = kVstVersion;
    bool answerTime = true;
    VstTimeInfo time{};
    // Called when the plug-in reports automation, as some hosts set the value again.
    std::function<void(VstInt32, float)> onAutomate;

    mutable std::mutex mutex;
    std::map<VstInt32, int> opcodes;
    std::vector<VstInt32> duringEntry; // asked before the host had an effect
    std::vector<Automation> automation;
    std::vector<std::pair<VstInt32, bool>> edits;
    std::map<VstInt32, bool> editing;
    std::vector<float> inLeft, inRight, outLeft, outRight;

private:
    static TestHost*& Current()
    {
        static TestHost* current = nullptr;
        return current;
    }

    static VstIntPtr Callback(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt)
    {
        TestHost* host = Current();
        if (host == nullptr)
            return 0;
        std::function<void(VstInt32, float)> echo;
        {
            std::lock_guard<std::mutex> lock(host->mutex);
            ++host->opcodes[opcode];
            if (host->effect == nullptr)
                host->duringEntry.push_back(opcode);
            (void)e;
            switch (opcode)
            {
            case audioMasterVersion:
                return host->version;
            case audioMasterGetTime:
                return host->answerTime ? reinterpret_cast<VstIntPtr>(&host->time) : 0;
            case audioMasterAutomate:
                host->automation.push_back({index, opt, host->editing[index]});
                echo = host->onAutomate;
                break;
            case audioMasterBeginEdit:
            case audioMasterEndEdit:
                host->editing[index] = opcode == audioMasterBeginEdit;
                host->edits.push_back({index, opcode == audioMasterBeginEdit});
                return 1;
            case audioMasterGetVendorString:
                std::strcpy(static_cast<char*>(ptr), "A host vendor name that is far longer than sixty-four "
                                                     "characters, as no host should answer");
                return 1;
            case audioMasterGetVendorVersion:
                return 7;
            case audioMasterUpdateDisplay:
            case audioMasterIOChanged:
                return 1;
            default:
                return 0;
            }
        }
        if (echo)
            echo(index, opt);
        return 1;
    }
};

} // namespace hosttest
