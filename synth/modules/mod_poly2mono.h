#pragma once
// Reduces a per-voice signal to one mono signal that follows the most recently started voice
// (for the targets that exist once: the phaser's frequency, the distortion amount, the LFO
// rates). One module per voice slot in a container; every module hands the events of its
// voice to the container's first module, which keeps them in one list ordered by time and
// does all the work, so only the first module is ever run and only its output is wired.
//
// Threads: audio thread only once the graph is built.

#include "synth/modules/held_note_list.h"
#include "synth/modules/mod_base.h"

namespace OSVEL
{

// One pending event of any voice, kept by the first module.
struct MergedEvent
{
    int32_t time = 0;
    int32_t activity = kActivityIdle;
    int32_t portIndex = 0;
    int32_t voice = 0;          // index of the sending module
    CModBase* sender = nullptr; // the sending module
    CModPort* port = nullptr;   // the sending module's port
    int32_t intValue = 0;
    float floatValue = 0.0f;
    int32_t next = 0;
};

class CModPoly2Mono : public CModInContainer
{
public:
    static constexpr int32_t kOnOff = 0, kVoiceOnOff = 1, kInput = 2, kOutput = 3;
    static constexpr int32_t kMergedCapacity = 256;

    // Hands the event to the first module of the container, which files it by time, then
    // port; an event of the same voice and port at the same time replaces the pending one,
    // and a full list drops the latest.
    void ScheduleEvent(int32_t time, int32_t activity, int32_t intValue, float floatValue,
                       int32_t portIndex) override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    // The first module's sub-block: the merged events at their samples, each applied to its
    // sender's port and handled here.
    void RunStep(int32_t start, int32_t count) override;
    void Render(int32_t n) override;

    CModPoly2Mono* First();

    MergedEvent merged[kMergedCapacity];
    int32_t mergedCount = 0;
    int32_t mergedHead = 0;
    int32_t mergedCapacity = kMergedCapacity;
    HeldNoteList heldVoices; // keyed by voice index, oldest first
    float* input = nullptr;
    float* followed = nullptr;
    float* output = nullptr;
    float heldValue = 0.0f;
    int32_t drain = 0;
    int32_t onOff = 0;
    int32_t voiceOnOff = 0;
    int32_t followedVoice = -1;

private:
    void Merge(const MergedEvent& record);
    bool RestsAtZero() const;
    // Holds v from here for one block, sending it unless the output rests at v already.
    void HoldValue(float v);
    // Follows the running or resting "Input" buffer of voice module.
    void FollowInput(const CModPoly2Mono* voice);
};

} // namespace OSVEL
