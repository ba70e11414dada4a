/*
 * Checks how threads take turns with a product through ProductHandOver. A Scope holds the claim
 * for its lifetime: a nested one on the same thread goes through, while another thread either does
 * without or waits. Separately, setTiming and markBlock feed the rule that says whether audio
 * still runs, tested here with real sleeps.
 */
#include "effect/framework/product_hand_over.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using Tovrik::ProductHandOver;
using namespace std::chrono_literals;

TEST(ProductHandOver, AScopeInsideAScopeOfTheSameThreadGoesOnAndTheOutermostReleases)
{
    ProductHandOver handOver;
    {
        ProductHandOver::Scope block(handOver, ProductHandOver::kAudio);
        ASSERT_TRUE(block.held());
        EXPECT_EQ(ProductHandOver::kAudio, handOver.claimant());
        {
            // A handler running inside the block, on its thread.
            ProductHandOver::Scope handler(handOver, ProductHandOver::kHostThread);
            EXPECT_TRUE(handler.held());
        }
        EXPECT_EQ(ProductHandOver::kAudio, handOver.claimant()) << "the inner scope let nothing go";
        // Starts as true, so the check fails unless the thread really ran and was turned away.
        // Without the third argument a Scope doesn't wait.
        bool otherThreadHeld = true;
        std::thread(
            [&] { otherThreadHeld = ProductHandOver::Scope(handOver, ProductHandOver::kHostThread).held(); })
            .join();
        EXPECT_FALSE(otherThreadHeld) << "another thread does without";
    }
    EXPECT_EQ(os::TryClaim::kNobody, handOver.claimant());
    std::thread([&] { EXPECT_TRUE(ProductHandOver::Scope(handOver, ProductHandOver::kHostThread).held()); })
        .join();
}

TEST(ProductHandOver, AWaitingScopeTakesTheClaimOnceItIsLetGo)
{
    ProductHandOver handOver;
    std::atomic<bool> taken{false};
    std::thread waiter;
    {
        ProductHandOver::Scope block(handOver, ProductHandOver::kAudio);
        waiter = std::thread(
            [&]
            {
                // The third argument makes the constructor wait until the claim is free.
                ProductHandOver::Scope configure(handOver, ProductHandOver::kHostThread, true);
                taken = configure.held() && handOver.claimant() == ProductHandOver::kHostThread;
            });
        std::this_thread::sleep_for(5ms);
        EXPECT_FALSE(taken.load());
    }
    // Joining inside the block above would never end, since the waiter needs the claim that block
    // still holds.
    waiter.join();
    EXPECT_TRUE(taken.load());
}

TEST(ProductHandOver, AudioRunsForFourBlockLengthsAfterABlockAndAtLeastTwentyMilliseconds)
{
    ProductHandOver handOver;
    EXPECT_FALSE(handOver.audioRunning()) << "no block yet";
    EXPECT_FALSE(handOver.onAudioThread());

    handOver.setTiming(64, 48000.0); // four blocks are 5 ms: the rule keeps 20
    handOver.markBlock(64);
    EXPECT_TRUE(handOver.audioRunning());
    EXPECT_TRUE(handOver.onAudioThread());
    bool elsewhere = true;
    // Just the thread that marked the block counts as the audio thread.
    std::thread([&] { elsewhere = handOver.onAudioThread(); }).join();
    EXPECT_FALSE(elsewhere);
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(handOver.audioRunning()) << "stopped once 20 ms passed without a block";

    // Long blocks are far apart: four of 8192 frames at 44.1 kHz are 743 ms.
    handOver.setTiming(512, 44100.0);
    handOver.markBlock(8192); // more than announced: the rule follows the blocks sent
    // 30 ms is beyond the 20 ms minimum, so only the block length can keep audio running here.
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(handOver.audioRunning());
}

} // namespace
