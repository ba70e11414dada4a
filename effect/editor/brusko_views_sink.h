#pragma once
// Where the editor's idle pass puts what the audio feed brought: the views of the open editor
// that show it. Each block's peak levels go to the multi display's input and output meters, its
// follower values to the envelope window and its limiter gain to the limiter window, in block
// order, as if the audio thread had handed them over itself; each whole window of the processed
// signal goes to the display's spectrum analyser; a clear of the level display empties its
// meters and spectrum (resetDisplay), a clear of the envelope display the envelope window's
// graphs; the ring modulator's carrier goes to its window. What has no view is dropped.
//
// Threads: GUI thread only, like every sink (brusko_feed_sink.h). The views are set by the
// layout and cleared by the editor's close before they go, so the sink never reaches a view that
// has been freed.

#include "effect/editor/brusko_feed_sink.h"

namespace Tessim
{
class CEnvelopeWindow;
class CLimiterWindow;
class CMultiDisplay;
class CRingModWin;
} // namespace Tessim

class BruskoViewsSink : public BruskoFeedSink
{
public:
    void setMultiDisplay(Tessim::CMultiDisplay* display) { multiDisplay = display; }
    Tessim::CMultiDisplay* getMultiDisplay() const { return multiDisplay; }
    // Null for a window the layout does not show.
    void setWindows(Tessim::CEnvelopeWindow* envelope, Tessim::CLimiterWindow* limiter,
                    Tessim::CRingModWin* ringMod);
    Tessim::CEnvelopeWindow* getEnvelopeWindow() const { return envelopeWindow; }
    Tessim::CLimiterWindow* getLimiterWindow() const { return limiterWindow; }
    Tessim::CRingModWin* getRingModWindow() const { return ringModWindow; }

    void takeBlock(const BruskoBlockRecord& record) override;
    void takeSpectrumWindow(const float* samples, int32_t count) override;
    void clearEnvelopeDisplay() override;
    void clearLevelDisplay() override;
    void linkRingModFrequency(float hz) override;

private:
    Tessim::CMultiDisplay* multiDisplay = nullptr;
    Tessim::CEnvelopeWindow* envelopeWindow = nullptr;
    Tessim::CLimiterWindow* limiterWindow = nullptr;
    Tessim::CRingModWin* ringModWindow = nullptr;
};
