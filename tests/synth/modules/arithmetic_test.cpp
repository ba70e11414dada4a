// The arithmetic modules: constants, the two-input sum and product, the multi-input sums and
// the integer adder, driven with timed activity changes in short sub-blocks.

#include "synth/modules/mod_add2.h"
#include "synth/modules/mod_add_int.h"
#include "synth/modules/mod_const.h"
#include "synth/modules/mod_mult2.h"
#include "synth/modules/mod_multi_add.h"
#include "synth/modules/mod_multi_add_dyn.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;
using synthtest::SubBlockClock;

// No sum or product expected in these tests equals this value, so a sample that still holds it was
// not written by the module.
constexpr float kUnwritten = -100.0f;

void MarkUnwritten(float* buffer, int32_t length)
{
    std::fill(buffer, buffer + length, kUnwritten);
}

// Indices of the samples that hold value.
std::vector<int32_t> SamplesHolding(const float* buffer, int32_t length, float value)
{
    // Matching is exact float equality. That works here because values such as 0.25, 0.5 and 0.75
    // have exact binary forms, so their sums and products compare without a tolerance. The indices
    // come out in ascending order, ready to compare with Range.
    std::vector<int32_t> at;
    for (int32_t k = 0; k < length; ++k)
        if (buffer[k] == value)
            at.push_back(k);
    return at;
}

// Half open, like the sample spans: Range(10, 32) is 10 to 31, and from >= to gives an empty list.
std::vector<int32_t> Range(int32_t from, int32_t to)
{
    std::vector<int32_t> r;
    for (int32_t k = from; k < to; ++k)
        r.push_back(k);
    return r;
}

TEST(ModConst, HoldsItsFillAndTellsItRestsOnReset)
{
    ModuleRig rig(16);
    auto constant = rig.Make<CModConst>("Const1", 11);
    auto probe = rig.Make<ProbeModule>("Probe", 0);
    ConnectByName(constant.get(), "Output", probe.get(), "Signal");
    // The fill comes after the wiring and no render step runs, yet the probe sees all 16 samples:
    // it reads the values through the connection itself, not from a message.
    constant->Fill(1.0f);
    EXPECT_EQ(Range(0, 16), SamplesHolding(probe->signal, 16, 1.0f));
    EXPECT_TRUE(constant->ports[0]->ownsBuffer);
    // Reset stamps its message with the module's current position, so a position other than 0
    // shows that the time is taken from there.
    constant->position = 3;
    constant->Reset();
    ASSERT_EQ(1u, probe->size());
    EXPECT_EQ(3, (*probe)[0].time);
    EXPECT_EQ(kActivityIdle, (*probe)[0].activity);
}

// Two sources into a container of one two-input module.
template <typename T> struct TwoInputs
{
    // Expects the two inputs at consecutive ports, so the caller names just the first one. The
    // sources are wired to container module 0, and no message is sent: each test decides which
    // input speaks and when.
    explicit TwoInputs(ModuleRig& rig, int32_t firstInput)
        : a(rig.Make<SourceModule>("A", 0)), b(rig.Make<SourceModule>("B", 0)),
          modules(rig.MakeContainer<T>("Mod", 1)), probe(rig.Make<ProbeModule>("Probe", 0))
    {
        // A plain pointer into the container, valid as long as modules lives.
        module = modules->GetModule(0);
        ConnectPorts(a->ports[SourceModule::kSignal].get(), module->ports[firstInput].get());
        ConnectPorts(b->ports[SourceModule::kSignal].get(), module->ports[firstInput + 1].get());
        ConnectByName(module, "Output", probe.get(), "Signal");
    }
    std::unique_ptr<SourceModule> a, b;
    std::unique_ptr<CProcessHandler<T>> modules;
    T* module;
    std::unique_ptr<ProbeModule> probe;
};

