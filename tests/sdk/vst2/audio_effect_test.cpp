// The VST 2.4 base classes in-process: what the dispatcher answers by default, how it bounds
// what reaches the host's buffers, and that no exception gets through it.

#include "sdk/vst2/audio_effect_x.h"
#include "tests/sdk/vst2/plugin/test_editor.h"
#include "tests/sdk/vst2/plugin/test_effect.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

using vst2test::TestEffect;

// Records what a plug-in asks of its host.
struct FakeHost
{
    static std::map<VstInt32, int> calls;
    static const char* vendor;
    static VstIntPtr Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
    {
        ++calls[opcode];
        if (opcode == audioMasterVersion)
            return kVstVersion;
        if (opcode == audioMasterGetVendorString && ptr != nullptr)
        {
            std::strcpy(static_cast<char*>(ptr), vendor);
            return 1;
        }
        return 0;
    }
};
std::map<VstInt32, int> FakeHost::calls;
const char* FakeHost::vendor = "";

class MinimalEffect : public AudioEffectX
{
public:
    explicit MinimalEffect(audioMasterCallback host, bool* destroyed = nullptr)
        : AudioEffectX(host, 3, 1), destroyed_(destroyed)
    {
    }
    ~MinimalEffect() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }
    void processReplacing(float**, float**, VstInt32) override {}
    // Reads the value a host passes in the first bytes of the display buffer.
    void getParameterDisplay(VstInt32 index, char* text) override
    {
        float value;
        std::memcpy(&value, text, sizeof value);
        std::snprintf(text, kPluginTextBufferSize, "%d:%.2f", index, static_cast<double>(value));
    }
    using AudioEffectX::isSynth;

private:
    bool* destroyed_;
};

VstIntPtr Dispatch(AudioEffect& effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f)
{
    AEffect* e = effect.getAeffect();
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

// Asks for a text through the dispatcher into a large buffer of marked bytes; returns the
// text and the number of bytes the plug-in side touched.
std::pair<std::string, size_t> AskText(AudioEffect& effect, VstInt32 opcode, VstInt32 index = 0,
                                       VstIntPtr value = 0)
{
    unsigned char buffer[512];
    std::memset(buffer, 0xA5, sizeof buffer);
    Dispatch(effect, opcode, index, value, buffer);
    size_t touched = 0;
    for (size_t i = 0; i < sizeof buffer; ++i)
        if (buffer[i] != 0xA5)
            touched = i + 1;
    buffer[sizeof buffer - 1] = 0;
    return {reinterpret_cast<char*>(buffer), touched};
}

TEST(AudioEffect, RecordAndDefaultAnswers)
{
    MinimalEffect effect(&FakeHost::Callback);
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(0x56737450, e->magic);
    EXPECT_EQ(&effect, static_cast<AudioEffect*>(e->object));
    EXPECT_EQ(3, e->numPrograms);
    EXPECT_EQ(1, e->numParams);
    EXPECT_EQ(1, e->numInputs);
    EXPECT_EQ(2, e->numOutputs);
    EXPECT_EQ(effFlagsCanReplacing, e->flags);
    EXPECT_EQ(VstFourCC('N', 'o', 'E', 'f'), e->uniqueID);
    EXPECT_EQ(1, e->version);
    EXPECT_EQ(0, e->resvd1);
    EXPECT_EQ(0, e->resvd2);
    EXPECT_EQ(44100.0f, effect.getSampleRate());
    EXPECT_EQ(1024, effect.getBlockSize());

    EXPECT_EQ(2400, Dispatch(effect, effGetVstVersion));
    EXPECT_EQ(kPlugCategUnknown, Dispatch(effect, effGetPlugCategory));
    EXPECT_EQ(0, Dispatch(effect, effGetTailSize));
    EXPECT_EQ(0, Dispatch(effect, effGetVendorVersion));
    char text[] = "receiveVstEvents";
    EXPECT_EQ(0, Dispatch(effect, effCanDo, 0, 0, text));
    EXPECT_EQ(1, Dispatch(effect, effCanBeAutomated, 0));
    EXPECT_EQ(0, Dispatch(effect, 9999));
    EXPECT_EQ(0, Dispatch(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(1))) << "no editor";

    // A failed record query leaves the host's record as it was.
    VstPinProperties pin;
    std::memset(&pin, 0x5A, sizeof pin);
    EXPECT_EQ(0, Dispatch(effect, effGetOutputProperties, 0, 0, &pin));
    for (size_t i = 0; i < sizeof pin; ++i)
        ASSERT_EQ(0x5A, reinterpret_cast<unsigned char*>(&pin)[i]);

    void* chunk = &pin;
    EXPECT_EQ(0, Dispatch(effect, effGetChunk, 0, 0, &chunk));
    EXPECT_EQ(nullptr, chunk) << "no chunk: the host gets no stale pointer";

    effect.isSynth();
    EXPECT_EQ(kPlugCategSynth, Dispatch(effect, effGetPlugCategory));
}

TEST(AudioEffect, SetUpOpcodesReachTheObject)
{
    MinimalEffect effect(&FakeHost::Callback);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effect, effSetBlockSize, 0, 256);
    EXPECT_EQ(48000.0f, effect.getSampleRate());
    EXPECT_EQ(256, effect.getBlockSize());

    Dispatch(effect, effSetProgram, 0, 2);
    EXPECT_EQ(2, Dispatch(effect, effGetProgram));
    Dispatch(effect, effSetProgram, 0, 3);
    Dispatch(effect, effSetProgram, 0, -1);
    EXPECT_EQ(2, Dispatch(effect, effGetProgram)) << "programs outside the count are refused";

    FakeHost::calls.clear();
    Dispatch(effect, effMainsChanged, 0, 1);
    EXPECT_EQ(0, FakeHost::calls[audioMasterWantMidi]) << "an effect asks for no MIDI";
    effect.isSynth();
    Dispatch(effect, effMainsChanged, 0, 1);
    EXPECT_EQ(1, FakeHost::calls[audioMasterWantMidi]) << "a synth asks for MIDI when resumed";
}

