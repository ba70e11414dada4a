#include "sdk/vst2/audio_effect.h"

#include "os/bounded_copy.h"
#include "os/locale_text.h"
#include "sdk/vst2/host_buffers.h"

#include <cstring>

char* vst_strncpy(char* dst, const char* src, size_t maxLen)
{
    return os::CopyBounded(dst, maxLen + 1, src);
}

namespace
{

AudioEffect* EffectOf(AEffect* e)
{
    return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}

// Writes silence to the host's outputs, for a block whose processing failed.
template <typename Sample> void ClearOutputs(AEffect* e, Sample** outputs, VstInt32 frames)
{
    if (outputs == nullptr || frames <= 0)
        return;
    for (VstInt32 c = 0; c < e->numOutputs; ++c)
        if (outputs[c] != nullptr)
            std::memset(outputs[c], 0, sizeof(Sample) * static_cast<size_t>(frames));
}

// The entries of the AEffect record. None lets an exception reach the host.

VstIntPtr DispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt)
{
    AudioEffect* effect = EffectOf(e);
    if (effect == nullptr)
        return 0;
    if (opcode == effClose)
    {
        try
        {
            effect->dispatcher(opcode, index, value, ptr, opt);
        }
        catch (...)
        {
        }
        e->object = nullptr;
        delete effect;
        return 1;
    }
    try
    {
        return effect->dispatcher(opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

void ProcessClass(AEffect* e, float** inputs, float** outputs, VstInt32 frames)
{
    AudioEffect* effect = EffectOf(e);
    if (effect == nullptr)
        return;
    try
    {
        effect->process(inputs, outputs, frames);
    }
    catch (...)
    {
    }
}

// The replacing entries: a failed block leaves silence, not whatever the buffers held.
template <typename Sample, void (AudioEffect::*Process)(Sample**, Sample**, VstInt32)>
void ProcessReplacingEntry(AEffect* e, Sample** inputs, Sample** outputs, VstInt32 frames)
{
    AudioEffect* effect = EffectOf(e);
    if (effect == nullptr)
        return ClearOutputs(e, outputs, frames);
    try
    {
        (effect->*Process)(inputs, outputs, frames);
    }
    catch (...)
    {
        ClearOutputs(e, outputs, frames);
    }
}

void SetParameterClass(AEffect* e, VstInt32 index, float value)
{
    AudioEffect* effect = EffectOf(e);
    if (effect == nullptr)
        return;
    try
    {
        effect->setParameter(index, value);
    }
    catch (...)
    {
    }
}

float GetParameterClass(AEffect* e, VstInt32 index)
{
    AudioEffect* effect = EffectOf(e);
    if (effect == nullptr)
        return 0.0f;
    try
    {
        return effect->getParameter(index);
    }
    catch (...)
    {
        return 0.0f;
    }
}

} // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : sampleRate(44100.0f), editor(nullptr), audioMaster(audioMaster), numPrograms(numPrograms),
      numParams(numParams), curProgram(0), blockSize(1024)
{
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = DispatchEffectClass;
    cEffect.process = ProcessClass;
    cEffect.setParameter = SetParameterClass;
    cEffect.getParameter = GetParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = VstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = ProcessReplacingEntry<float, &AudioEffect::processReplacing>;
    cEffect.processDoubleReplacing = ProcessReplacingEntry<double, &AudioEffect::processDoubleReplacing>;
}

AudioEffect::~AudioEffect()
{
    delete editor;
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    using vst2::FillHostText;
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 0;
    case effSetProgram:
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr != nullptr)
            setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        return FillHostText(ptr, kVstMaxProgNameLen,
                            [&](char* text)
                            {
                                getProgramName(text);
                                return VstIntPtr(0);
                            });
    case effGetParamLabel:
        return FillHostText(ptr, kHostParamTextLen,
                            [&](char* text)
                            {
                                getParameterLabel(index, text);
                                return VstIntPtr(0);
                            });
    case effGetParamDisplay:
        // A value may travel in the first bytes of the buffer (a query extension of ours).
        return FillHostText(
            ptr, kHostParamTextLen,
            [&](char* text)
            {
                getParameterDisplay(index, text);
                return VstIntPtr(0);
            },
            sizeof(float));
    case effGetParamName:
        return FillHostText(ptr, kHostParamTextLen,
                            [&](char* text)
                            {
                                getParameterName(index, text);
                                return VstIntPtr(0);
                            });
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        if (value != 0)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        if (editor == nullptr || ptr == nullptr)
            return 0;
        return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor == nullptr)
            return 0;
        editor->close();
        return 1;
    case effEditIdle:
        if (editor == nullptr)
            return 0;
        editor->idle();
        return 1;
    case effGetChunk:
        if (ptr == nullptr)
            return 0;
        *static_cast<void**>(ptr) = nullptr;
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        if (ptr == nullptr || value <= 0 || value > 0x7FFFFFFF)
            return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        return 0;
    }
}

void AudioEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames)
{
    (void)inputs;
    (void)outputs;
    (void)sampleFrames;
}

void AudioEffect::setParameter(VstInt32 index, float value)
{
    (void)index;
    (void)value;
}

float AudioEffect::getParameter(VstInt32 index)
{
    (void)index;
    return 0.0f;
}

void AudioEffect::setProgramName(char* name)
{
    (void)name;
}

void AudioEffect::getParameterLabel(VstInt32 index, char* label)
{
    (void)index;
    *label = 0;
}

void AudioEffect::getParameterDisplay(VstInt32 index, char* text)
{
    (void)index;
    *text = 0;
}

void AudioEffect::getParameterName(VstInt32 index, char* text)
{
    (void)index;
    *text = 0;
}

VstInt32 AudioEffect::getChunk(void** data, bool isPreset)
{
    (void)data;
    (void)isPreset;
    return 0;
}

VstInt32 AudioEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    (void)data;
    (void)byteSize;
    (void)isPreset;
    return 0;
}

void AudioEffect::float2string(float value, char* text, VstInt32 maxLen)
{
    if (maxLen < 0)
        maxLen = 0;
    char buffer[64];
    os::FormatText(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    vst_strncpy(text, buffer, static_cast<size_t>(maxLen));
}

void AudioEffect::int2string(VstInt32 value, char* text, VstInt32 maxLen)
{
    if (maxLen < 0)
        maxLen = 0;
    char buffer[32];
    os::FormatText(buffer, sizeof buffer, "%d", value);
    vst_strncpy(text, buffer, static_cast<size_t>(maxLen));
}

void AudioEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    (void)inputs;
    (void)outputs;
    (void)sampleFrames;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

VstInt32 AudioEffect::getMasterVersion()
{
    return static_cast<VstInt32>(callHost(audioMasterVersion));
}

VstInt32 AudioEffect::getCurrentUniqueId()
{
    return static_cast<VstInt32>(callHost(audioMasterCurrentId));
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}
