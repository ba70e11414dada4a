#include "sdk/vst2/audio_effect_x.h"

#include "sdk/vst2/host_buffers.h"

#include <cstring>

namespace
{

void TerminateTexts(VstParameterProperties& p)
{
    vst2::Terminate(p.label);
    vst2::Terminate(p.shortLabel);
    vst2::Terminate(p.categoryLabel);
}

void TerminateTexts(VstPinProperties& p)
{
    vst2::Terminate(p.label);
    vst2::Terminate(p.shortLabel);
}

} // namespace

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams)
{
}

AudioEffectX::~AudioEffectX() = default;

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    using vst2::FillHostRecord;
    using vst2::FillHostText;
    switch (opcode)
    {
    case effProcessEvents:
        return ptr != nullptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return ptr != nullptr && string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        return FillHostText(
            ptr, kVstMaxProgNameLen,
            [&](char* text)
            { return VstIntPtr(getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0); });
    case effGetInputProperties:
        return FillHostRecord<VstPinProperties>(
                   ptr, [&](VstPinProperties* p) { return getInputProperties(index, p); },
                   [](VstPinProperties& p) { TerminateTexts(p); })
                   ? 1
                   : 0;
    case effGetOutputProperties:
        return FillHostRecord<VstPinProperties>(
                   ptr, [&](VstPinProperties* p) { return getOutputProperties(index, p); },
                   [](VstPinProperties& p) { TerminateTexts(p); })
                   ? 1
                   : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        return FillHostText(ptr, kVstMaxEffectNameLen,
                            [&](char* text) { return VstIntPtr(getEffectName(text) ? 1 : 0); });
    case effGetVendorString:
        return FillHostText(ptr, kVstMaxVendorStrLen,
                            [&](char* text) { return VstIntPtr(getVendorString(text) ? 1 : 0); });
    case effGetProductString:
        return FillHostText(ptr, kVstMaxProductStrLen,
                            [&](char* text) { return VstIntPtr(getProductString(text) ? 1 : 0); });
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        return ptr != nullptr ? canDo(static_cast<char*>(ptr)) : 0;
    case effGetTailSize:
        return getGetTailSize();
    case effGetParameterProperties:
        return FillHostRecord<VstParameterProperties>(
                   ptr, [&](VstParameterProperties* p) { return getParameterProperties(index, p); },
                   [](VstParameterProperties& p) { TerminateTexts(p); })
                   ? 1
                   : 0;
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
    {
        if (editor == nullptr)
            return 0;
        VstKeyCode key{};
        key.character = index;
        key.virt = static_cast<unsigned char>(value);
        key.modifier = static_cast<unsigned char>(opt);
        bool handled = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
        return handled ? 1 : 0;
    }
    case effSetEditKnobMode:
        return editor != nullptr && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effSetProcessPrecision:
        return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume()
{
    if (cEffect.flags & effFlagsIsSynth)
        wantEvents();
}

bool AudioEffectX::canParameterBeAutomated(VstInt32 index)
{
    (void)index;
    return true;
}

bool AudioEffectX::string2parameter(VstInt32 index, char* text)
{
    (void)index;
    (void)text;
    return false;
}

bool AudioEffectX::getParameterProperties(VstInt32 index, VstParameterProperties* p)
{
    (void)index;
    (void)p;
    return false;
}

bool AudioEffectX::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text)
{
    (void)category;
    (void)index;
    (void)text;
    return false;
}

bool AudioEffectX::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    (void)index;
    (void)properties;
    return false;
}

bool AudioEffectX::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    (void)index;
    (void)properties;
    return false;
}

VstPlugCategory AudioEffectX::getPlugCategory()
{
    return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

bool AudioEffectX::setBypass(bool onOff)
{
    (void)onOff;
    return false;
}

VstInt32 AudioEffectX::processEvents(VstEvents* events)
{
    (void)events;
    return 0;
}

bool AudioEffectX::getEffectName(char* name)
{
    (void)name;
    return false;
}

bool AudioEffectX::getVendorString(char* text)
{
    (void)text;
    return false;
}

bool AudioEffectX::getProductString(char* text)
{
    (void)text;
    return false;
}

VstIntPtr AudioEffectX::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg)
{
    (void)lArg;
    (void)lArg2;
    (void)ptrArg;
    (void)floatArg;
    return 0;
}

VstInt32 AudioEffectX::canDo(char* text)
{
    (void)text;
    return 0;
}

bool AudioEffectX::setProcessPrecision(VstInt32 precision)
{
    (void)precision;
    return false;
}

VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter)
{
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events)
{
    return callHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

bool AudioEffectX::wantEvents(VstInt32 filter)
{
    return callHost(audioMasterWantMidi, 0, filter) != 0;
}

bool AudioEffectX::ioChanged()
{
    return callHost(audioMasterIOChanged) != 0;
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height)
{
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::updateDisplay()
{
    return callHost(audioMasterUpdateDisplay) != 0;
}

bool AudioEffectX::beginEdit(VstInt32 index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

double AudioEffectX::updateSampleRate()
{
    VstIntPtr rate = callHost(audioMasterGetSampleRate);
    if (rate > 0)
        setSampleRate(static_cast<float>(rate));
    return sampleRate;
}

VstInt32 AudioEffectX::updateBlockSize()
{
    VstIntPtr size = callHost(audioMasterGetBlockSize);
    if (size > 0 && size <= 0x7FFFFFFF)
        setBlockSize(static_cast<VstInt32>(size));
    return blockSize;
}

namespace
{

// The host writes into a private buffer; only a bounded copy reaches the caller's.
template <typename Ask> bool AskHostText(char* text, size_t maxChars, Ask ask)
{
    if (text == nullptr)
        return false;
    char buffer[kPluginTextBufferSize] = {};
    bool answered = ask(buffer) != 0;
    buffer[kPluginTextBufferSize - 1] = 0;
    vst_strncpy(text, answered ? buffer : "", maxChars);
    return answered;
}

} // namespace

bool AudioEffectX::getHostVendorString(char* text)
{
    return AskHostText(text, kVstMaxVendorStrLen,
                       [&](char* buffer) { return callHost(audioMasterGetVendorString, 0, 0, buffer); });
}

bool AudioEffectX::getHostProductString(char* text)
{
    return AskHostText(text, kVstMaxProductStrLen,
                       [&](char* buffer) { return callHost(audioMasterGetProductString, 0, 0, buffer); });
}

VstInt32 AudioEffectX::getHostVendorVersion()
{
    return static_cast<VstInt32>(callHost(audioMasterGetVendorVersion));
}

VstInt32 AudioEffectX::canHostDo(char* text)
{
    return text != nullptr ? static_cast<VstInt32>(callHost(audioMasterCanDo, 0, 0, text)) : 0;
}
