#include "tests/sdk/vst2/plugin/test_effect.h"

#include "os/locale_text.h"
#include "tests/sdk/vst2/plugin/test_editor.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vst2test
{
namespace
{

constexpr const char* kLongName = "A parameter name far longer than any buffer a host hands over";
constexpr uint32_t kBankTag = 0x54436B31;    // "TCk1"
constexpr uint32_t kProgramTag = 0x54507231; // "TPr1"

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Two stereo pins each way.
bool Pin(const char* name, VstInt32 index, VstPinProperties* properties)
{
    if (index < 0 || index > 1)
        return false;
    os::FormatText(properties->label, sizeof properties->label, "%s %d", name, index + 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

// Deliberately unbounded: the layer must keep what reaches the host within its buffers.
void WriteUnbounded(char* text, const char* value)
{
    std::strcpy(text, value);
}

} // namespace

TestEffect::TestEffect(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, 2, kParameterCount)
{
    const float defaults[kParameterCount] = {0.5f, 1.0f, 0.25f, 0.0f};
    for (int i = 0; i < kParameterCount; ++i)
        values_[i].store(defaults[i]);
    vst_strncpy(programNames_[0], "Init", 63);
    vst_strncpy(programNames_[1], "A second program whose name is too long", 63);
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kUniqueId);
    canProcessReplacing();
    canDoubleReplacing();
    programsAreChunks();
    setEditor(new TestEditor(this));
}

TestEffect::~TestEffect() = default;

void TestEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    process(inputs, outputs, sampleFrames);
}

void TestEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames)
{
    process(inputs, outputs, sampleFrames);
}

template <typename Sample> void TestEffect::process(Sample** inputs, Sample** outputs, VstInt32 sampleFrames)
{
    if (throwInProcess_.load())
        throw std::runtime_error("processing failed on purpose");
    VstTimeInfo* time = getTimeInfo(kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid);
    if (time != nullptr)
    {
        lastTempo_.store(time->tempo);
        lastPosition_.store(time->samplePos);
        lastFlags_.store(time->flags);
    }
    else
    {
        lastFlags_.store(-1);
    }
    Sample gain = bypass_.load() ? Sample(1) : Sample(2) * static_cast<Sample>(values_[kGain].load());
    for (int c = 0; c < 2; ++c)
        for (VstInt32 i = 0; i < sampleFrames; ++i)
            outputs[c][i] = inputs[c][i] * gain;
    for (int k = 0; k < clickCount_; ++k)
        if (clicks_[k].frame >= 0 && clicks_[k].frame < sampleFrames)
            for (int c = 0; c < 2; ++c)
                outputs[c][clicks_[k].frame] += static_cast<Sample>(clicks_[k].level);
    clickCount_ = 0;
}

void TestEffect::setParameter(VstInt32 index, float value)
{
    if (index == kThrower)
        throw std::runtime_error("setParameter failed on purpose");
    if (index >= 0 && index < kParameterCount)
        values_[index].store(value);
}

float TestEffect::getParameter(VstInt32 index)
{
    if (index == kThrower)
        throw std::runtime_error("getParameter failed on purpose");
    return index >= 0 && index < kParameterCount ? values_[index].load() : 0.0f;
}

void TestEffect::setProgramName(char* name)
{
    vst_strncpy(programNames_[curProgram], name, 63);
}

void TestEffect::getProgramName(char* name)
{
    WriteUnbounded(name, programNames_[curProgram]);
}

void TestEffect::getParameterLabel(VstInt32 index, char* label)
{
    static const char* const kLabels[kParameterCount] = {"x", "%",
                                                         "a label longer than twenty-four characters", ""};
    WriteUnbounded(label, index >= 0 && index < kParameterCount ? kLabels[index] : "");
}

void TestEffect::getParameterDisplay(VstInt32 index, char* text)
{
    if (index == kGain)
        os::FormatText(text, kPluginTextBufferSize, "%.3f", 2.0 * static_cast<double>(values_[kGain].load()));
    else if (index == kMix)
        os::FormatText(text, kPluginTextBufferSize, "%.0f",
                       100.0 * static_cast<double>(values_[kMix].load()));
    else if (index == kLongText)
        WriteUnbounded(text, "a display text that is much too long for a host");
    else
        *text = 0;
}

void TestEffect::getParameterName(VstInt32 index, char* text)
{
    static const char* const kNames[kParameterCount] = {"Gain", "Mix", kLongName, "Thrower"};
    WriteUnbounded(text, index >= 0 && index < kParameterCount ? kNames[index] : "");
}

VstInt32 TestEffect::getChunk(void** data, bool isPreset)
{
    chunk_.clear();
    Put32(chunk_, isPreset ? kProgramTag : kBankTag);
    Put32(chunk_, kParameterCount);
    for (const auto& v : values_)
    {
        float f = v.load();
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        Put32(chunk_, u);
    }
    *data = chunk_.data();
    return static_cast<VstInt32>(chunk_.size());
}