// The sum of two resting inputs has to be written over one full block after the change, and then
// the module may leave the active list. The drain is counted in samples, so the result must be the
// same however the block is cut up.
TEST(ModAdd2, RestingInputsAreSummedForExactlyOneBlockThenItLeaves)
{
    const int32_t bl = 32;
    // One sample at a time, an uneven cut (7, 7, 7, 7, 4) and the whole block at once.
    for (int32_t subBlock : {1, 7, 32})
    {
        ModuleRig rig(bl);
        TwoInputs<CModAdd2> m(rig, CModAdd2::kInput1);
        m.a->Fill(0.25f);
        m.b->Fill(0.5f);
        synthtest::Timeline timeline;
        // Both inputs speak at the same sample, so the module handles two messages at time 10
        // before it writes its first sum.
        timeline.At(10,
                    [&](int32_t time)
                    {
                        m.a->SendSignal(time, kActivityIdle);
                        m.b->SendSignal(time, kActivityIdle);
                    });
        // The clock runs on through all three passes, so the event at sample 10 falls in the first
        // pass and does not come again.
        SubBlockClock clock(bl, &timeline);
        MarkUnwritten(m.module->output, bl);

        // One pass covers one block of 32 samples. The std::min trims the last piece: with pieces
        // of 7 the fifth starts at 28 and has 4 samples left.
        const auto pass = [&]
        {
            for (int32_t done = 0; done < bl; done += subBlock)
                clock.HostBlock(std::min(subBlock, bl - done), [&](int32_t start, int32_t count)
                                { m.modules->ProcessActive(start, count); });
        };
        pass();
        // The sum starts at the event, not at the start of the sub-block that contains it: samples
        // 10 to 31 are written, 22 of the 32 that are due.
        EXPECT_EQ(Range(10, bl), SamplesHolding(m.module->output, bl, 0.75f)) << subBlock;
        MarkUnwritten(m.module->output, bl);
        pass();
        // Samples count, not calls: the next block holds the rest of the sum's block.
        EXPECT_EQ(Range(0, 10), SamplesHolding(m.module->output, bl, 0.75f)) << subBlock;
        // Marked again, so that values left from the earlier passes cannot pass for new writes.
        // The 32 samples are used up by now and the third pass must leave the buffer alone.
        MarkUnwritten(m.module->output, bl);
        pass();
        EXPECT_EQ(std::vector<int32_t>{}, SamplesHolding(m.module->output, bl, 0.75f));
        EXPECT_EQ(0, m.modules->activeCount) << subBlock;
        // One message goes out for each incoming one, although both came at the same sample.
        ASSERT_EQ(2u, m.probe->size());
        EXPECT_EQ(kActivityIdle, (*m.probe)[1].activity);
    }
}

TEST(ModAdd2, ARunningInputIsSummedPerSample)
{
    ModuleRig rig(16);
    TwoInputs<CModAdd2> m(rig, CModAdd2::kInput1);
    for (int32_t k = 0; k < 16; ++k)
        m.a->signal[k] = static_cast<float>(k);
    // This input sends no message at all. Its buffer is still read for the sum, so its value
    // counts even though its activity was never announced.
    m.b->Fill(0.5f);
    // The output follows the ramp from sample 4 on, so output[4] is 4.5. The samples before the
    // message are not checked.
    m.a->SendSignal(4, kActivityRunning);
    m.modules->ProcessActive(0, 16);
    for (int32_t k = 4; k < 16; ++k)
        EXPECT_EQ(static_cast<float>(k) + 0.5f, m.module->output[k]) << k;
    ASSERT_EQ(1u, m.probe->size());
    EXPECT_EQ(kActivityRunning, (*m.probe)[0].activity);
    EXPECT_EQ(4, (*m.probe)[0].time);
}

TEST(ModMult2, SwitchedOffAndAtRestItSendsNothing)
{
    ModuleRig rig(16);
    TwoInputs<CModMult2> m(rig, CModMult2::kInput1);
    m.a->Fill(2.0f);
    // The switch is never set in this test, so the message reaches a module that is off. It must
    // not be passed on to the probe.
    m.a->SendSignal(3, kActivityIdle);
    m.modules->ProcessActive(0, 16);
    EXPECT_EQ(0u, m.probe->size());
    EXPECT_EQ(Range(0, 16), SamplesHolding(m.module->output, 16, 0.0f));
}

