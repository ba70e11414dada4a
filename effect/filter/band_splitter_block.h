#pragma once
// Feeds a whole stereo block through a BandSplitter, in place. bands holds eight float
// arrays of at least n samples: band 1 L, band 1 R, band 2 L, band 2 R, ... band 4 R, band 1
// being the lowest; arrays 0 and 1 hold the left and the right input when the call starts.
// The bands are packed from the lowest (two, three or four as pairs 1 and 2 are enabled);
// the arrays above the layout receive silence.
//
// The layout (enabled flags of pairs 1 and 2) and the precision (the splitter's glide flag:
// double precision with gliding coefficients, else single precision on the targets) are
// read once per block. With the splitter in mono the right input array is not read and the
// right channel is split from the left input.
//
// Allocates nothing; the caller does not change the splitter's settings during a block.

#include "effect/filter/band_splitter.h"

#include <cstdint>

namespace DSP
{

void ProcessBandSplitterBlock(BandSplitter& splitter, float* const* bands, int32_t n);

} // namespace DSP
