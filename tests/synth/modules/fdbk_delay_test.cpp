// The feedback delay: signals pass at once, activity changes come out one engine block later
// at their own sample, whatever the host blocks, exactly once.

#include "synth/modules/mod_fdbk_delay.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;
using synthtest::SubBlockClock;
using synthtest::Timeline;

constexpr int32_t kBlock = 128;

// A source feeds the second of two delay modules, whose output goes to a probe; the first module
// stays unconnected. The rig is declared before the modules made from it, so it is constructed
// first and destroyed last.
struct DelayRig
{
    DelayRig()
        : delays(rig.MakeContainer<CModFdbkDelay>("m_pFdbkDelay", 2)),
          upstream(rig.Make<SourceModule>("Up", 0)), probe(rig.Make<ProbeModule>("Probe", 0))
    {
        delay = delays->GetModule(1);
        ConnectByName(upstream.get(), "Signal", delay, "Input2");
        // Placed between the two connections, so that the delay's outputs already point at the
        // upstream buffer when the probe is connected.
        for (int32_t i = 0; i < delays->count; ++i)
            delays->GetModule(i)->PassInputBuffers();
        ConnectByName(delay, "Output2", probe.get(), "Signal");
    }

    // Renders frames samples in host blocks of hostBlock. The upstream changes arrive between
    // the delay's two visits, as they do from modules that run in between; what the probe
    // gets is collected as (absolute sample, activity).
    void Render(int32_t frames, int32_t hostBlock)
    {
        // The last host block is cut to what is left: 1024 frames in blocks of 300 run as 300,
        // 300, 300 and 124.
        for (int32_t done = 0; done < frames; done += hostBlock)
            clock.HostBlock(std::min(hostBlock, frames - done),
                            [&](int32_t start, int32_t count)
                            {
                                const int64_t first = clock.elapsed();
                                FeedbackDelayOpening(delays.get(), start, count);
                                arrivals.Dispatch(first, start, count);
                                FeedbackDelayClosing(delays.get(), start, count);
                                // Message times count from the same origin as start, so the
                                // difference is added to the absolute sample of the piece. With
                                // first 165 and start 37, a message at time 47 belongs to sample
                                // 175.
                                for (const auto& r : probe->received())
                                    out.emplace_back(first + (r.time - start), r.activity);
                                // Without this, the next piece would collect the same messages
                                // again.
                                probe->clear();
                            });
    }
    // Only schedules the change, at an absolute sample; it is sent when Render reaches that
    // sample.
    void Arrive(int64_t sample, int32_t activity)
    {
        arrivals.At(sample, [this, activity](int32_t time) { upstream->SendSignal(time, activity); });
    }

    ModuleRig rig{kBlock};
    std::unique_ptr<CProcessHandler<CModFdbkDelay>> delays;
    std::unique_ptr<SourceModule> upstream;
    std::unique_ptr<ProbeModule> probe;
    CModFdbkDelay* delay;
    Timeline arrivals;
    SubBlockClock clock{kBlock};
    std::vector<std::pair<int64_t, int32_t>> out;
};

TEST(ModFdbkDelay, OutputsReadTheirInputsBuffers)
{
    DelayRig r;
    EXPECT_EQ(r.upstream->signal, r.delay->outputs[1]);
    EXPECT_EQ(r.upstream->signal, r.probe->signal);
    EXPECT_EQ(r.rig.m_pSilentBuffer, r.delay->outputs[0]);
    // No block is rendered before the probe is read: the signal is shared memory, and only
    // activity is delayed.
    r.upstream->Fill(0.25f);
    EXPECT_EQ(0.25f, r.probe->signal[17]);
    EXPECT_EQ(32, r.delay->eventCapacity);
}

TEST(ModFdbkDelay, ChangesComeOutOneBlockLaterAtTheirSampleWhateverTheHostBlocks)
{
    // Changes on both sides of block ends, several in one block, in neighbouring blocks.
    const int64_t changes[] = {3, 64, 127, 138, 228, 255, 261, 400, 401, 700};
    // Shorter than an engine block, not a divisor of it, equal to it and longer than it.
    for (int32_t hostBlock : {1, 37, 128, 300})
    {
        DelayRig r;
        std::vector<std::pair<int64_t, int32_t>> expected;
        int32_t activity = kActivityRunning;
        for (int64_t at : changes)
        {
            r.Arrive(at, activity);
            expected.emplace_back(at + kBlock, activity);
            activity = activity == kActivityRunning ? kActivityIdle : kActivityRunning;
        }
        // The last change, at 700, is due at 828, so 1024 samples let everything come out and
        // leave no module active.
        r.Render(8 * kBlock, hostBlock);
        EXPECT_EQ(expected, r.out) << "host blocks of " << hostBlock;
        EXPECT_EQ(0, r.delays->activeCount) << hostBlock;
    }
}

TEST(ModFdbkDelay, ResetForgetsWhatWasCapturedAndStartsAfresh)
{
    for (int32_t hostBlock : {1, 37, 128, 300})
    {
        DelayRig r;
        r.Arrive(20, kActivityRunning);
        r.Arrive(100, kActivityIdle);
        r.Render(kBlock, std::min(hostBlock, kBlock));
        // The changes at 20 and 100 are still held here and would come out at 148 and 228. After
        // the reset only the new ones, from 128 and 218, may appear, at 256 and 346.
        r.delays->ResetAll();
        r.Arrive(kBlock + 0, kActivityRunning);
        r.Arrive(kBlock + 90, kActivityIdle);
        r.Render(4 * kBlock, hostBlock);
        const std::vector<std::pair<int64_t, int32_t>> expected = {{2 * kBlock + 0, kActivityRunning},
                                                                   {2 * kBlock + 90, kActivityIdle}};
        EXPECT_EQ(expected, r.out) << "host blocks of " << hostBlock;
        EXPECT_EQ(0, r.delays->activeCount);
    }
}

} // namespace
