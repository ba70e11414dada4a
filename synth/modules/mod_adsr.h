#pragma once
// A voice's attack-decay-sustain-release envelope. It renders while its output moves and
// leaves its container's active list while the output is constant (a sustain with constant
// times writes one block of the level, then sleeps), so an idle or sustaining voice costs
// nothing. "Gate" at or above 0.5 starts the attack from 0, below it the release from the
// level reached. An event on "KillVoice" (a stolen voice) forces the release and fades the
// output to 0 over 30 ms. "Active" is 1 from a gate above 0.5 until the envelope has finished.
//
// Threads: built while no block renders; then the audio thread only. The kill fade is the
// shared one of the module's rate, taken while the graph is built, so a steal allocates nothing.

#include "synth/modules/envelope_generator.h"
#include "synth/modules/kill_fade_table.h"
#include "synth/modules/mod_base.h"

#include <memory>

namespace OSVEL
{

class CModADSR : public CModInContainer
{
public:
    static constexpr int32_t kKillVoice = 0, kOnOff = 1, kGate = 2, kAttack = 3, kDecay = 4, kSustain = 5,
                             kRelease = 6, kOutput = 7, kActive = 8;
    // runState values besides idle and holding (kRunDraining).
    static constexpr int32_t kRunConstantTimes = kRunRunning;
    static constexpr int32_t kRunModulatedTimes = 4;
    static constexpr int32_t kRunKillFade = 10;

    void Init() override;
    void Reset() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    float killVoice = 0.0f;
    int32_t onOff = 0;
    float* gate = nullptr;
    float* attack = nullptr;
    float* decay = nullptr;
    float* sustain = nullptr;
    float* release = nullptr;
    float* output = nullptr;
    int32_t activeOut = 0;

    float holdValue = 0.0f;
    int32_t holdCount = 0;
    EnvelopeGenerator generator;

    // The kill fade: gain fadeTable[i] * fadeScale + fadeOffset for fadeLength samples, then
    // fadeEnd.
    std::shared_ptr<const KillFadeTable> fade;
    const float* fadeTable = nullptr;
    int32_t fadeLength = kDefaultKillFadeLength;
    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    float fadeOffset = 0.0f;
    float fadeScale = 0.0f;
    int32_t fadeIndex = 0;
    bool fading = true;

private:
    void EnterHold(int32_t time);
    void RenderHold(int32_t n);
    void SetActive(int32_t value);
    void StartKillFade();
    // The four time and level controls from their signals at position.
    void TakeAllControls();
    bool ControlsRunning() const;
    // Holds value from position: one block of it, then the module sleeps.
    void HoldAt(float value, int32_t n);
    // The envelope's samples, or once it has gone idle the end of the note.
    void RenderOrFinish(int32_t n);
};

} // namespace OSVEL
