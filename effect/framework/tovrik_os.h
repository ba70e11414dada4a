#pragma once
// The host-neutral plug-in base. The effect is a subclass; each host standard has an adapter
// that creates it, forwards the host's calls to these operations and hands it a TovrikCallback
// for the way back. The defaults here keep their own parameter list; the product replaces the
// lookups by its property manager.
//
// Threads: process runs in the host's audio thread; the chunk calls in whatever thread the
// host uses for state; beginEdit and endEdit in the editor's thread. Nothing here locks.
// Lifetime: the adapter owns the object and its callback (which outlives it); the product owns
// its editor and clears the editor pointer before this base is destroyed.

#include "effect/dsp/process_context.h"
#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/product_hand_over.h"
#include "effect/framework/tovrik_callback.h"
#include "effect/platform/pointer_array.h"

#include <cstddef>
#include <cstdint>

class AEffEditor;
struct VstEvent;

namespace Tovrik
{

// The sample rates a product runs at. Far wider than any host uses; a rate outside is refused
// like 0 or NaN, since the filters, the oscillators and the delay lines are sized and tuned
// from it.
constexpr double kLowestSampleRate = 1000.0;
constexpr double kHighestSampleRate = 1.0e6;
bool IsUsableSampleRate(double rate);

class TovrikOS : public ParameterChangeListener
{
public:
    // VST 2.4 parameter names and labels hold 8 characters.
    static constexpr size_t kHostTextLength = 8;

    explicit TovrikOS(TovrikCallback* callback);
    ~TovrikOS() override;

    void valueChanged(CParameter* parameter) override;
    void applyChange(CParameter* parameter) override;
    virtual bool getProgramName(char* text);
    virtual bool getProgramNameIndexed(int32_t index, char* text);
    virtual void addParameter(CParameter* parameter);
    virtual CParameter* findParameter(const char* key);
    virtual CParameter* getParameter(int32_t index);
    virtual CParameter* getHostParameter(int32_t index);
    // The host index of a parameter, found by id; -1 for null or a parameter the host does not see.
    virtual int32_t indexOfParameter(CParameter* parameter);
    virtual int32_t getParameterCount();
    virtual int32_t getHostParameterCount();
    virtual void process(DSP::ProcessContext* context);
    virtual void setSampleRate(float sampleRate);
    virtual float getSampleRate();
    virtual void setBlockSize(int32_t blockSize);
    virtual int32_t getBlockSize();
    virtual void processEvent(VstEvent* event);
    virtual int32_t getChunk(void** data);
    // True when the state was taken; a refused one changes nothing.
    virtual bool setChunk(void* data, int32_t size);
    virtual int32_t getBankChunk(void** data);
    virtual bool setBankChunk(void* data, int32_t size);
    virtual void setProgram(int32_t program);
    virtual int32_t getProgram();
    virtual bool setLatency(int32_t samples);
    virtual int32_t getLatency();
    virtual int32_t reservedQuery();
    virtual void activate();
    virtual void deactivate();
    virtual void reset();
    virtual void beginEdit(int32_t index);
    virtual void endEdit(int32_t index);
    virtual void beginLoad();
    virtual void endLoad();
    virtual void setBypass(bool bypassed);
    virtual bool isBypassed();

    // Copies at most kHostTextLength characters into a host field of kHostTextLength + 1 bytes.
    static void CopyHostText(char* field, const char* text);
    // Copies at most n characters into out, which holds n + 1 bytes, and terminates it.
    static void CopyText(char* out, const char* text, size_t n);
    // Lets a bus use two outside channel arrays of frames samples without owning them.
    static void BorrowChannels(DSP::AudioStereoBus* bus, float** channels, int32_t frames);
    // Gives a bus its own channels of frames samples; false when the memory cannot be had.
    static bool AllocateChannels(DSP::AudioStereoBus* bus, int32_t frames);

    // The claim on the product and the rule for "audio is running", for the adapters and the
    // product alike.
    ProductHandOver& handOver() { return handOver_; }

    // The product's editor: created, deleted and cleared by the product, read by the adapters.
    AEffEditor* editor = nullptr;

protected:
    int32_t latency = 0;
    int32_t blockSize = 0;
    float sampleRate = 44100.0f;
    PointerArray parameters;
    DSP::ProcessContext processContext;
    int32_t currentProgram = 0;
    TovrikCallback* callback = nullptr;
    bool bypass = false;

private:
    ProductHandOver handOver_;
};

} // namespace Tovrik
