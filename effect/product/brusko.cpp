#include "effect/product/brusko.h"

#include "effect/product/effect_value_texts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace Tovrik;

namespace
{

float ClampUnit(float x)
{
    return x > 1.0f ? 1.0f : (x >= 0.0f ? x : 0.0f);
}

void SetUpPeak(DSP::ResonancePeak& peak)
{
    peak.init(44100.0f);
    peak.useBandwidth = true;
    peak.q = 0.2f;
    peak.gainDb = 0.0f;
    peak.update();
}

} // namespace

CBrusko::ChangeScope::ChangeScope(CBrusko* product) : product_(product)
{
    product_->mirror.beginWrite();
}

CBrusko::ChangeScope::~ChangeScope()
{
    if (product_->mirror.endWrite())
        product_->serviceChanges();
}

CBrusko::CBrusko(TovrikCallback* hostCallback, BruskoEditorFactory createEditor)
    : TovrikOS(hostCallback), manager(std::make_unique<CPropertyManager>())
{
    inputStage.init();
    outputStage.init();

    SetKey(&presetNameProperty, "PRESETNAME");
    presetNameProperty.id = kPresetNameId;
    presetNameProperty.displayType = 11;
    presetNameProperty.userData = presetName;
    applyRoute = true;

    lowPassPair.setSlope(96);
    lowPassPair.setFrequency(22000.0);
    SetUpPeak(lowPassPeak);
    SetUpPeak(highPassPeak);
    highPassPair.setType(DSP::FilterCache::HighPassCache);
    highPassPair.setSlope(96);
    highPassPair.setFrequency(20.0);
    measureFilter.init(44100.0f);
    measureFilter.set(DSP::BiquadFilter::BandPassType, 500.0f, 0.1f, true);
    measureFilter.clearState();

    // The handler hears every initial value here, before the buses and the editor exist.
    beginLoad();
    RegisterBruskoParameters(manager.get(), this);
    endLoad();

    if (createEditor != nullptr)
    {
        editorObject.reset(createEditor(this));
        editor = editorObject ? editorObject->getVstEditor() : nullptr;
    }

    blockSize = kDefaultBlockSize;
    growBuses(kDefaultBlockSize);

    limiterDelay.setDelaySamples(DSP::CFXDelayLine::FirstChannel, 88);
    limiterDelay.setDelaySamples(DSP::CFXDelayLine::SecondChannel, 88);

    lfo.setSampleRate(44100.0);
    lfo.setWaveform(0);
    lfo.setRate(1.0);
    lfo.syncDivision = 0;
    lfo.recalculateRate();

    // From here changes reach the filter section.
    ready = true;
    reset();
    initToDefaults();

    // The chain delays nothing. Stored only: the adapter reads it once the object exists, so
    // nothing reaches the host from inside the call that creates the plug-in.
    latency = 0;

    SetKey(&globalLimiterProperty, "GLOBAL.LIMITER");
    globalLimiterProperty.id = kGlobalLimiterId;
    globalLimiterProperty.shortLabel = "Global";
    globalLimiterProperty.displayType = 8;
    globalLimiterProperty.min = 0.0f;
    globalLimiterProperty.max = 1.0f;
    globalLimiterProperty.defaultValue = 0.0f;
    globalLimiterProperty.valueFormatter = GlobalLimiterText;
    SetValue(&globalLimiterProperty, 1.0f, nullptr);
    ParameterChangeListener::attach(this, &globalLimiterProperty);

    ProductHandOver::Scope claim(handOver(), ProductHandOver::kHostThread, true);
    lowAllPassPair.setType(DSP::FilterCache::AllPassCache);
    highAllPassPair.setType(DSP::FilterCache::AllPassCache);
    lowAllPassPair.setFrequency(22000.0);
    highAllPassPair.setFrequency(22000.0);
}

CBrusko::~CBrusko()
{
    editorObject.reset();
    editor = nullptr;
    manager.reset();
    ParameterChangeListener::detach(this, &globalLimiterProperty);
}

CParameter* CBrusko::row(int32_t index) const
{
    return manager ? manager->GetParameter(index) : nullptr;
}

void CBrusko::valueChanged(CParameter* parameter)
{
    applyChange(parameter);
}

void CBrusko::applyChange(CParameter* parameter)
{
    if (parameter == nullptr)
        return;
    if (parameter == &globalLimiterProperty)
    {
        // The limiter is on while the global switch is; getChunk stores it as the switch.
        ChangeScope scope(this);
        mirror.setLimiterOn(parameter->value >= 0.5f);
        return;
    }
    const int32_t id = parameter->id;
    if (id < 0 || id >= kBruskoParameterCount)
        return;

    ChangeScope scope(this);
    const float v = parameter->value;
    mirror.store(id, v);
    switch (id)
    {
    case kRowLowPassFreq:
        linkCutoff(kRowHighPassFreq, v / linkRatio.load());
        break;
    case kRowHighPassFreq:
        linkCutoff(kRowLowPassFreq, linkRatio.load() * v);
        break;
    case kRowLinkFilters:
        linkRatio = mirror.load(kRowLowPassFreq) / mirror.load(kRowHighPassFreq);
        break;
    case kRowFilterMode:
        changeFilterMode(v);
        break;
    default:
        // Gains, resonances, widths and slopes are taken from the mirror before the next
        // sub-block; the modulation rows only keep their values.
        break;
    }
}