TEST(ModMult2, OneRunningInputIsScaledByTheRestingOne)
{
    ModuleRig rig(16);
    TwoInputs<CModMult2> m(rig, CModMult2::kInput1);
    for (int32_t k = 0; k < 16; ++k)
        m.a->signal[k] = static_cast<float>(k);
    m.b->Fill(0.5f);
    // The events are queued in time order: the switch and the resting factor at 0, then the
    // running input at 2. With one input running and the other at rest the module picks the scaled
    // state, which uses a single factor for the run: output[2] is 2 x 0.5 = 1.
    m.module->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModMult2::kOnOff);
    m.b->SendSignal(0, kActivityIdle);
    m.a->SendSignal(2, kActivityRunning);
    m.modules->ProcessActive(0, 16);
    EXPECT_EQ(1, m.module->onOff);
    EXPECT_EQ(CModMult2::kRunScaled, m.module->runState);
    for (int32_t k = 2; k < 16; ++k)
        EXPECT_EQ(static_cast<float>(k) * 0.5f, m.module->output[k]) << k;
    // Then switched off: it tells it rests and holds 0 for one block.
    m.module->ScheduleEvent(4, kActivityIdle, 0, 0.0f, CModMult2::kOnOff);
    MarkUnwritten(m.module->output, 16);
    // The switch-off at 4 leaves 12 samples of zeros in this call. The first 4 samples are still
    // the scaled ramp, and the following call overwrites them with the last 4 zeros of the drain,
    // which makes 16 in all.
    m.modules->ProcessActive(0, 16);
    m.modules->ProcessActive(0, 8);
    EXPECT_EQ(Range(0, 16), SamplesHolding(m.module->output, 16, 0.0f));
    m.modules->ProcessActive(8, 8); // the next render step finds the drain spent
    EXPECT_EQ(0, m.modules->activeCount);
    ASSERT_FALSE(m.probe->received().empty());
    EXPECT_EQ(kActivityIdle, m.probe->received().back().activity);
    EXPECT_EQ(4, m.probe->received().back().time);
}

TEST(ModMult2, TwoRestingInputsGiveTheirProductForOneBlock)
{
    ModuleRig rig(16);
    TwoInputs<CModMult2> m(rig, CModMult2::kInput1);
    m.a->Fill(3.0f);
    m.b->Fill(0.25f);
    // Neither source sends anything here. Switching on is enough to make the module read both
    // buffers and start the product, 3 x 0.25 = 0.75.
    m.module->ScheduleEvent(5, kActivityIdle, 1, 0.0f, CModMult2::kOnOff);
    MarkUnwritten(m.module->output, 16);
    m.modules->ProcessActive(0, 16);
    EXPECT_EQ(Range(5, 16), SamplesHolding(m.module->output, 16, 0.75f));
    // The first call wrote 11 samples, 5 to 15. The buffer is not marked again, so the full range
    // holds 0.75 once this call adds the remaining 5 at the front.
    m.modules->ProcessActive(0, 16);
    EXPECT_EQ(Range(0, 16), SamplesHolding(m.module->output, 16, 0.75f));
}

TEST(ModMultiAdd, NamesItsInputsFromZero)
{
    ModuleRig rig;
    auto adders = rig.MakeContainer<CModMultiAdd>("AddPoly2Mono", 2);
    const CModMultiAdd* adder = adders->GetModule(1);
    // 32 inputs at ports 0 to 31 and the output behind them at port 32, so a port index equals the
    // number in the input's name. The event queue has room for 8 events per input.
    EXPECT_EQ(33, adder->portCount);
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_EQ(i, FindPort(adder, ("Input" + std::to_string(i)).c_str()));
    EXPECT_EQ(32, FindPort(adder, "Output"));
    EXPECT_EQ(-1, FindPort(adder, "Input32"));
    EXPECT_EQ(8 * 32, adder->eventCapacity);
}

