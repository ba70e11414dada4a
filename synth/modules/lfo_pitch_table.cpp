/*
 * Shares one LFO pitch table per sample rate, each step being the entry's frequency divided by
 * that rate.
 */
#include "synth/modules/lfo_pitch_table.h"

namespace OSVEL
{

std::shared_ptr<const LfoPitchTable> AcquireLfoPitchTable(int32_t sampleRate)
{
    static RateTableRegistry<LfoPitchTable> registry;
    return AcquireBandStepTable(registry, sampleRate,
                                [](float f, int32_t sr) { return f / static_cast<float>(sr); });
}

} // namespace OSVEL
