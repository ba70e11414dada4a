#pragma once
// CBrusko, the effect itself: a resonant low-pass and high-pass filter pair (12 to 96 dB per
// octave, in series or in parallel, optionally linked) between a metered input and output gain,
// with the 41 parameters of its table, its editor and its state chunk. A host adapter creates
// it with its TovrikCallback and drives it only through the TovrikOS operations.
//
// The object holds its filter caches inline (about 11 MB): create it with new, never on a stack.
//
// Threads. The host's audio thread runs process; host parameter changes are applied in that
// thread between sub-blocks; the editor and the state calls (getChunk, setChunk, reset,
// setSampleRate, setBlockSize) come from the host's other threads. No thread waits for the
// audio thread and the audio thread waits for no one:
// - The parameter handler runs in the thread that made a change. It only stores what it takes
//   into the settings mirror (atomics), each change a bracket that may hold several values (a
//   linked cutoff, the filter-mode swap, a whole state), and writes further parameters for the
//   link and the swap.
// - Everything that touches the filters, buses and gain stages (new targets, slope and mode
//   changes, resets, sample rate, bus sizes) is done by the holder of the product's claim
//   (TovrikOS::handOver), which process takes for each sub-block unless the adapter holds it
//   for the whole host block already. Before each sub-block, process takes the newest
//   consistent set from the mirror and applies what changed; a set that is being written just
//   then waits for the next sub-block. A thread that is not the audio thread applies its
//   changes itself only while the hand-over's rule says that no audio runs; otherwise it leaves
//   them to the audio thread. Should process ever find the claim taken (audio starting while
//   another thread configures), it puts out silence for that sub-block rather than wait.
// - getChunk and getPresetChunk write the mirror's newest consistent set, so a state taken
//   while audio runs is one snapshot. getChunk, getPresetChunk and setChunk each have their
//   own container, so the host's state call and the editor's preset saving share no buffer;
//   a second setChunk waits for the first. The preset-name buffer is plain text that its text
//   parameters write in the editor's thread; the state calls read and write it there too.
// - setSampleRate and setBlockSize, which hosts call while audio is stopped, wait for the
//   claim; memory is allocated only there, never in process.
//
// Modulation and effects section (brusko_modulation.cpp). Every stage is neutral at its
// default, so that at the defaults the chain is exactly the filter chain above:
// - Two envelope followers listen to the input after the input gain (mono, through a band
//   of one octave around "MEASUREPOINT", the whole band at 100 Hz, "ENV_BOOST" dB louder)
//   with their own attack and release; each moves its cutoff by strength x envelope x 5
//   octaves (a negative strength closes the filter as the input gets louder).
// - The LFO, free in Hz or locked to a note division of the host's tempo ("LFO BPM" from 30
//   overrides it) and restarted on the bars when the transport starts, moves each cutoff by
//   its strength x 3 octaves; its ramp shape rises.
// - Drive and rate reduction run before or after the filters ("pre"/"post"); the rate
//   reduction's hold rate can follow the low-pass cutoff's knob position.
// - The ring modulator runs after the filters; linked, its carrier moves from its own
//   frequency towards the low-pass cutoff by the link amount.
// - The limiter is kept and told rate and block size but not run: with its look-ahead it
//   would either delay the chain at every setting or change the latency under running
//   audio. The chain therefore delays nothing and the reported latency is 0.