void CBrusko::linkCutoff(int32_t otherRow, float written)
{
    if (mirror.load(kRowLinkFilters) < 0.5f || loading.load())
        return;
    if (linkBusy.exchange(true))
        return;
    if (CParameter* other = row(otherRow))
    {
        other->value = ClampToRange(other, written);
        // The product hears this too, sees linkBusy and does not link back.
        ParameterBroadcastChange(other, nullptr);
    }
    linkBusy = false;
}

void CBrusko::changeFilterMode(float value)
{
    const int32_t newMode = ModeForValue(value);
    const bool changed = newMode != parameterMode.exchange(newMode);
    if (changed && !loading.load())
        swapFilterParameters();
    linkRatio = mirror.load(kRowLowPassFreq) / mirror.load(kRowHighPassFreq);
    // Only a new mode resets the filters and the buses. Hosts write the current value again
    // (automation played back, a VST 3 host bringing its controller up to date), and a reset
    // each time would cut the audio.
    if (changed)
        requestReset(true);
}

void CBrusko::swapFilterParameters()
{
    // Each low-pass parameter takes the knob position of its high-pass partner and back; the
    // cutoffs have different skews, so positions move, not values in Hz.
    static const int32_t kPairs[4][2] = {{kRowLowPassFreq, kRowHighPassFreq},
                                         {kRowLowPassQ, kRowHighPassQ},
                                         {kRowLowPassQWidth, kRowHighPassQWidth},
                                         {kRowLowPassSlope, kRowHighPassSlope}};
    linkBusy = true;
    for (const auto& pair : kPairs)
    {
        CParameter* a = row(pair[0]);
        CParameter* b = row(pair[1]);
        if (a == nullptr || b == nullptr)
            continue;
        DisableNotify(a);
        DisableNotify(b);
        const float na = ClampUnit(PlainToNormalized(a));
        const float nb = ClampUnit(PlainToNormalized(b));
        a->value = ClampToRange(a, NormalizedToPlain(a, nb));
        b->value = ClampToRange(b, NormalizedToPlain(b, na));
        EnableNotify(a, true);
        EnableNotify(b, true);
    }
    linkBusy = false;
}

void CBrusko::requestReset(bool clearDisplays)
{
    {
        ChangeScope scope(this);
        mirror.requestReset();
    }
    if (clearDisplays && editorObject)
    {
        editorObject->EditorClearEnvelopeDisplay();
        editorObject->EditorClearLevelDisplay();
    }
}

void CBrusko::reset()
{
    requestReset(true);
}

void CBrusko::beginLoad()
{
    // The whole load is one change: the audio thread sees the values before or after it.
    if (!loadOpen.exchange(true))
        mirror.beginWrite();
    loading = true;
    if (manager)
        manager->DisableNotifyAll();
}

void CBrusko::endLoad()
{
    if (manager)
        manager->EnableNotifyAll();
    loading = false;
    if (loadOpen.exchange(false) && mirror.endWrite())
        serviceChanges();
}

void CBrusko::initToDefaults()
{
    ChangeScope scope(this);
    CopyText(presetName, "Init", kPresetNameLength);
    ParameterBroadcastChange(&presetNameProperty, nullptr);
    const int32_t count = manager->GetParameterCount();
    for (int32_t i = 0; i < count && i < kBruskoParameterCount; ++i)
    {
        CParameter* parameter = manager->GetParameter(i);
        if (parameter == nullptr)
            continue;
        parameter->value = ClampToRange(parameter, parameter->defaultValue);
        ParameterBroadcastChange(parameter, nullptr);
    }
}

CParameter* CBrusko::findParameter(const char* key)
{
    return key != nullptr ? manager->FindParameterByName(key) : nullptr;
}

CParameter* CBrusko::getParameter(int32_t index)
{
    return manager->GetParameter(index);
}

CParameter* CBrusko::getHostParameter(int32_t index)
{
    return manager->GetAutomatableParameter(index);
}

int32_t CBrusko::getParameterCount()
{
    return manager->GetParameterCount();
}

int32_t CBrusko::getHostParameterCount()
{
    return manager->GetAutomatableCount();
}

int32_t CBrusko::SlopeStepForValue(float value)
{
    const double step = std::floor(static_cast<double>(value) + 0.1);
    if (!(step >= 2.0))
        return 1;
    if (step < 3.0)
        return 2;
    if (step < 4.0)
        return 3;
    return 4;
}

