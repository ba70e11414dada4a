#pragma once
// A bench for one effect of the chain on the module rig: stereo sources on "InputL" and
// "InputR", a source per control input made on first use, probes on both outputs that record
// what the effect sends, and rendering through host blocks cut into sub-blocks the way the
// plug-in cuts them.
//
//   EffectRig bench(44100.0f);
//   auto* reverb = bench.Create<OSVEL::CModReverb>();
//   bench.SetInt("OnOff", 1);
//   bench.Set("DryWet", 0.5f);
//   bench.Play([](int64_t n) { return Stereo{...}; });   // inputs running from here
//   bench.Render(44100);                                  // collected in bench.left / right
//   bench.Silence();                                      // inputs idle and zero from here
//
// Values are sent at the first sample of the next sub-block. Rendering allocates nothing once
// the output vectors have room (Reserve).

#include "synth/modules/mod_effect.h"
#include "tests/synth/support/module_rig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace synthtest
{

struct Stereo
{
    float left;
    float right;
};

// A reproducible noise in -1 ... 1.
class TestNoise
{
public:
    explicit TestNoise(uint32_t seed = 0x2545F491u) : state_(seed) {}
    float Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<int32_t>(state_)) * (1.0f / 2147483648.0f);
    }

private:
    uint32_t state_;
};

class EffectRig
{
public:
    explicit EffectRig(float sampleRate = 44100.0f, int32_t blockLength = 128, int32_t hostBlock = 0)
        : rig(blockLength, sampleRate), clock_(blockLength),
          hostBlock_(hostBlock > 0 ? hostBlock : blockLength), left_(rig.Make<SourceModule>("L", 0)),
          right_(rig.Make<SourceModule>("R", 0)), probeL(rig.Make<ProbeModule>("ProbeL", 0)),
          probeR(rig.Make<ProbeModule>("ProbeR", 0))
    {
    }

    template <typename T> T* Create()
    {
        auto module = rig.Make<T>("Effect", 0);
        // The effects reseed the engine's noise from the clock as they are built: a fixed start
        // lets two renders be compared.
        rig.m_NoiseState.FixSeed(0x5EEDu);
        T* raw = module.get();
        effect_ = std::move(module);
        OSVEL::ConnectByName(left_.get(), "Signal", raw, "InputL");
        OSVEL::ConnectByName(right_.get(), "Signal", raw, "InputR");
        OSVEL::ConnectByName(raw, "OutputL", probeL.get(), "Signal");
        OSVEL::ConnectByName(raw, "OutputR", probeR.get(), "Signal");
        return raw;
    }

    // The source of a control input, wired on first use.
    SourceModule* Control(const char* port)
    {
        for (auto& [name, source] : controls_)
            if (name == port)
                return source.get();
        controls_.emplace_back(port, rig.Make<SourceModule>(port, 0));
        SourceModule* source = controls_.back().second.get();
        const int32_t index = OSVEL::FindPort(effect_.get(), port);
        const bool integer = index >= 0 && effect_->ports[index]->kind == OSVEL::kPortInt;
        OSVEL::ConnectByName(source, integer ? "Int" : "Signal", effect_.get(), port);
        return source;
    }
    // A control signal at value from now on (the whole buffer), sent with the activity.
    void Set(const char* port, float value, int32_t activity = OSVEL::kActivityIdle)
    {
        SourceModule* source = Control(port);
        source->Fill(value);
        source->SendSignal(Now(), activity);
    }
    void SetInt(const char* port, int32_t value) { Control(port)->SendInt(Now(), value); }
    // Several control signals at rest.
    void SetAll(std::initializer_list<std::pair<const char*, float>> values)
    {
        for (const auto& [port, value] : values)
            Set(port, value);
    }

