#pragma once
// The vector runs of filter cache pairs: the same bits as the plain runs (FilterCache::processFloat
// of the left cache, then of the right one; for a series, the first pair's whole block and then
// the second's), only faster.
//
// How: the left channel's cascades take the low lane of SSE2 double vectors and the right
// channel's the high lane, and all sections of a pair (of both pairs of a series, when they are
// short) are in flight at once: section k works on sample t while section k + 1 works on
// sample t - 1, so that no section waits for the recursion of the one before it. Every sample
// still goes through every section in order, and each lane performs exactly the IEEE double
// operations of the plain run, in its order and without fused multiply-adds, so the results are
// the same bits. The AVX2 form puts two sections in each vector and gives the same bits again;
// the caller chooses it for processors that have it (DSP::CanUseAvx2 in effect/dsp).
//
// A section whose five running coefficients no longer move under the glide (the glide step
// rounds away in both channels) skips the glide for the block: that step would change nothing,
// so skipping it changes nothing either.
//
// Same thread rules as the caches: the owner's thread, no allocation.

#include "effect/filter/filter_cache.h"

#include <cstdint>

namespace DSP
{

class CachePairLanes
{
public:
    // Whether the two caches can share the lanes (their cascades have equal section counts).
    static bool CanRun(const FilterCache& left, const FilterCache& right);
    // n samples of each channel through its cache; in and out may be the same arrays.
    static void Run(FilterCache& left, FilterCache& right, int32_t n, const float* inLeft, float* outLeft,
                    const float* inRight, float* outRight, LaneWidth width = LaneWidth::Sse2);
    // n frames through first and then through second (which takes first's output as a float
    // block holds it); in and out may be the same arrays. Pairs whose caches cannot share the
    // lanes run the plain way.
    static void RunSeries(FilterCachePair& first, FilterCachePair& second, int32_t n, const float* inLeft,
                          const float* inRight, float* outLeft, float* outRight, LaneWidth width);
};

} // namespace DSP
