/*
 * Passes each call of the audio feed on to the windows that show a part of it, then to the next
 * sink. Each target has its own null check, so a missing window loses only its own share and the
 * chain still goes on.
 */
#include "effect/editor/brusko_windows_sink.h"

#include "effect/editor/envelope_window.h"
#include "effect/editor/limiter_window.h"
#include "effect/editor/ring_mod_win.h"

void BruskoWindowsSink::setWindows(Tessim::CEnvelopeWindow* envelopeWindow,
                                   Tessim::CLimiterWindow* limiterWindow, Tessim::CRingModWin* ringModWindow)
{
    // Replaces all three pointers at once: a window left out as null here gets nothing from then
    // on.
    envelope = envelopeWindow;
    limiter = limiterWindow;
    ringMod = ringModWindow;
}

void BruskoWindowsSink::takeBlock(const BruskoBlockRecord& record)
{
    if (envelope != nullptr)
        envelope->addEnvelopeValues(record.lowEnvelope, record.highEnvelope);
    if (limiter != nullptr)
        limiter->setLimiterGain(record.limiterGain);
    if (next != nullptr)
        next->takeBlock(record);
}

void BruskoWindowsSink::takeSpectrumWindow(const float* samples, int32_t count)
{
    if (next != nullptr)
        next->takeSpectrumWindow(samples, count);
}

void BruskoWindowsSink::clearEnvelopeDisplay()
{
    if (envelope != nullptr)
        envelope->clearHistory();
    if (next != nullptr)
        next->clearEnvelopeDisplay();
}

void BruskoWindowsSink::clearLevelDisplay()
{
    // None of the three windows shows levels, so the clear is only handed on.
    if (next != nullptr)
        next->clearLevelDisplay();
}

void BruskoWindowsSink::linkRingModFrequency(float hz)
{
    if (ringMod != nullptr)
        ringMod->setLinkedFrequency(hz);
    if (next != nullptr)
        next->linkRingModFrequency(hz);
}
