#pragma once
// The attached windows' share of the audio feed: each processed block's follower values go to
// the envelope window and its limiter gain to the limiter window, a reset's envelope clear to
// the envelope window, and the ring modulator's carrier to its window. Everything, these calls
// included, is passed on to the next sink (the views that show the levels and the spectrum),
// when there is one.
//
// Threads: GUI thread only, as every sink (the editor's idle pass drains the feed into it).
// Lifetime: the windows and the next sink are not owned; whoever sets them clears them (or the
// editor its reference to this sink) before they go.

#include "effect/editor/brusko_feed_sink.h"

#include <cstdint>

namespace Tessim
{
class CEnvelopeWindow;
class CLimiterWindow;
class CRingModWin;
} // namespace Tessim

class BruskoWindowsSink : public BruskoFeedSink
{
public:
    // Null for a window the editor does not show.
    void setWindows(Tessim::CEnvelopeWindow* envelope, Tessim::CLimiterWindow* limiter,
                    Tessim::CRingModWin* ringMod);
    void setNext(BruskoFeedSink* sink) { next = sink; }

    void takeBlock(const BruskoBlockRecord& record) override;
    void takeSpectrumWindow(const float* samples, int32_t count) override;
    void clearEnvelopeDisplay() override;
    void clearLevelDisplay() override;
    void linkRingModFrequency(float hz) override;

private:
    Tessim::CEnvelopeWindow* envelope = nullptr;
    Tessim::CLimiterWindow* limiter = nullptr;
    Tessim::CRingModWin* ringMod = nullptr;
    BruskoFeedSink* next = nullptr;
};
