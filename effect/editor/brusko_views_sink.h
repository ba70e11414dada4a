#pragma once
// Where the editor's idle pass puts what the audio feed brought: the views of the open editor
// that show it. Each block's peak levels go to the multi display's input and output meters, in
// block order, as if the audio thread had handed them over itself; each whole window of the
// processed signal goes to its spectrum analyser; a clear of the level display empties its
// meters and spectrum (resetDisplay). Without a display, what arrives is dropped.
//
// Threads: GUI thread only, like every sink (brusko_feed_sink.h). The display is set by the
// layout with the views and cleared by the editor's close before the views go, so the sink
// never reaches a view that has been freed.

#include "effect/editor/brusko_feed_sink.h"

namespace Tessim
{
class CMultiDisplay;
}

class BruskoViewsSink : public BruskoFeedSink
{
public:
    void setMultiDisplay(Tessim::CMultiDisplay* display) { multiDisplay = display; }
    Tessim::CMultiDisplay* getMultiDisplay() const { return multiDisplay; }

    void takeBlock(const BruskoBlockRecord& record) override;
    void takeSpectrumWindow(const float* samples, int32_t count) override;
    // The envelope history is not the multi display's.
    void clearEnvelopeDisplay() override {}
    void clearLevelDisplay() override;
    void linkRingModFrequency(float) override {}

private:
    Tessim::CMultiDisplay* multiDisplay = nullptr;
};