TEST(AudioEffect, CloseDeletesTheObject)
{
    bool destroyed = false;
    auto* effect = new MinimalEffect(&FakeHost::Callback, &destroyed);
    AEffect* e = effect->getAeffect();
    EXPECT_EQ(1, e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f));
    EXPECT_TRUE(destroyed);
}

TEST(AudioEffect, TheBaseDeletesTheEditorItHolds)
{
    struct CountedEditor : AEffEditor
    {
        explicit CountedEditor(int* alive) : alive_(alive) { ++*alive_; }
        ~CountedEditor() override { --*alive_; }
        int* alive_;
    };
    int alive = 0;
    {
        MinimalEffect effect(&FakeHost::Callback);
        effect.setEditor(new CountedEditor(&alive));
        EXPECT_TRUE(effect.getAeffect()->flags & effFlagsHasEditor);
        EXPECT_EQ(1, alive);
    }
    EXPECT_EQ(0, alive);
    MinimalEffect effect(&FakeHost::Callback);
    CountedEditor kept(&alive);
    effect.setEditor(&kept);
    effect.setEditor(nullptr);
    EXPECT_FALSE(effect.getAeffect()->flags & effFlagsHasEditor);
}

TEST(AudioEffect, TextsReachingTheHostAreBounded)
{
    TestEffect effect(&FakeHost::Callback);
    Dispatch(effect, effSetProgram, 0, 1);
    struct Case
    {
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        size_t length;
    };
    const Case cases[] = {
        {effGetParamName, vst2test::kLongText, 0, 24},
        {effGetParamLabel, vst2test::kLongText, 0, 24},
        {effGetParamDisplay, vst2test::kLongText, 0, 24},
        {effGetParamName, vst2test::kGain, 0, 4},
        {effGetProgramName, 0, 0, 24},
        {effGetProgramNameIndexed, 1, 0, 24},
        {effGetProgramNameIndexed, 0, 0, 4},
        {effGetEffectName, 0, 0, 32},
        {effGetVendorString, 0, 0, 64},
        {effGetProductString, 0, 0, 17},
    };
    for (const Case& c : cases)
    {
        auto [text, touched] = AskText(effect, c.opcode, c.index, c.value);
        EXPECT_EQ(c.length, text.size()) << "opcode " << c.opcode << ": " << text;
        EXPECT_EQ(c.length + 1, touched) << "opcode " << c.opcode << ": nothing beyond the terminator";
    }
    EXPECT_EQ(std::string(vst2test::kEffectName).substr(0, 32), AskText(effect, effGetEffectName).first);
    EXPECT_EQ(std::string(vst2test::kVendor).substr(0, 64), AskText(effect, effGetVendorString).first);
}

TEST(AudioEffect, DisplayQueriesSeeTheValueInTheBuffer)
{
    MinimalEffect effect(&FakeHost::Callback);
    char buffer[64] = {};
    float value = 12.5f;
    std::memcpy(buffer, &value, sizeof value);
    Dispatch(effect, effGetParamDisplay, static_cast<VstInt32>(0x80000003u), 0, buffer);
    EXPECT_STREQ("-2147483645:12.50", buffer);
}

TEST(AudioEffect, RecordTextsAreTerminatedAndCopiedWhole)
{
    TestEffect effect(&FakeHost::Callback);
    VstParameterProperties p;
    std::memset(&p, 0x5A, sizeof p);
    ASSERT_EQ(1, Dispatch(effect, effGetParameterProperties, 2, 0, &p));
    EXPECT_EQ(std::string(63, 'L'), std::string(p.label));
    EXPECT_STREQ("Short", p.shortLabel);
    EXPECT_EQ(2, p.displayIndex);
    EXPECT_EQ(kVstParameterSupportsDisplayIndex, p.flags);
    EXPECT_EQ(0, p.future[0]) << "the plug-in fills a zeroed record";

    std::memset(&p, 0x5A, sizeof p);
    EXPECT_EQ(0, Dispatch(effect, effGetParameterProperties, 7, 0, &p));
    EXPECT_EQ(0x5A5A5A5A, p.flags);

    VstPinProperties pin{};
    ASSERT_EQ(1, Dispatch(effect, effGetInputProperties, 1, 0, &pin));
    EXPECT_STREQ("Test In 2", pin.label);
    EXPECT_EQ(kVstPinIsActive | kVstPinIsStereo, pin.flags);
    EXPECT_EQ(0, Dispatch(effect, effGetInputProperties, 2, 0, &pin));
    EXPECT_EQ(0, Dispatch(effect, effGetParameterProperties, 0, 0, nullptr)) << "a null record is refused";
}