VstInt32 TestEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (byteSize != 8 + 4 * kParameterCount || Get32(bytes) != (isPreset ? kProgramTag : kBankTag) ||
        Get32(bytes + 4) != kParameterCount)
        return 0;
    for (int i = 0; i < kParameterCount; ++i)
    {
        uint32_t u = Get32(bytes + 8 + 4 * i);
        float f;
        std::memcpy(&f, &u, sizeof f);
        values_[i].store(f);
    }
    updateDisplay();
    return byteSize;
}

bool TestEffect::canParameterBeAutomated(VstInt32 index)
{
    return index == kGain || index == kLongText;
}

bool TestEffect::getParameterProperties(VstInt32 index, VstParameterProperties* p)
{
    if (index < 0 || index >= kParameterCount)
        return false;
    // Fills the label to the last byte without a terminator: the host still gets a text.
    std::memset(p->label, 'L', sizeof p->label);
    std::memcpy(p->shortLabel, "Short", 6);
    p->flags = kVstParameterSupportsDisplayIndex;
    p->displayIndex = static_cast<VstInt16>(index);
    return true;
}

bool TestEffect::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text)
{
    (void)category;
    if (index < 0 || index > 1)
        return false;
    WriteUnbounded(text, programNames_[index]);
    return true;
}

bool TestEffect::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    return Pin("Test In", index, properties);
}

bool TestEffect::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    return Pin("Test Out", index, properties);
}

bool TestEffect::setBypass(bool onOff)
{
    bypass_.store(onOff);
    return true;
}

VstInt32 TestEffect::processEvents(VstEvents* events)
{
    for (VstInt32 i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* e = events->events[i];
        if (e == nullptr || e->type != kVstMidiType)
            continue;
        const VstMidiEvent* m = reinterpret_cast<const VstMidiEvent*>(e);
        midiCount_.fetch_add(1);
        unsigned status = static_cast<unsigned char>(m->midiData[0]) & 0xF0;
        unsigned velocity = static_cast<unsigned char>(m->midiData[2]);
        if (status == 0x90 && velocity > 0 && clickCount_ < 64)
            clicks_[clickCount_++] = {m->deltaFrames, static_cast<float>(velocity) / 127.0f};
    }
    return 1;
}

bool TestEffect::getEffectName(char* name)
{
    WriteUnbounded(name, kEffectName);
    return true;
}

bool TestEffect::getVendorString(char* text)
{
    WriteUnbounded(text, kVendor);
    return true;
}

bool TestEffect::getProductString(char* text)
{
    WriteUnbounded(text, kProduct);
    return true;
}

VstIntPtr TestEffect::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg)
{
    VstInt32 index = static_cast<VstInt32>(lArg2);
    switch (lArg)
    {
    case kGesture:
    {
        bool began = beginEdit(index);
        setParameterAutomated(index, floatArg);
        bool ended = endEdit(index);
        return began && ended ? 1 : 0;
    }
    case kAutomate:
        setParameterAutomated(index, floatArg);
        return 1;
    case kDisplay:
        return updateDisplay() ? 1 : 0;
    case kLatency:
        setInitialDelay(index);
        return ioChanged() ? 1 : 0;
    case kSize:
        return sizeWindow(index, static_cast<VstInt32>(floatArg)) ? 1 : 0;
    case kRate:
        return static_cast<VstIntPtr>(updateSampleRate());
    case kBlock:
        return updateBlockSize();
    case kHostVendor:
        return getHostVendorString(static_cast<char*>(ptrArg)) ? 1 : 0;
    case kLastTempo:
        return static_cast<VstIntPtr>(std::lround(lastTempo_.load() * 1000.0));
    case kLastPosition:
        return static_cast<VstIntPtr>(lastPosition_.load());
    case kLastFlags:
        return lastFlags_.load();
    case kMidiCount:
        return midiCount_.load();
    case kIdleCount:
        return static_cast<TestEditor*>(editor)->idleCount();
    case kThrow:
        throw std::runtime_error("vendorSpecific failed on purpose");
    case kThrowInProcess:
        throwInProcess_.store(lArg2 != 0);
        return 1;
    case kBypassed:
        return bypass_.load() ? 1 : 0;
    case kPrecision:
        return precision_.load();
    default:
        return 0;
    }
}

bool TestEffect::setProcessPrecision(VstInt32 precision)
{
    precision_.store(precision);
    return true;
}

VstInt32 TestEffect::canDo(char* text)
{
    static const char* const kYes[] = {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
                                       "bypass"};
    for (const char* yes : kYes)
        if (std::strcmp(text, yes) == 0)
            return 1;
    return -1;
}

} // namespace vst2test