TEST(ModMultiAdd, ARestingInputMovesTheConstantQuietlyWhileOthersRun)
{
    ModuleRig rig(16);
    auto adders = rig.MakeContainer<CModMultiAdd>("AddPoly2Mono", 1);
    CModMultiAdd* adder = adders->GetModule(0);
    auto running = rig.Make<SourceModule>("Running", 0);
    auto resting = rig.Make<SourceModule>("Resting", 0);
    auto probe = rig.Make<ProbeModule>("Probe", 0);
    ConnectByName(running.get(), "Signal", adder, "Input0");
    ConnectByName(resting.get(), "Signal", adder, "Input5");
    ConnectByName(adder, "Output", probe.get(), "Signal");
    for (int32_t k = 0; k < 16; ++k)
        running->signal[k] = static_cast<float>(k);
    resting->Fill(0.25f);

    // With one input running and one at rest, the resting value goes into a constant that is added
    // to the running samples. The output runs either way, so a new constant needs no message of
    // its own.
    running->SendSignal(0, kActivityRunning);
    resting->SendSignal(0, kActivityIdle);
    adders->ProcessActive(0, 8);
    EXPECT_EQ(1u, probe->size()); // running
    // The new value is filled in between two halves of the same block. output[3] was computed
    // before it and keeps 3 + 0.25, while output[9] gets 9 + 0.5.
    resting->Fill(0.5f);
    resting->SendSignal(8, kActivityIdle);
    adders->ProcessActive(8, 8);
    EXPECT_EQ(1u, probe->size());
    EXPECT_EQ(0.5f, adder->constant);
    EXPECT_EQ(3.25f, adder->output[3]);
    EXPECT_EQ(9.5f, adder->output[9]);

    // The last running input rests: the sum rests.
    running->Fill(1.0f);
    // Nothing is left running, so this change does have to be told: one resting message, and the
    // sum becomes 1 + 0.5.
    running->SendSignal(2, kActivityIdle);
    adders->ProcessActive(0, 16);
    ASSERT_EQ(2u, probe->size());
    EXPECT_EQ(kActivityIdle, (*probe)[1].activity);
    EXPECT_EQ(1.5f, adder->output[15]);
    // The same resting values again change nothing and send nothing.
    running->SendSignal(4, kActivityIdle);
    adders->ProcessActive(0, 16);
    EXPECT_EQ(2u, probe->size());
}

TEST(ModMultiAddDyn, InputsAreMadeWhileWiringNumberedFromOne)
{
    ModuleRig rig(16);
    auto adders = rig.MakeContainer<CModMultiAddDyn>("AddMulti", 2);
    CModMultiAddDyn* adder = adders->GetModule(0);
    // Unlike the adder with fixed inputs, the output comes first, at port 0. New inputs are
    // appended behind it, so adding one does not move the ports already wired.
    EXPECT_EQ(1, adder->portCount);
    EXPECT_EQ(128, adder->eventCapacity);
    EXPECT_EQ(0, FindPort(adder, "Output"));

    auto sources = rig.MakeContainer<SourceModule>("Sources", 2);
    // Container to container connects module by module: adder 1 reads the buffer of source 1. A
    // single source, as below, is shared by all adders of the container.
    ConnectToNewInput(adders.get(), sources.get(), "Signal");
    auto common = rig.Make<CModConst>("Const1", 11);
    ConnectToNewInput(adders.get(), common.get());
    EXPECT_EQ(3, adder->portCount);
    EXPECT_EQ(2, adder->dynamicCount);
    EXPECT_EQ(1, FindPort(adder, "Input1"));
    EXPECT_EQ(2, FindPort(adder, "Input2"));
    EXPECT_EQ(sources->GetModule(1)->signal, adders->GetModule(1)->ports[1]->buffer);
    EXPECT_EQ(common->output, adders->GetModule(1)->ports[2]->buffer);

    // Adds inputs 3 to 16 to the first adder alone, which brings it to 16 inputs plus the output.
    for (int32_t n = 3; n <= 16; ++n)
        ConnectToNewInput(adder, common.get(), "Output");
    EXPECT_EQ(17, adder->portCount);
    EXPECT_EQ(16, FindPort(adder, "Input16"));
    // The first adder refuses for want of room, the second because the source has no port of that
    // name. The port count checked afterwards shows that the refused input left nothing behind on
    // the full adder.
    EXPECT_THROW(ConnectToNewInput(adder, common.get(), "Output"), WiringError);
    EXPECT_THROW(ConnectToNewInput(adders->GetModule(1), common.get(), "Nothing"), WiringError);
    EXPECT_EQ(17, adder->portCount);
}