#include "effect/dsp/audio_stereo_bus.h"
#include "effect/dsp/distortion.h"
#include "effect/dsp/fx_compressor.h"
#include "effect/dsp/fx_delay_line.h"
#include "effect/dsp/fx_ring_mod.h"
#include "effect/dsp/lfo.h"
#include "effect/dsp/peak_follower.h"
#include "effect/dsp/rate_reduction.h"
#include "effect/dsp/stereo_peak_detector.h"
#include "effect/filter/biquad_filter.h"
#include "effect/filter/filter_cache.h"
#include "effect/filter/resonance_peak.h"
#include "effect/framework/chunk_container.h"
#include "effect/framework/preset_interface.h"
#include "effect/framework/property_manager.h"
#include "effect/framework/tovrik_os.h"
#include "effect/product/brusko_editor_services.h"
#include "effect/product/settings_mirror.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CBrusko : public Tovrik::TovrikOS, public Tovrik::CPresetState
{
public:
    static constexpr int32_t kPresetNameLength = 255;
    static constexpr int32_t kDefaultBlockSize = 512;
    static constexpr int32_t kGlobalLimiterId = 1000;
    static constexpr int32_t kPresetNameId = 0x504E414D;

    // The editor comes from createEditor, made here and owned for the product's whole life;
    // without a factory the product has no editor.
    explicit CBrusko(Tovrik::TovrikCallback* callback, BruskoEditorFactory createEditor = nullptr);
    ~CBrusko() override;
    CBrusko(const CBrusko&) = delete;
    CBrusko& operator=(const CBrusko&) = delete;

    void valueChanged(Tovrik::CParameter* parameter) override;
    void applyChange(Tovrik::CParameter* parameter) override;
    Tovrik::CParameter* findParameter(const char* key) override;
    Tovrik::CParameter* getParameter(int32_t index) override;
    Tovrik::CParameter* getHostParameter(int32_t index) override;
    int32_t getParameterCount() override;
    int32_t getHostParameterCount() override;
    void process(DSP::ProcessContext* context) override;
    void setSampleRate(float rate) override;
    // n is the largest block the host will hand over; the buses grow to it and never shrink.
    void setBlockSize(int32_t n) override;
    int32_t getChunk(void** data) override;
    // False, with nothing changed, for a state that is refused whole (short, foreign, damaged).
    bool setChunk(void* data, int32_t size) override;
    // The state as a preset file carries it (without the global limiter switch), built in
    // storage of its own, so a preset can be saved while the host takes its state.
    bool getPresetChunk(std::vector<uint8_t>& out) override;
    void reset() override;
    void beginLoad() override;
    void endLoad() override;

    // Every parameter to its default and the preset name to "Init".
    void initToDefaults();

    // For the editor and the preset interface.
    Tovrik::CPropertyManager* getManager() const { return manager.get(); }
    BruskoEditorServices* getEditor() const { return editorObject.get(); }
    const char* getPresetName() const { return presetName; }
    Tovrik::CParameter* getPresetNameProperty() { return &presetNameProperty; }
    Tovrik::CParameter* getGlobalLimiterProperty() { return &globalLimiterProperty; }
    // 1: the state chunk carries the global limiter switch; the preset interface clears it
    // while it takes a preset's chunk.
    void setWriteGlobalLimiter(int32_t on) { writeGlobalLimiter.store(on != 0 ? 1 : 0); }
    int32_t getWriteGlobalLimiter() const { return writeGlobalLimiter.load(); }
    bool isLimiterOn() const { return mirror.getLimiterOn(); }
    // Any thread: the targets as the handler took them, and the cutoffs the last per-block
    // update used.
    float getLowCutoff() const { return mirror.load(Tovrik::kRowLowPassFreq); }
    float getHighCutoff() const { return mirror.load(Tovrik::kRowHighPassFreq); }
    float getLowCutoffApplied() const { return lowCutoffApplied.load(std::memory_order_relaxed); }
    float getHighCutoffApplied() const { return highCutoffApplied.load(std::memory_order_relaxed); }
    float getRingModFrequency() const { return ringModFrequency.load(std::memory_order_relaxed); }
    // Audio thread only (the editor reads these from inside process).
    DSP::StereoPeakDetector& getInputStage() { return inputStage; }
    DSP::StereoPeakDetector& getOutputStage() { return outputStage; }
    const DSP::AudioStereoBus& getMainBus() const { return mainBus; }
    int32_t getDisplayFrames() const { return displayFrames; }
    float getLowEnvelopeValue() const { return lowEnvelope.value; }
    float getHighEnvelopeValue() const { return highEnvelope.value; }
    float getLimiterMeterGain() const { return limiter.getMeterGain(); }
    int32_t getFilterMode() const { return filterMode; }
    // Frames the working buses hold: the largest block announced, at least 512.
    int32_t getBusCapacity() const { return busCapacity; }

    // Read-only views of the filter section for the editor's displays and for tests; only
    // meaningful while no other thread reconfigures it.
    const DSP::FilterCachePair& getLowPassPair() const { return lowPassPair; }
    const DSP::FilterCachePair& getHighPassPair() const { return highPassPair; }
    const DSP::FilterCachePair& getLowAllPassPair() const { return lowAllPassPair; }
    const DSP::FilterCachePair& getHighAllPassPair() const { return highAllPassPair; }
    const DSP::ResonancePeak& getLowPassPeak() const { return lowPassPeak; }
    const DSP::ResonancePeak& getHighPassPeak() const { return highPassPeak; }
    float getLowCutoffSmoothed() const { return lowCutoffSmoothed; }
    float getHighCutoffSmoothed() const { return highCutoffSmoothed; }

    // The step of a slope parameter's value: floor(value + 0.1), taken in double (in float
    // 1.9 + 0.1 would round up to 2), limited to 1..4; the slope in dB per octave of steps 1..4
    // is 12, 24, 48, 96. The value texts show these steps, so they name what the audio does.
    static int32_t SlopeStepForValue(float value);
    static int32_t SlopeForValue(float value);
    // The filter mode of a "FILTERMODE" value: 1 (parallel) once floor(value + 0.1) is 1.
    static int32_t ModeForValue(float value);

private:
    // One writer bracket of the settings mirror; the outermost one hands the changes over.
    class ChangeScope
    {
    public:
        explicit ChangeScope(CBrusko* product);
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        CBrusko* product_;
    };

    Tovrik::CParameter* row(int32_t index) const;
    void linkCutoff(int32_t otherRow, float written);
    void changeFilterMode(float value);
    void swapFilterParameters();
    void requestReset(bool clearDisplays);

    // Hand-over: applies the settings now when this thread may (see the class comment).
    void serviceChanges();
    // Under the claim: takes the newest consistent settings and applies what changed.
    void applySettings();
    void applySampleRate(float rate);
    bool growBuses(int32_t n);

    // Under the claim: the filter section and buses.
    void resetEngine();
    void perBlockUpdate();
    void updateFilterSide(float cutoff, float resonance, float width, float& smoothed,
                          float& resonanceSmoothed, DSP::FilterCachePair& pair, DSP::FilterCachePair& allPass,
                          DSP::ResonancePeak& peak, std::atomic<float>& applied);
    void processPiece(float** input, float** output, int32_t n, bool firstPiece);
    void setSlope(DSP::FilterCachePair& pair, DSP::FilterCachePair& allPass, int32_t slope);

    // Modulation and effects, under the claim.
    void configureModulation();
    void followTransport(const DSP::ProcessContext& context);
    void detectEnvelopes(float* const* channels, int32_t n);
    void advanceLfo(int32_t n);
    float modulatedCutoff(int32_t cutoffRow, float envelope, int32_t envelopeRow, int32_t lfoRow) const;
    void linkEffectsToCutoff();
    void runEffects(float* const* channels, int32_t n, bool preFilter);

    // A container and a copy of the parameter table (without listeners) for one kind of state
    // call, so that host states, preset states and loading share no buffer.
    struct StateStore
    {
        StateStore();
        Tovrik::ChunkContainer container;
        Tovrik::CPropertyManager parameters;
    };
    int32_t buildState(StateStore& store, bool withGlobalLimiter, void** data);
    // Applies what loadState holds, when all of it can be applied; false when nothing was.
    bool applyState();

    // Filter section.
    DSP::FilterCachePair lowPassPair;
    DSP::FilterCachePair highPassPair;
    DSP::FilterCachePair lowAllPassPair;
    DSP::FilterCachePair highAllPassPair;
    std::unique_ptr<Tovrik::CPropertyManager> manager;
    std::unique_ptr<BruskoEditorServices> editorObject;
    DSP::AudioStereoBus mainBus;
    DSP::AudioStereoBus parallelBus;
    DSP::StereoPeakDetector inputStage;
    DSP::StereoPeakDetector outputStage;
    DSP::Generators::LFO lfo;
    DSP::ResonancePeak lowPassPeak;
    DSP::ResonancePeak highPassPeak;
    DSP::BiquadFilter measureFilter;

    DSP::PeakFollower lowEnvelope;
    DSP::PeakFollower highEnvelope;
    DSP::FX::CDistortion distortion;
    DSP::FX::CRateReduction rateReduction;
    bool rateReductionRunning = false; // ran in the last block (audio thread)
    bool stateBroken = false;          // the last block put out a non-finite sample (audio thread)
    DSP::CFXCompressor limiter;
    DSP::FX::CFXRingMod ringMod;
    DSP::CFXDelayLine limiterDelay;

    // Audio side: touched only by the holder of the engine claim.
    int32_t filterMode = 0;
    float lowCutoffSmoothed = 22050.0f;
    float highCutoffSmoothed = 20.0f;
    float lowResonanceSmoothed = 0.0f;
    float highResonanceSmoothed = 0.0f;
    // 0 until the first settings configure both pairs of each side.
    int32_t lowSlope = 0;
    int32_t highSlope = 0;
    int32_t displayFrames = 0;
    int32_t busCapacity = 0;
    float engineRate = 44100.0f;
    uint32_t appliedResets = 0;
    // The settings last taken from the mirror: the targets of the per-block update and of every
    // stage, by table row.
    float settings[Tovrik::kBruskoParameterCount] = {};
    float lfoValue = 0.0f;
    bool lfoRunning = false;
    bool transportPlaying = false;
    double hostTempo = 0.0;
    double songPosition = 0.0;
    float envelopeBoost = 1.0f;
    bool measureBand = false;
    // The generation of the settings last applied (read by other threads to see what is pending).
    std::atomic<uint32_t> appliedGeneration{0};
    std::atomic<float> requestedRate{44100.0f};

    // Read by the editor from its own thread.
    std::atomic<float> lowCutoffApplied{0.0f};
    std::atomic<float> highCutoffApplied{0.0f};
    std::atomic<float> ringModFrequency{200.0f};

    // Handler side: any thread.
    Tovrik::SettingsMirror mirror;
    std::atomic<bool> loading{false};
    std::atomic<bool> loadOpen{false};
    std::atomic<bool> linkBusy{false};
    std::atomic<float> linkRatio{0.0f};
    // The mode the parameters are arranged for; the swap runs when a new one is written.
    std::atomic<int32_t> parameterMode{0};
    std::atomic<int32_t> writeGlobalLimiter{1};

    // State.
    char presetName[kPresetNameLength + 1] = {};
    Tovrik::CParameter presetNameProperty;
    // getChunk's container (its buffer is what the host gets).
    StateStore hostState;
    Tovrik::CParameter globalLimiterProperty;
    StateStore presetState;
    // setChunk reads here and checks the parameter chunk before anything is applied.
    StateStore loadState;
    // One setChunk at a time; a second one waits (never the audio thread).
    std::atomic<bool> loadingState{false};

    bool ready = false;
};