    // Inputs from signal(sample number), running from the next sub-block.
    void Play(std::function<Stereo(int64_t)> signal)
    {
        signal_ = std::move(signal);
        left_->SendSignal(Now(), OSVEL::kActivityRunning);
        right_->SendSignal(Now(), OSVEL::kActivityRunning);
    }
    // Independent noise of the level on both inputs, running from the next sub-block. What is
    // played is kept in `played` (which allocates: not for counting allocations).
    void PlayNoise(float level = 1.0f)
    {
        Play(
            [this, level](int64_t)
            {
                played.push_back(Stereo{level * noise_.Next(), level * noise_.Next()});
                return played.back();
            });
    }
    // The left or right samples played, times gain, as the output of an effect that only scales
    // them would be.
    std::vector<float> PlayedLeft(float gain = 1.0f) const { return Played(&Stereo::left, gain); }
    std::vector<float> PlayedRight(float gain = 1.0f) const { return Played(&Stereo::right, gain); }
    // Inputs at rest: zero everywhere and idle from the next sub-block.
    void Silence()
    {
        signal_ = nullptr;
        left_->Fill(0.0f);
        right_->Fill(0.0f);
        left_->SendSignal(Now(), OSVEL::kActivityIdle);
        right_->SendSignal(Now(), OSVEL::kActivityIdle);
    }

    // Renders frames samples in host blocks; the outputs are appended to left and right.
    void Render(int64_t frames)
    {
        while (frames > 0)
        {
            const int32_t host = static_cast<int32_t>(std::min<int64_t>(frames, hostBlock_));
            clock_.HostBlock(host,
                             [this](int32_t start, int32_t count)
                             {
                                 if (signal_)
                                 {
                                     for (int32_t k = 0; k < count; ++k)
                                     {
                                         const Stereo s = signal_(clock_.elapsed() + k);
                                         left_->signal[start + k] = s.left;
                                         right_->signal[start + k] = s.right;
                                     }
                                 }
                                 effect_->RunStep(start, count);
                                 auto* fx = static_cast<OSVEL::CModEffect*>(effect_.get());
                                 left.insert(left.end(), fx->outputL + start, fx->outputL + start + count);
                                 right.insert(right.end(), fx->outputR + start, fx->outputR + start + count);
                             });
            frames -= host;
        }
    }
    void Reserve(size_t samples)
    {
        left.reserve(left.size() + samples);
        right.reserve(right.size() + samples);
    }
    // Forgets what was rendered and played so far.
    void Forget()
    {
        left.clear();
        right.clear();
        played.clear();
    }
    // The time stamp of the next sub-block's first sample.
    int32_t Now() const { return clock_.position(); }
    int64_t Elapsed() const { return clock_.elapsed(); }
    OSVEL::CModBase* effect() const { return effect_.get(); }

    ModuleRig rig;
    std::vector<float> left;
    std::vector<float> right;
    std::vector<Stereo> played;

private:
    std::vector<float> Played(float Stereo::*channel, float gain) const
    {
        std::vector<float> samples;
        for (const Stereo& s : played)
            samples.push_back(s.*channel * gain);
        return samples;
    }

    SubBlockClock clock_;
    int32_t hostBlock_;
    std::unique_ptr<SourceModule> left_, right_;

public:
    std::unique_ptr<ProbeModule> probeL, probeR;

private:
    std::unique_ptr<OSVEL::CModBase> effect_;
    std::vector<std::pair<std::string, std::unique_ptr<SourceModule>>> controls_;
    std::function<Stereo(int64_t)> signal_;
    TestNoise noise_;
};

// The amplitude of the component of x at cyclesPerSample, by correlation from sample `from` on
// (over whole cycles, or many of them, for an exact figure).
inline double SineAmplitude(const std::vector<float>& x, size_t from, double cyclesPerSample)
{
    const double w = 2.0 * 3.14159265358979323846 * cyclesPerSample;
    double c = 0.0, s = 0.0;
    for (size_t i = from; i < x.size(); ++i)
    {
        c += x[i] * std::cos(w * static_cast<double>(i));
        s += x[i] * std::sin(w * static_cast<double>(i));
    }
    const double n = static_cast<double>(x.size() - from);
    return 2.0 * std::sqrt(c * c + s * s) / n;
}

} // namespace synthtest
