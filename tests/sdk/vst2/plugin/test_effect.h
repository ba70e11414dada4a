#pragma once
// A small plug-in for the tests of the VST 2.4 layer and of the test host: a stereo gain
// with a few parameters whose texts are longer than any host buffer, a parameter whose
// operations throw, MIDI notes that show up as clicks in the output, state chunks, pins,
// and an editor that opens an X11 child window. Vendor-specific commands (lArg) let a test
// make it call the host.

#include "sdk/vst2/audio_effect_x.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vst2test
{

enum Parameter : VstInt32
{
    kGain,     // output = input * 2 * value
    kMix,      // not automatable
    kLongText, // name, label and display far longer than host buffers
    kThrower,  // set and get throw
    kParameterCount
};

// Vendor-specific commands: lArg is the command, lArg2 and opt its arguments.
constexpr VstInt32 kGesture = VstFourCC('G', 'e', 's', 't');    // begin edit, automate (lArg2, opt), end edit
constexpr VstInt32 kAutomate = VstFourCC('A', 'u', 't', 'o');   // automate without a gesture
constexpr VstInt32 kDisplay = VstFourCC('D', 'i', 's', 'p');    // updateDisplay
constexpr VstInt32 kLatency = VstFourCC('I', 'o', 'C', 'h');    // initial delay := lArg2, ioChanged
constexpr VstInt32 kSize = VstFourCC('S', 'i', 'z', 'e');       // sizeWindow(lArg2, opt)
constexpr VstInt32 kRate = VstFourCC('R', 'a', 't', 'e');       // updateSampleRate
constexpr VstInt32 kBlock = VstFourCC('B', 'l', 'c', 'k');      // updateBlockSize
constexpr VstInt32 kHostVendor = VstFourCC('H', 'V', 'e', 'n'); // getHostVendorString into ptr
constexpr VstInt32 kLastTempo = VstFourCC('T', 'e', 'm', 'p');  // last tempo seen x 1000
constexpr VstInt32 kLastPosition = VstFourCC('P', 'o', 's', 'n');   // last sample position seen
constexpr VstInt32 kLastFlags = VstFourCC('F', 'l', 'g', 's');      // last time flags seen, -1 without time
constexpr VstInt32 kMidiCount = VstFourCC('M', 'i', 'd', 'i');      // MIDI events received
constexpr VstInt32 kIdleCount = VstFourCC('I', 'd', 'l', 'e');      // editor idle calls
constexpr VstInt32 kThrow = VstFourCC('T', 'h', 'r', 'o');          // throws
constexpr VstInt32 kThrowInProcess = VstFourCC('T', 'h', 'P', 'r'); // the next blocks throw while lArg2 != 0
constexpr VstInt32 kBypassed = VstFourCC('B', 'y', 'p', 's');       // 1 while bypassed
constexpr VstInt32 kPrecision = VstFourCC('P', 'r', 'e', 'c');      // the precision the host set

constexpr VstInt32 kUniqueId = VstFourCC('T', 's', 't', '2');
constexpr const char* kEffectName = "Vst2 Test Plugin with a very long effect name";
constexpr const char* kVendor = "Kestrune test vendor whose name runs on far beyond sixty-four characters";
constexpr const char* kProduct = "Vst2 Test Product";
constexpr VstInt32 kVendorVersion = 0x10203;

class TestEffect : public AudioEffectX
{
public:
    explicit TestEffect(audioMasterCallback audioMaster);
    ~TestEffect() override;

    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool getParameterProperties(VstInt32 index, VstParameterProperties* p) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool setBypass(bool onOff) override;
    VstInt32 processEvents(VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override { return kVendorVersion; }
    VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg) override;
    VstInt32 canDo(char* text) override;
    bool setProcessPrecision(VstInt32 precision) override;

private:
    template <typename Sample> void process(Sample** inputs, Sample** outputs, VstInt32 sampleFrames);

    struct Click
    {
        VstInt32 frame;
        float level;
    };

    std::atomic<float> values_[kParameterCount];
    std::vector<uint8_t> chunk_;
    char programNames_[2][64];
    std::atomic<bool> bypass_{false};
    std::atomic<bool> throwInProcess_{false};
    std::atomic<VstInt32> precision_{kVstProcessPrecision32};
    // Audio thread only (processEvents and processReplacing come on the same thread).
    Click clicks_[64];
    int clickCount_ = 0;
    // Read by the tests after the audio has stopped.
    std::atomic<int> midiCount_{0};
    std::atomic<double> lastTempo_{0.0};
    std::atomic<double> lastPosition_{0.0};
    std::atomic<VstInt32> lastFlags_{-1};
};

} // namespace vst2test
