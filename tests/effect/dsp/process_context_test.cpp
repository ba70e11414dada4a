#include "effect/dsp/process_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using namespace DSP;

// Host-style channel arrays: pairs x 2 channels of n samples, each channel filled with its index.
struct HostChannels
{
    HostChannels(int32_t pairs, int32_t n) : storage(static_cast<size_t>(pairs * 2))
    {
        for (size_t c = 0; c < storage.size(); ++c)
        {
            storage[c].assign(static_cast<size_t>(n), static_cast<float>(c));
            pointers.push_back(storage[c].data());
        }
    }
    float* channel(size_t c) { return storage[c].data(); }
    std::vector<std::vector<float>> storage;
    std::vector<float*> pointers;
};

void ExpectBorrowing(const AudioStereoBus& bus, float* left, float* right, int32_t frames)
{
    EXPECT_EQ(BusOwnership::Borrowed, bus.ownership());
    EXPECT_EQ(left, bus.left());
    EXPECT_EQ(right, bus.right());
    EXPECT_EQ(frames, bus.frames());
}

TEST(ProcessContext, DefaultContextIsAllZero)
{
    ProcessContext context;
    for (const AudioStereoBus& bus : context.inputs)
        EXPECT_EQ(BusOwnership::Empty, bus.ownership());
    for (const AudioStereoBus& bus : context.outputs)
        EXPECT_EQ(BusOwnership::Empty, bus.ownership());
    EXPECT_EQ(0, context.inputCount);
    EXPECT_EQ(0, context.outputCount);
    EXPECT_EQ(0, context.frameCount);
    EXPECT_EQ(0.0, context.samplePosition);
    EXPECT_EQ(0.0, context.ppqPosition);
    EXPECT_EQ(0.0, context.barStartPosition);
    EXPECT_EQ(0.0f, context.tempo);
    EXPECT_EQ(0, context.samplesToNextBeat);
    EXPECT_FALSE(context.transportChanged || context.playing || context.cycleActive || context.recording ||
                 context.automationWriting || context.automationReading);
}

TEST(ProcessContext, OnePairEachWay)
{
    HostChannels in(1, 256), out(1, 256);
    {
        ProcessContext context(1, in.pointers.data(), out.pointers.data(), 1, 256);
        EXPECT_EQ(1, context.inputCount);
        EXPECT_EQ(1, context.outputCount);
        EXPECT_EQ(256, context.frameCount);
        ExpectBorrowing(context.inputs[0], in.channel(0), in.channel(1), 256);
        ExpectBorrowing(context.outputs[0], out.channel(0), out.channel(1), 256);
        EXPECT_EQ(BusOwnership::Empty, context.inputs[1].ownership());
        EXPECT_EQ(BusOwnership::Empty, context.outputs[1].ownership());
        EXPECT_EQ(0.0f, context.tempo); // the adapter sets the transport

        context.advanceInputs(64);
        ExpectBorrowing(context.inputs[0], in.channel(0) + 64, in.channel(1) + 64, 256);
        ExpectBorrowing(context.outputs[0], out.channel(0), out.channel(1), 256);
        context.advanceOutputs(64);
        context.advanceOutputs(64);
        ExpectBorrowing(context.outputs[0], out.channel(0) + 128, out.channel(1) + 128, 256);
    }
    // Destroying the context leaves the host's arrays as they were.
    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ(std::vector<float>(256, static_cast<float>(c)), in.storage[c]);
        EXPECT_EQ(std::vector<float>(256, static_cast<float>(c)), out.storage[c]);
    }
}

TEST(ProcessContext, TwoPairsUseChannelsTwoAndThree)
{
    HostChannels in(2, 128), out(2, 128);
    ProcessContext context(2, in.pointers.data(), out.pointers.data(), 2, 128);
    EXPECT_EQ(2, context.inputCount);
    EXPECT_EQ(2, context.outputCount);
    ExpectBorrowing(context.inputs[1], in.channel(2), in.channel(3), 128);
    ExpectBorrowing(context.outputs[1], out.channel(2), out.channel(3), 128);
    EXPECT_EQ(2.0f, context.inputs[1].left()[0]);
    EXPECT_EQ(3.0f, context.outputs[1].right()[127]);

    context.advanceInputs(32);
    context.advanceOutputs(16);
    ExpectBorrowing(context.inputs[0], in.channel(0) + 32, in.channel(1) + 32, 128);
    ExpectBorrowing(context.inputs[1], in.channel(2) + 32, in.channel(3) + 32, 128);
    ExpectBorrowing(context.outputs[0], out.channel(0) + 16, out.channel(1) + 16, 128);
    ExpectBorrowing(context.outputs[1], out.channel(2) + 16, out.channel(3) + 16, 128);
}

TEST(ProcessContext, PairCountsAreLimited)
{
    HostChannels in(3, 8), out(3, 8);
    struct Case
    {
        int32_t asked;
        int32_t wrapped;
    };
    for (const Case c : {Case{3, 2}, Case{100, 2}, Case{0, 0}, Case{-1, 0}, Case{INT32_MIN, 0}})
    {
        ProcessContext context(c.asked, in.pointers.data(), out.pointers.data(), c.asked, 8);
        EXPECT_EQ(c.wrapped, context.inputCount) << c.asked;
        EXPECT_EQ(c.wrapped, context.outputCount) << c.asked;
        for (int32_t p = 0; p < 2; ++p)
        {
            EXPECT_EQ(p < c.wrapped ? BusOwnership::Borrowed : BusOwnership::Empty,
                      context.inputs[p].ownership());
            EXPECT_EQ(p < c.wrapped ? BusOwnership::Borrowed : BusOwnership::Empty,
                      context.outputs[p].ownership());
        }
    }

    // A host without input arrays: no input pairs, the outputs still wrapped.
    ProcessContext noInputs(1, nullptr, out.pointers.data(), 1, 8);
    EXPECT_EQ(0, noInputs.inputCount);
    EXPECT_EQ(BusOwnership::Empty, noInputs.inputs[0].ownership());
    EXPECT_EQ(1, noInputs.outputCount);
    noInputs.advanceInputs(4);
}

TEST(ProcessContext, AdvanceLeavesOwnedBusesAlone)
{
    HostChannels out(1, 64);
    ProcessContext context(0, nullptr, out.pointers.data(), 1, 64);
    ASSERT_TRUE(context.outputs[0].allocate(64));
    float* owned = context.outputs[0].left();
    context.advanceOutputs(8);
    EXPECT_EQ(owned, context.outputs[0].left());
}

} // namespace
