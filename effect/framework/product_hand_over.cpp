#include "effect/framework/product_hand_over.h"

#include <algorithm>
#include <cmath>

namespace Tovrik
{

namespace
{

// The hand-over this thread holds the claim of, if any.
thread_local const ProductHandOver* t_holding = nullptr;

uint64_t ThisThreadNumber()
{
    static std::atomic<uint64_t> next{1};
    thread_local const uint64_t number = next.fetch_add(1, std::memory_order_relaxed);
    return number;
}

} // namespace

ProductHandOver::ProductHandOver() = default;

void ProductHandOver::setTiming(int32_t blockFrames, double sampleRate)
{
    if (blockFrames > 0)
        blockFrames_.store(blockFrames, std::memory_order_relaxed);
    if (sampleRate > 0.0 && std::isfinite(sampleRate))
        sampleRate_.store(sampleRate, std::memory_order_relaxed);
    updateQuietTime();
}

void ProductHandOver::markBlock(int32_t frames)
{
    clock_.mark();
    audioThread_.store(ThisThreadNumber(), std::memory_order_relaxed);
    // A host may hand over more than it announced: the rule follows the blocks it really sends.
    if (frames > blockFrames_.load(std::memory_order_relaxed))
    {
        blockFrames_.store(frames, std::memory_order_relaxed);
        updateQuietTime();
    }
}

void ProductHandOver::updateQuietTime()
{
    const double blockNanoseconds = static_cast<double>(blockFrames_.load(std::memory_order_relaxed)) /
                                    sampleRate_.load(std::memory_order_relaxed) * 1.0e9;
    const double quiet = static_cast<double>(kBlocksBeforeQuiet) * blockNanoseconds;
    quietNanoseconds_.store(quiet > static_cast<double>(kShortestQuietNanoseconds) && quiet < 1.0e15
                                ? static_cast<int64_t>(quiet)
                                : kShortestQuietNanoseconds,
                            std::memory_order_relaxed);
}

bool ProductHandOver::audioRunning() const
{
    return clock_.runningWithin(quietNanoseconds_.load(std::memory_order_relaxed));
}

bool ProductHandOver::onAudioThread() const
{
    return audioThread_.load(std::memory_order_relaxed) == ThisThreadNumber();
}

ProductHandOver::Scope::Scope(ProductHandOver& handOver, int32_t who, bool wait) : handOver_(handOver)
{
    if (t_holding == &handOver)
    {
        held_ = true;
        return;
    }
    if (wait)
        handOver.claim_.takeWaiting(who);
    else if (!handOver.claim_.tryTake(who))
        return;
    held_ = true;
    outermost_ = true;
    previous_ = t_holding;
    t_holding = &handOver;
}

ProductHandOver::Scope::~Scope()
{
    if (!outermost_)
        return;
    t_holding = previous_;
    handOver_.claim_.release();
}

} // namespace Tovrik
