#pragma once
// The vector form of a filter cache pair's run: the left cache's cascades in the low lane and
// the right cache's in the high lane of SSE2 double vectors. Each lane performs exactly the
// IEEE double operations of the plain run (FilterCache::processFloat), in the same order and
// without fused multiply-adds, so the results are the same bits; the two channels merely share
// instructions.
//
// A section whose five running coefficients no longer move under the glide (the glide step
// rounds away in both lanes) skips the glide for the block: that step would change nothing,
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
                    const float* inRight, float* outRight);
};

} // namespace DSP
