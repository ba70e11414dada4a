#include "effect/filter/band_splitter_block.h"

namespace DSP
{

namespace
{

const int32_t kSlots = 8;

template <typename T> using FrameSplit = void (BandSplitter::*)(T*);

template <typename T, FrameSplit<T> Split, bool Mono>
void RunBlock(BandSplitter& splitter, float* const* bands, int32_t n)
{
    // Slots that the layout does not write stay 0 for the whole block.
    T slot[kSlots] = {};
    for (int32_t i = 0; i < n; ++i)
    {
        slot[0] = static_cast<T>(bands[0][i]);
        slot[1] = Mono ? slot[0] : static_cast<T>(bands[1][i]);
        (splitter.*Split)(slot);
        for (int32_t k = 0; k < kSlots; ++k)
            bands[k][i] = static_cast<float>(slot[k]);
    }
}

template <typename T, FrameSplit<T> Split>
void RunChannels(BandSplitter& splitter, float* const* bands, int32_t n)
{
    if (splitter.getMono())
        RunBlock<T, Split, true>(splitter, bands, n);
    else
        RunBlock<T, Split, false>(splitter, bands, n);
}

template <typename T> void RunLayout(BandSplitter& splitter, float* const* bands, int32_t n)
{
    const bool lower = splitter.getEnabled(1, 0);
    const bool upper = splitter.getEnabled(1, 1);
    if (lower && upper)
        RunChannels<T, &BandSplitter::splitFourFrame>(splitter, bands, n);
    else if (lower)
        RunChannels<T, &BandSplitter::splitThreeLowerFrame>(splitter, bands, n);
    else if (upper)
        RunChannels<T, &BandSplitter::splitThreeUpperFrame>(splitter, bands, n);
    else
        RunChannels<T, &BandSplitter::splitTwoFrame>(splitter, bands, n);
}

} // namespace

void ProcessBandSplitterBlock(BandSplitter& splitter, float* const* bands, int32_t n)
{
    if (n <= 0 || bands == nullptr)
        return;
    if (splitter.getGlide())
        RunLayout<double>(splitter, bands, n);
    else
        RunLayout<float>(splitter, bands, n);
}

} // namespace DSP
