#pragma once
// A signal for a module's input that the test scripts by sample number: it rests at values
// that change at chosen samples (each change told as a resting value, the way a held output
// tells it), or follows a function from a chosen sample on (told once as running).
//
//   synthtest::StepSignal gate(rig, "Gate");
//   gate.Connect(envelope, "Gate");
//   gate.Rest(0, 1.0f).Rest(500, 0.0f);                  // on at sample 0, off at 500
//   pitch.Follow(100, [](int64_t s) { return 0.5f + 1e-5f * s; });
//   // before the module's step of each sub-block:
//   gate.Play(first, start, count);                      // first: the sub-block's sample number
//
// Scripting allocates; Play does not.

#include "tests/synth/support/module_rig.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace synthtest
{

class StepSignal
{
public:
    StepSignal(ModuleRig& rig, const char* name) : source_(rig.Make<SourceModule>(name, 0)) {}

    void Connect(OSVEL::CModBase* target, const char* input)
    {
        OSVEL::ConnectByName(source_.get(), "Signal", target, input);
    }
    // From sample on, the signal rests at value.
    StepSignal& Rest(int64_t sample, float value) { return Add(sample, Segment{sample, value, {}}); }
    // From sample on, the signal is f(sample number).
    StepSignal& Follow(int64_t sample, std::function<float(int64_t)> f)
    {
        return Add(sample, Segment{sample, 0.0f, std::move(f)});
    }

    // Writes samples first ... first + count - 1 of the signal at buffer index start, and tells
    // the changes that fall among them at their indices.
    void Play(int64_t first, int32_t start, int32_t count)
    {
        for (int32_t k = 0; k < count; ++k)
        {
            const int64_t s = first + k;
            while (next_ < segments_.size() && segments_[next_].sample <= s)
            {
                current_ = next_++;
                const bool running = static_cast<bool>(segments_[current_].f);
                source_->SendSignal(start + k, running ? OSVEL::kActivityRunning : OSVEL::kActivityIdle);
            }
            float value = 0.0f;
            if (current_ < segments_.size())
            {
                const Segment& seg = segments_[current_];
                value = seg.f ? seg.f(s) : seg.value;
            }
            source_->signal[start + k] = value;
        }
    }

    SourceModule* source() const { return source_.get(); }

private:
    struct Segment
    {
        int64_t sample;
        float value;
        std::function<float(int64_t)> f;
    };
    StepSignal& Add(int64_t sample, Segment segment)
    {
        const auto at = std::upper_bound(segments_.begin(), segments_.end(), sample,
                                         [](int64_t s, const Segment& e) { return s < e.sample; });
        segments_.insert(at, std::move(segment));
        return *this;
    }

    std::unique_ptr<SourceModule> source_;
    std::vector<Segment> segments_;
    size_t next_ = 0;
    size_t current_ = static_cast<size_t>(-1);
};

} // namespace synthtest
