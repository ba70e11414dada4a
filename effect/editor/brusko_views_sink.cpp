#include "effect/editor/brusko_views_sink.h"

#include "effect/gui/multi_display.h"

void BruskoViewsSink::takeBlock(const BruskoBlockRecord& record)
{
    if (multiDisplay == nullptr)
        return;
    multiDisplay->setInputLevels(record.inputLeft, record.inputRight);
    multiDisplay->setOutputLevels(record.outputLeft, record.outputRight);
}

void BruskoViewsSink::takeSpectrumWindow(const float* samples, int32_t count)
{
    // The window is already the mono sum: as both channels it stays itself.
    if (multiDisplay != nullptr)
        multiDisplay->feedSpectrum(samples, samples, count);
}

void BruskoViewsSink::clearLevelDisplay()
{
    if (multiDisplay != nullptr)
        multiDisplay->resetDisplay();
}
