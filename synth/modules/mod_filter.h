#pragma once
// The per-voice filter stage: two stereo ladder filters (filter 1 for part A, filter 2 for
// part B, see FilterCore), each fed by its own part, both parts or neither, with drive,
// resonance, type and slope, scaled by the part's envelope gain and mix volume and summed into
// one stereo output. One module per voice slot in the "Filter" container.
//
// While a control input runs, the coefficients follow it at update points: every 16th sample,
// more often the faster the cutoffs move, and always the first and last sample of a render
// step. Silent inputs write one block of zeros, then the module clears its ladders and sleeps.
//
// Threads: built while the graph is built; then the audio thread only.

#include "synth/modules/filter_core.h"
#include "synth/modules/mod_base.h"
#include "synth/modules/mod_container.h"

#include <memory>

namespace OSVEL
{

class CModFilter : public CModInContainer
{
public:
    static constexpr int32_t kInput1L = 0, kInput1R = 1, kCutoff1 = 2, kResonance1 = 3, kDrive1 = 4,
                             kGain1 = 5, kVol1 = 6, kInputMode1 = 7, kFiltMode1 = 8, kSteepness1 = 9,
                             kInput2L = 10, kInput2R = 11, kCutoff2 = 12, kResonance2 = 13, kDrive2 = 14,
                             kGain2 = 15, kVol2 = 16, kInputMode2 = 17, kFiltMode2 = 18, kSteepness2 = 19,
                             kSoloMode = 20, kDistortion = 21, kGateSync = 22, kOutputL = 23, kOutputR = 24;
    // Run states beyond the common ones.
    static constexpr int32_t kRunModulated = 4; // control signals followed per update point
    static constexpr int32_t kRunBypass = 5;    // both filters bypassed

    void Init() override;
    void Reset() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    const FilterCore& Core() const { return *core; }

    // The container's step of a sub-block: every active filter runs it as RunStep does, and
    // two voices whose ladders run steadily, with no event to take, render them together.
    static void ProcessActiveFilters(CProcessHandler<CModFilter>& filters, int32_t start, int32_t count);

    float* input1L = nullptr;
    float* input1R = nullptr;
    float* cutoff1 = nullptr;
    float* resonance1 = nullptr;
    float* drive1 = nullptr;
    float* gain1 = nullptr;
    float* vol1 = nullptr;
    int32_t inputMode1 = 0;
    int32_t filtMode1 = 0;
    int32_t steepness1 = 0;
    float* input2L = nullptr;
    float* input2R = nullptr;
    float* cutoff2 = nullptr;
    float* resonance2 = nullptr;
    float* drive2 = nullptr;
    float* gain2 = nullptr;
    float* vol2 = nullptr;
    int32_t inputMode2 = 0;
    int32_t filtMode2 = 0;
    int32_t steepness2 = 0;
    int32_t soloMode = 0;
    int32_t distortion = 0;
    float* gateSync = nullptr;
    float* outputL = nullptr;
    float* outputR = nullptr;
    int32_t drain = 0;
    // The cutoffs seen at the last update point of the modulated state.
    float lastCutoff1 = 0.0f;
    float lastCutoff2 = 0.0f;

private:
    FilterBuffers BuffersAt(int32_t at) const;
    void RenderModulated(int32_t n);
    void Drain(int32_t n);
    // The controls at buffer index at into the coefficients; only what changed is recomputed.
    void ApplyControls(int32_t at);
    bool InputsSilent() const;

    std::unique_ptr<FilterCore> core;
};

} // namespace OSVEL
