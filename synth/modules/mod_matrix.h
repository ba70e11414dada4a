#pragma once
// The modulation matrix of one voice: 16 slots, each multiplying a source ("In1" ... "In12":
// velocity, mod wheel, key track, the four envelopes, the two LFOs, aftertouch, the step
// velocity) by an amount ("Vol1" ... "Vol16") into one of 32 destinations ("Out1" ... "Out32").
// Slots into the same destination add. Routing is worked out again on every input event; per
// sample only the destinations with a varying slot cost anything, and a matrix whose routes are
// all constant writes each changed sum for one block and sleeps.
//
// Threads: audio thread only once the graph is built.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

struct MatrixSlot
{
    int32_t sourceSelect = 0; // 0 none, 1 ... 12 the source input
    int32_t destSelect = 0;   // 0 none, 1 ... 32 the destination output
    float* sourceBuffer = nullptr;
    float* amountBuffer = nullptr;
    int32_t slotActivity = kActivityIdle;
    CModPort* sourcePort = nullptr;
    CModPort* amountPort = nullptr;
    float constantProduct = 0.0f;
};

struct MatrixDestination
{
    static constexpr int32_t kSlots = 16;

    MatrixSlot* routed[kSlots] = {};
    int32_t routedCount = 0;
    CModPort* outputPort = nullptr;
    float* outputBuffer = nullptr;
    int32_t destActivity = kActivityIdle;
    int32_t holdCount = 0; // samples of the constant still to write
    float constantSum = 0.0f;
    bool used = false;
    int32_t previousActivity = kActivityIdle;
    float previousSum = 0.0f;
    bool wasUsed = false;
};

class CModMatrix : public CModInContainer
{
public:
    static constexpr int32_t kSlots = 16, kSources = 12, kDestinations = 32;
    static constexpr int32_t kInSel1 = 0, kOutSel1 = 16, kVol1 = 32, kIn1 = 48, kOut1 = 60, kPortCount = 92;

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    MatrixSlot slots[kSlots];
    float* sources[kSources] = {};
    MatrixDestination destinations[kDestinations];
    MatrixDestination* activeDestinations[kDestinations] = {};
    int32_t activeDestinationCount = 0;
    bool allConstant = true;
};

} // namespace OSVEL