TEST(ModMultiAddDyn, SumsAndResendsEveryRestingChange)
{
    ModuleRig rig(16);
    auto adders = rig.MakeContainer<CModMultiAddDyn>("AddMixA", 1);
    CModMultiAddDyn* adder = adders->GetModule(0);
    auto a = rig.Make<SourceModule>("A", 0);
    auto b = rig.Make<SourceModule>("B", 0);
    auto probe = rig.Make<ProbeModule>("Probe", 0);
    ConnectToNewInput(adder, a.get(), "Signal");
    ConnectToNewInput(adder, b.get(), "Signal");
    ConnectByName(adder, "Output", probe.get(), "Signal");
    a->Fill(0.25f);
    b->Fill(2.0f);
    a->SendSignal(0, kActivityIdle);
    b->SendSignal(0, kActivityIdle);
    adders->ProcessActive(0, 16);
    EXPECT_EQ(Range(0, 16), SamplesHolding(adder->output, 16, 2.25f));
    EXPECT_EQ(2u, probe->size());
    // The value has not changed, but the message is passed on all the same. The adder with fixed
    // inputs stays silent in this situation.
    b->SendSignal(6, kActivityIdle);
    adders->ProcessActive(0, 16);
    EXPECT_EQ(3u, probe->size());
}

TEST(ModAddInt, SumsOrSwitchesItsFourIntegers)
{
    struct Case
    {
        const char* what;
        int32_t mode;
        // The position in the list is the event's sample number, so the changes reach the module
        // one after another and not together.
        std::vector<std::pair<int32_t, int32_t>> inputs; // port, value, one per sample
        // The values expected at the output, in order. The list is shorter than the inputs
        // wherever a change sends nothing.
        std::vector<int32_t> sent;
    };
    // In the plain or case the second 1 and the first 0 leave the result at 1, so four changes
    // send just 1 and 0. The retrigger case turns nine changes into seven messages; before its
    // last two changes the other inputs are back at 0, so input 1 alone takes the result to 0 and
    // up again.
    const Case cases[] = {
        {"sum", CModAddInt::kModeSum, {{0, 2}, {1, 3}}, {2, 5}},
        {"unchanged sum sends nothing", CModAddInt::kModeSum, {{0, 2}, {1, 0}, {2, 0}}, {2}},
        {"or", CModAddInt::kModeOr, {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, {1, 0}},
        {"or with retrigger: inputs 2 to 4 resend, input 1 resends alone",
         CModAddInt::kModeOrRetrigger,
         {{0, 1}, {1, 1}, {3, 1}, {0, 0}, {0, 1}, {1, 0}, {3, 0}, {0, 0}, {0, 1}},
         {1, 1, 1, 1, 1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        ModuleRig rig(16);
        auto adder = rig.Make<CModAddInt>("LFOSync", 30);
        auto probe = rig.Make<ProbeModule>("Probe", 0);
        ConnectByName(adder.get(), "Output", probe.get(), "Int");
        adder->mode = c.mode;
        int32_t time = 0;
        for (const auto& [port, value] : c.inputs)
            adder->ScheduleEvent(time++, kActivityIdle, value, 0.0f, port);
        EXPECT_TRUE(adder->active) << c.what;
        // The adder stands alone, without a container, so the step is run directly. The longest
        // case has nine events at samples 0 to 8, so 16 samples take in all of them and the queue
        // must end up empty.
        adder->RunStep(0, 16);
        std::vector<int32_t> sent;
        for (const auto& r : probe->received())
            sent.push_back(r.intValue);
        EXPECT_EQ(c.sent, sent) << c.what;
        EXPECT_FALSE(adder->active) << c.what;
        EXPECT_EQ(0, adder->eventCount) << c.what;
    }
}

} // namespace
