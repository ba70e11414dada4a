#pragma once
// AudioEffect: the VST 2.4 plug-in base. It owns the AEffect record the host holds, routes
// the host's calls on that record to virtual operations, and offers the plug-in a few calls
// back to the host.
//
// Threads: processReplacing and processDoubleReplacing run on the host's audio thread;
// setParameter and getParameter may come from any host thread, also while audio runs; the
// editor opcodes come on the host's user-interface thread; the other dispatcher opcodes on
// the host's main thread. The base keeps no state of its own that two of these threads
// change, so a derived class only has to guard its own.
//
// Lifetime: the host ends the object with effClose, after which the dispatcher deletes it
// (and with it the AEffect record). No exception thrown by a virtual operation reaches the
// host: the entries answer 0 (silence for the audio entries) instead.
//
// Texts: the dispatcher lets the virtual operations write into a private buffer and copies at
// most a bounded number of characters into the host's buffer: kHostParamTextLen for parameter
// names, labels and displays, kVstMaxProgNameLen for program names, kVstMaxEffectNameLen for
// the effect name, kVstMaxVendorStrLen / kVstMaxProductStrLen for vendor and product.

#include "sdk/vst2/aeff_editor.h"
#include "sdk/vst2/vst2_interface.h"

#include <cstddef>

// The interface promises only 8 characters for parameter texts; hosts on Linux pass larger
// buffers, and our longest parameter name needs 24.
constexpr size_t kHostParamTextLen = 24;
// Size of the private buffer the virtual text operations write into (terminator included).
constexpr size_t kPluginTextBufferSize = 256;

// Copies at most maxLen characters of src into dst and terminates it (dst holds maxLen + 1).
char* vst_strncpy(char* dst, const char* src, size_t maxLen);

class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();

    // The host's calls, in the order of the published class.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float newSampleRate) { sampleRate = newSampleRate; }
    virtual void setBlockSize(VstInt32 newBlockSize) { blockSize = newBlockSize; }
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames);
    virtual void setParameter(VstInt32 index, float value);
    virtual float getParameter(VstInt32 index);
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name) { *name = 0; }
    virtual void getParameterLabel(VstInt32 index, char* label);
    virtual void getParameterDisplay(VstInt32 index, char* text);
    virtual void getParameterName(VstInt32 index, char* text);
    // data: set to memory the plug-in keeps until the next call; result: its size in bytes.
    virtual VstInt32 getChunk(void** data, bool isPreset = false);
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false);
    virtual AEffEditor* getEditor() { return editor; }
    virtual void float2string(float value, char* text, VstInt32 maxLen);
    virtual void int2string(VstInt32 value, char* text, VstInt32 maxLen);
    // Deprecated accumulating entry: does nothing unless a plug-in overrides it.
    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames);

    // Set-up of the record.
    AEffect* getAeffect() { return &cEffect; }
    void setEditor(AEffEditor* newEditor);
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }

    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

    // Calls to the host; each answers 0 / false without a host callback.
    VstInt32 getMasterVersion();
    VstInt32 getCurrentUniqueId();
    // setParameter, then reports the value to the host for automation.
    void setParameterAutomated(VstInt32 index, float value);

protected:
    void setFlag(VstInt32 flag, bool state);
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);

    float sampleRate;
    AEffEditor* editor;
    audioMasterCallback audioMaster;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram;
    VstInt32 blockSize;
    AEffect cEffect;

private:
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;
};
