#pragma once
// Counts the voices whose amplitude envelopes run, reports whether any voice sounds at all
// ("ActiveOut"), and derives the number of sounding and possible oscillator voices for the
// editors. Values are applied the moment they are scheduled; the module never renders.
//
// Threads: audio thread. The counts reach the editors through the engine's displays
// (identifiers 12 and 13), atomics that an editor's idle reads; nothing here calls an editor.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModActiveVoices : public CModBase
{
public:
    static constexpr int32_t kADSR1 = 0, kADSR2 = 1, kOscA1 = 2, kOscA2 = 3, kOscB1 = 4, kOscB2 = 5,
                             kMonoMode = 6, kActiveOut = 7;

    void ScheduleEvent(int32_t time, int32_t activity, int32_t intValue, float floatValue,
                       int32_t portIndex) override;
    void Reset() override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;

    // Derives the counts again (after a change of polyphony, too); sends "ActiveOut" at time
    // when it changes and stores the counts for the editors when they change.
    void Recompute(int32_t time);

    int32_t activeA = 0;
    int32_t activeB = 0;
    int32_t adsr1 = 0;
    int32_t adsr2 = 0;
    int32_t oscA1 = 0;
    int32_t oscA2 = 0;
    int32_t oscB1 = 0;
    int32_t oscB2 = 0;
    int32_t polyphony = 0;
    int32_t shownActive = 0;
    int32_t shownMaximum = 0;
    int32_t monoMode = 0;
    int32_t activeOut = 0;
};

} // namespace OSVEL