TEST(AudioEffect, NoExceptionReachesTheHost)
{
    TestEffect effect(&FakeHost::Callback);
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(0, e->dispatcher(e, effVendorSpecific, vst2test::kThrow, 0, nullptr, 0.0f));
    EXPECT_NO_THROW(e->setParameter(e, vst2test::kThrower, 0.5f));
    EXPECT_EQ(0.0f, e->getParameter(e, vst2test::kThrower));

    e->dispatcher(e, effVendorSpecific, vst2test::kThrowInProcess, 1, nullptr, 0.0f);
    std::vector<float> in(16, 0.5f), left(16, 7.0f), right(16, 7.0f);
    float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {left.data(), right.data()};
    e->processReplacing(e, inputs, outputs, 16);
    EXPECT_EQ(std::vector<float>(16, 0.0f), left) << "a failed block is silence, not garbage";
    EXPECT_EQ(std::vector<float>(16, 0.0f), right);

    e->dispatcher(e, effVendorSpecific, vst2test::kThrowInProcess, 0, nullptr, 0.0f);
    e->processReplacing(e, inputs, outputs, 16);
    EXPECT_EQ(std::vector<float>(16, 0.5f), left) << "gain 1 once it stops throwing";
}

TEST(AudioEffect, ChunksAreRefusedWhenEmptyOrForeign)
{
    TestEffect effect(&FakeHost::Callback);
    void* data = nullptr;
    VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    EXPECT_EQ(0, Dispatch(effect, effSetChunk, 0, 0, bank.data())) << "size 0";
    EXPECT_EQ(0, Dispatch(effect, effSetChunk, 0, size, nullptr)) << "no data";
    EXPECT_EQ(0, Dispatch(effect, effSetChunk, 1, size, bank.data())) << "a bank is not a program";
    EXPECT_EQ(size, Dispatch(effect, effSetChunk, 0, size, bank.data()));
}

TEST(AudioEffect, EditorOpcodesReachTheEditor)
{
    TestEffect effect(&FakeHost::Callback);
    auto* editor = static_cast<vst2test::TestEditor*>(effect.getEditor());
    ERect* rect = nullptr;
    ASSERT_EQ(1, Dispatch(effect, effEditGetRect, 0, 0, &rect));
    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(200, rect->right - rect->left);
    EXPECT_EQ(120, rect->bottom - rect->top);
    EXPECT_EQ(0, Dispatch(effect, effEditGetRect, 0, 0, nullptr));

    EXPECT_EQ(1, Dispatch(effect, effEditIdle));
    EXPECT_EQ(1, editor->idleCount());
    EXPECT_EQ(1, Dispatch(effect, effEditKeyDown, 'q', VKEY_TAB, nullptr, MODIFIER_SHIFT));
    EXPECT_EQ('q', editor->lastKey());
    EXPECT_EQ(0, Dispatch(effect, effEditKeyDown, 'w', 0));
    EXPECT_EQ(0, Dispatch(effect, effEditOpen, 0, 0, nullptr)) << "no parent window";
}

TEST(AudioEffectX, HostCallsAreSafeWithoutAHostAndBoundedWithOne)
{
    MinimalEffect alone(nullptr);
    char text[kVstMaxVendorStrLen + 1] = "unchanged";
    EXPECT_EQ(nullptr, alone.getTimeInfo(kVstTempoValid));
    EXPECT_FALSE(alone.updateDisplay());
    EXPECT_FALSE(alone.ioChanged());
    EXPECT_FALSE(alone.beginEdit(0));
    EXPECT_FALSE(alone.getHostVendorString(text));
    EXPECT_STREQ("", text);
    EXPECT_EQ(0, alone.getHostVendorVersion());
    EXPECT_EQ(0, alone.getMasterVersion());

    MinimalEffect effect(&FakeHost::Callback);
    FakeHost::vendor = "A host vendor whose name is much longer than the sixty-four characters promised";
    EXPECT_TRUE(effect.getHostVendorString(text));
    EXPECT_EQ(std::string(FakeHost::vendor).substr(0, 64), text);
    FakeHost::vendor = "";
}

TEST(AudioEffect, TextHelpersKeepTheirLength)
{
    char text[16];
    EXPECT_STREQ("abc", vst_strncpy(text, "abcdef", 3));
    EXPECT_STREQ("", vst_strncpy(text, nullptr, 3));
    MinimalEffect effect(nullptr);
    effect.float2string(3.14159f, text, 4);
    EXPECT_STREQ("3.14", text);
    effect.int2string(-123456, text, 5);
    EXPECT_STREQ("-1234", text);
}

} // namespace