int32_t CBrusko::SlopeForValue(float value)
{
    return 12 << (SlopeStepForValue(value) - 1);
}

int32_t CBrusko::ModeForValue(float value)
{
    return std::floor(static_cast<double>(value) + 0.1) >= 1.0 ? 1 : 0;
}

void CBrusko::serviceChanges()
{
    if (!ready)
        return;
    ProductHandOver& hand = handOver();
    for (;;)
    {
        // While audio runs elsewhere its thread applies the changes before its next sub-block.
        if (!hand.onAudioThread() && hand.audioRunning())
            return;
        {
            // Taken: process or another thread is applying them right now.
            ProductHandOver::Scope claim(hand, ProductHandOver::kHostThread);
            if (!claim.held())
                return;
            applySettings();
        }
        // A change that closed while the engine was taken is applied here, unless one is still
        // open (its own end applies it).
        if (mirror.isWriteOpen() || mirror.generation() == appliedGeneration.load())
            return;
    }
}

void CBrusko::applySettings()
{
    if (mirror.generation() == appliedGeneration.load(std::memory_order_relaxed))
        return;
    SettingsMirror::Snapshot s;
    if (!mirror.tryRead(&s) || s.generation == appliedGeneration.load(std::memory_order_relaxed))
        return;
    const float* v = s.values;
    std::copy(v, v + kBruskoParameterCount, settings);
    configureModulation();
    inputStage.setTargetGain(v[kRowInputGain]);
    outputStage.setTargetGain(v[kRowOutputGain]);

    // A slope written again with the same step leaves the running filters alone.
    const int32_t newLowSlope = SlopeForValue(v[kRowLowPassSlope]);
    if (newLowSlope != lowSlope)
    {
        lowSlope = newLowSlope;
        setSlope(lowPassPair, lowAllPassPair, newLowSlope);
    }
    const int32_t newHighSlope = SlopeForValue(v[kRowHighPassSlope]);
    if (newHighSlope != highSlope)
    {
        highSlope = newHighSlope;
        setSlope(highPassPair, highAllPassPair, newHighSlope);
    }
    // A mode change always comes with a reset request.
    filterMode = ModeForValue(v[kRowFilterMode]);
    if (s.resetRequests != appliedResets)
    {
        appliedResets = s.resetRequests;
        resetEngine();
    }
    appliedGeneration.store(s.generation);
}

void CBrusko::setSlope(DSP::FilterCachePair& pair, DSP::FilterCachePair& allPass, int32_t slope)
{
    pair.setSlope(slope);
    pair.clearState();
    allPass.setSlope(slope);
    allPass.clearState();
}

void CBrusko::setSampleRate(float rate)
{
    // A rate of 0 (or none at all) would leave the peaks and the LFO without a meaning, and one
    // far beyond any host's would size the limiter's look-ahead line to gigabytes: such a rate
    // is refused and everything keeps the rate it has.
    if (!IsUsableSampleRate(rate))
        return;
    TovrikOS::setSampleRate(rate);
    ProductHandOver::Scope claim(handOver(), ProductHandOver::kHostThread, true);
    applySampleRate(rate);
}

void CBrusko::applySampleRate(float rate)
{
    lfo.setSampleRate(rate);
    const float whole = std::trunc(rate);
    measureFilter.sampleRate = whole;
    measureFilter.update();
    for (DSP::ResonancePeak* peak : {&lowPassPeak, &highPassPeak})
    {
        peak->sampleRate = whole;
        peak->update();
    }
    for (DSP::FilterCachePair* pair : {&lowPassPair, &highPassPair, &lowAllPassPair, &highAllPassPair})
        pair->setSampleRate(rate);
    distortion.setSampleRate(rate);
    limiter.setSampleRate(rate);
    ringMod.setSampleRate(rate);
    limiterDelay.setSampleRate(rate);
    limiterDelay.setDelaySamples(DSP::CFXDelayLine::FirstChannel, limiter.lookAheadSamples());
    limiterDelay.setDelaySamples(DSP::CFXDelayLine::SecondChannel, limiter.lookAheadSamples());
    engineRate = rate;
    // The followers' coefficients depend on the rate.
    configureModulation();
}

void CBrusko::setBlockSize(int32_t n)
{
    TovrikOS::setBlockSize(n);
    ProductHandOver::Scope claim(handOver(), ProductHandOver::kHostThread, true);
    if (n > busCapacity)
        growBuses(n);
    else
    {
        mainBus.clear();
        parallelBus.clear();
    }
}

bool CBrusko::growBuses(int32_t n)
{
    if (mainBus.allocate(n) && parallelBus.allocate(n))
    {
        busCapacity = n;
        limiter.setMaxBlockSize(n);
        return true;
    }
    // Out of memory: keep the size there was (process puts out silence if even that fails).
    if (!(mainBus.allocate(busCapacity) && parallelBus.allocate(busCapacity)))
        busCapacity = 0;
    return false;
}
