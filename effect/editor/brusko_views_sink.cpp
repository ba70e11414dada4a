/*
 * Passes the feed's calls on to the open window's views: levels, spectrum and level clears to the
 * multi display, the rest to the envelope, limiter and ring modulator windows. The pointers are
 * borrowed: the editor sets them while the layout is built and nulls them in close, before the
 * frame goes. A null one drops only that view's share.
 */
#include "effect/editor/brusko_views_sink.h"

#include "effect/editor/envelope_window.h"
#include "effect/editor/limiter_window.h"
#include "effect/editor/ring_mod_win.h"
#include "effect/gui/multi_display.h"

// Replaces all three together, so a null lets go of the window set before.
void BruskoViewsSink::setWindows(Tessim::CEnvelopeWindow* envelope, Tessim::CLimiterWindow* limiter,
                                 Tessim::CRingModWin* ringMod)
{
    envelopeWindow = envelope;
    limiterWindow = limiter;
    ringModWindow = ringMod;
}

void BruskoViewsSink::takeBlock(const BruskoBlockRecord& record)
{
    if (multiDisplay != nullptr)
    {
        multiDisplay->setInputLevels(record.inputLeft, record.inputRight);
        multiDisplay->setOutputLevels(record.outputLeft, record.outputRight);
    }
    if (envelopeWindow != nullptr)
        envelopeWindow->addEnvelopeValues(record.lowEnvelope, record.highEnvelope);
    if (limiterWindow != nullptr)
        limiterWindow->setLimiterGain(record.limiterGain);
}

void BruskoViewsSink::takeSpectrumWindow(const float* samples, int32_t count)
{
    // The window is already the mono sum: as both channels it stays itself.
    if (multiDisplay != nullptr)
        multiDisplay->feedSpectrum(samples, samples, count);
}

void BruskoViewsSink::clearEnvelopeDisplay()
{
    if (envelopeWindow != nullptr)
        envelopeWindow->clearHistory();
}

void BruskoViewsSink::clearLevelDisplay()
{
    if (multiDisplay != nullptr)
        multiDisplay->resetDisplay();
}

void BruskoViewsSink::linkRingModFrequency(float hz)
{
    if (ringModWindow != nullptr)
        ringModWindow->setLinkedFrequency(hz);
}
