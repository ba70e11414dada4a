#pragma once
// TovrikVST: the object a VST 2.4 host talks to. It creates the product (a TovrikOS), turns every
// host call into calls of that base, and is the product's TovrikCallback for the way back
// (automation gestures, display refresh, latency). Audio runs in sub-blocks of about 2 ms with
// the host's parameter changes applied between them.
//
// Threads:
// - processReplacing and processEvents: the host's audio thread. It never locks or waits.
// - setParameter and getParameter: any host thread, also while audio runs. setParameter posts
//   the change to a HostChangeInbox (one atomic slot per host parameter); the audio thread
//   takes the posts at the start of each block, moves them onto the tempo grid while the host
//   plays and applies them before the right sub-block. getParameter and the display texts
//   answer the posted value until it is applied, so the host reads back what it set at once.
// - State (getChunk, setChunk): a host thread. Posted changes land first: the audio thread
//   applies them within a block when it runs; when it does not (suspended, or no block for a
//   while by the product's hand-over rule), the state call applies them itself, holding the
//   product's claim, so that a block which starts meanwhile passes its input through instead
//   of waiting. processReplacing holds the same claim for its whole block.
// - Editor calls, idle, the product's gestures: the host's user-interface thread. The editor
//   idle message pumps the X11 window layer, drives the module-wide IdleList timer and then
//   paints what the editors changed; no thread of ours touches the editor or X11.
// - Which thread is reporting automation to the host, or loading a host chunk, is kept per
//   thread, so a host that answers an automation report by setting the value again on the
//   same thread is not fed back, and a chunk load is never reported as automation.
//
// Lifetime: the adapter owns the product (and through it the product's editor); the SDK deletes
// the adapter after the host's close. The product is created and its host parameters attached
// in the constructor; nothing reaches the host before the host has the effect.

#include "effect/dsp/stereo_delay.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/tovrik_callback.h"
#include "effect/framework/tovrik_os.h"
#include "effect/hosts/common/host_change_inbox.h"
#include "effect/hosts/common/parameter_change_queue.h"
#include "sdk/vst2/audio_effect_x.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Tovrik
{

// Creates the product for the adapter's callback; null when it cannot be created.
using ProductFactory = TovrikOS* (*)(TovrikCallback* callback);

class TovrikVST : public AudioEffectX, public ParameterChangeListener, public TovrikCallback
{
public:
    static constexpr VstInt32 kUniqueId = VstFourCC('H', 'q', '3', 'w');
    static constexpr VstInt32 kVendorVersion = 0x10001;
    // Request mask of the time info: ppq position, tempo, bars, time signature.
    static constexpr VstInt32 kTimeInfoRequest = 0x2E00;
    static constexpr VstInt32 kReadingDisplayBit = static_cast<VstInt32>(0x80000000u);

    TovrikVST(audioMasterCallback audioMaster, ProductFactory createProduct);
    ~TovrikVST() override;

    TovrikOS* product() const { return product_; }

    // AudioEffect / AudioEffectX, in table order.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 frames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    // The listener's own setParameter (the parameter it watches) stays in view beside the host's.
    using ParameterChangeListener::setParameter;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    VstInt32 getProgram() override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    // The size when the product took the state, 0 when it refused it (and changed nothing).
    VstInt32 setChunk(void* data, VstInt32 size, bool isPreset) override;
    AEffEditor* getEditor() override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool string2parameter(VstInt32 index, char* text) override;
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool setBypass(bool on) override;
    VstInt32 processEvents(VstEvents* events) override;
    bool getEffectName(char* text) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    VstInt32 canDo(char* text) override;
    // The editor's idle operation, when the product has an editor.
    virtual void editorIdle();

    // ParameterChangeListener: every broadcast of a host parameter.
    void valueChanged(CParameter* parameter) override;

    // TovrikCallback, in table order.
    bool getHostVendorString(char* text) override;
    bool getHostProductString(char* text) override;
    int32_t getHostVendorVersion() override;
    bool updateDisplay() override;
    bool ioChanged() override;
    bool setInputPairs(int32_t n) override;
    bool setOutputPairs(int32_t n) override;
    bool setLatency(int32_t samples) override;
    bool beginEdit(int32_t index) override;
    bool endEdit(int32_t index) override;

private:
    void attachProduct();
    CParameter* hostParameter(VstInt32 index) const;
    // Host changes that were posted are in the parameters when this returns (see the class
    // comment); a call from inside this adapter's own processing returns at once.
    void landPostedChanges();
    void applyPostedChanges();
    // The product's reset: at once while suspended, else before the next block.
    void resetProduct();
    bool edit(int32_t index, bool begin);
    void passThrough(float** inputs, float** outputs, VstInt32 offset, VstInt32 frames);

    TovrikOS* product_ = nullptr;
    bool hostHasEffect_ = false;
    std::unique_ptr<HostChangeInbox> inbox_;
    ParameterChangeQueue queue_;
    VstTimeInfo defaultTimeInfo_{};
    std::atomic<bool> bypass_{false};
    std::atomic<bool> resumed_{false};
    std::atomic<bool> resetRequested_{false};
    // The input delayed by the reported latency, for the blocks the product does not process.
    DSP::DELAY::CSimpleStereoDelay bypassDelay_;
    bool bypassWasOn_ = false; // audio thread
};

// The adapter with its product as the host's effect record; null when either cannot be made.
AEffect* CreateTovrikVST(audioMasterCallback audioMaster, ProductFactory createProduct);
// The exported entry's work: no effect for a host that answers 0 to the version question.
AEffect* TovrikVSTMain(audioMasterCallback audioMaster, ProductFactory createProduct);

} // namespace Tovrik
