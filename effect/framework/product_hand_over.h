#pragma once
// The hand-over between the host's threads and a product: one claim on the product (who works on
// it and its engine right now) and one rule for "audio is running", shared by both adapters and
// the product, so that none keeps a guard or a clock of its own.
//
// - The claim is taken, never waited for, by the audio thread for a block; a host thread that
//   reconfigures the engine or lands queued changes takes it while no block runs. The loser does
//   without: the audio thread renders that block without the product, a host thread leaves its
//   work to the audio thread. Only a thread that may wait (never the audio thread) waits for it.
//   A thread that holds the claim and takes it again (a parameter handler running inside the
//   block or inside a state call that holds it) finds it held and goes on; the outermost scope
//   releases it.
// - Audio counts as running while a block began less than four block lengths ago (the longest
//   block announced or seen), and at least 20 ms: a host thread then leaves its work to the
//   audio thread instead of taking the claim from under the next block.
//
// Threads: markBlock from the audio thread; everything else from any thread. Nothing allocates.

#include "os/activity_clock.h"
#include "os/try_claim.h"

#include <atomic>
#include <cstdint>

namespace Tovrik
{

class ProductHandOver
{
public:
    enum Claimant : int32_t
    {
        kAudio = 1,
        kHostThread = 2,
    };

    static constexpr int64_t kShortestQuietNanoseconds = 20000000;
    static constexpr int64_t kBlocksBeforeQuiet = 4;

    ProductHandOver();
    ProductHandOver(const ProductHandOver&) = delete;
    ProductHandOver& operator=(const ProductHandOver&) = delete;

    // The block length the host announced and the rate it runs at.
    void setTiming(int32_t blockFrames, double sampleRate);
    // Audio thread: a block of frames begins now.
    void markBlock(int32_t frames);
    bool audioRunning() const;
    // Whether the calling thread is the one that ran the last block.
    bool onAudioThread() const;

    // Who holds the claim (os::TryClaim::kNobody when nobody does).
    int32_t claimant() const { return claim_.owner(); }

    // Holds the claim for one scope when it can be had (or waits for it, with wait), or finds
    // the calling thread holding it already.
    class Scope
    {
    public:
        Scope(ProductHandOver& handOver, int32_t who, bool wait = false);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool held() const { return held_; }

    private:
        ProductHandOver& handOver_;
        bool held_ = false;
        bool outermost_ = false;
        const ProductHandOver* previous_ = nullptr;
    };

private:
    void updateQuietTime();

    os::TryClaim claim_;
    os::ActivityClock clock_;
    std::atomic<uint64_t> audioThread_{0};
    std::atomic<int32_t> blockFrames_{0};
    std::atomic<double> sampleRate_{44100.0};
    std::atomic<int64_t> quietNanoseconds_{kShortestQuietNanoseconds};
};

} // namespace Tovrik
