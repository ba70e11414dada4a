#include "effect/hosts/common/host_change_inbox.h"
#include "effect/hosts/common/parameter_change_queue.h"
#include "effect/hosts/common/sub_blocks.h"

#include "effect/framework/parameter_change_listener.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{

using namespace Tovrik;

// Counts the broadcasts of the parameters it listens to and keeps the values they carried.
class Recorder : public ParameterChangeListener
{
public:
    void valueChanged(CParameter* p) override { values.push_back(p->value); }
    std::vector<float> values;
};

struct Fixture : testing::Test
{
    Fixture()
    {
        for (int i = 0; i < 3; ++i)
        {
            params[i].id = i;
            params[i].min = 0.0f;
            params[i].max = 10.0f;
            ParameterChangeListener::attach(&recorders[i], &params[i]);
            recorders[i].values.clear();
        }
    }
    ~Fixture() override
    {
        for (int i = 0; i < 3; ++i)
            ParameterChangeListener::detach(&recorders[i], &params[i]);
    }

    // Runs one host block through the sub-block cut and notes, per sub-block, the values the
    // three parameters held while it was processed.
    std::vector<std::vector<float>> runBlock(int32_t frames, int32_t length)
    {
        DSP::ProcessContext context;
        context.frameCount = frames;
        std::vector<std::vector<float>> seen;
        ProcessInSubBlocks(&context, frames, length, &queue,
                           [&](DSP::ProcessContext*, int32_t, int32_t) {
                               seen.push_back({params[0].value, params[1].value, params[2].value});
                           });
        queue.removeApplied();
        return seen;
    }

    CParameter params[3];
    Recorder recorders[3];
    ParameterChangeQueue queue;
};

TEST(SubBlocks, LengthsAtTheUsualRatesAndNeverZero)
{
    EXPECT_EQ(88, SubBlockLength(44100.0f));
    EXPECT_EQ(96, SubBlockLength(48000.0f));
    EXPECT_EQ(192, SubBlockLength(96000.0f));
    EXPECT_EQ(88, SubBlockLengthOfWholeRate(44100.0));
    EXPECT_EQ(96, SubBlockLengthOfWholeRate(48000.0));
    for (float rate : {499.0f, 100.0f, 0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(1, SubBlockLength(rate)) << rate;
    for (double rate : {499.0, 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(1, SubBlockLengthOfWholeRate(rate)) << rate;
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), SubBlockLength(std::numeric_limits<float>::infinity()));
}

TEST(SubBlocks, CutOfAHostBlock)
{
    struct Case
    {
        int32_t frames, length;
        std::vector<int32_t> cut;
    };
    const Case cases[] = {
        {512, 88, {88, 88, 88, 88, 88, 72}},
        {100, 88, {100}},
        {176, 88, {88, 88}},
        {175, 88, {175}},
        {3, 0, {1, 1, 1}},
        {5, 1, {1, 1, 1, 1, 1}},
        {std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max(),
         {std::numeric_limits<int32_t>::max()}},
    };
    for (const Case& c : cases)
    {
        DSP::ProcessContext context;
        context.samplesToNextBeat = 1000;
        context.samplePosition = 10.0;
        std::vector<int32_t> cut, offsets;
        std::vector<int32_t> beats;
        ProcessInSubBlocks(&context, c.frames, c.length, nullptr,
                           [&](DSP::ProcessContext* ctx, int32_t offset, int32_t n)
                           {
                               EXPECT_EQ(n, ctx->frameCount);
                               cut.push_back(n);
                               offsets.push_back(offset);
                               beats.push_back(ctx->samplesToNextBeat);
                           });
        EXPECT_EQ(c.cut, cut) << c.frames << " / " << c.length;
        int64_t sum = 0;
        for (size_t i = 0; i < cut.size(); ++i)
        {
            EXPECT_EQ(sum, offsets[i]);
            EXPECT_EQ(1000 - sum, beats[i]);
            sum += cut[i];
        }
        EXPECT_DOUBLE_EQ(10.0 + static_cast<double>(c.frames), context.samplePosition);
    }
}

TEST(SubBlocks, BusesMoveOnByEachSubBlock)
{
    float left[300], right[300], outLeft[300], outRight[300];
    float* in[2] = {left, right};
    float* out[2] = {outLeft, outRight};
    DSP::ProcessContext context(1, in, out, 1, 300);
    std::vector<const float*> starts;
    ProcessInSubBlocks(&context, 300, 96, nullptr,
                       [&](DSP::ProcessContext* ctx, int32_t, int32_t)
                       { starts.push_back(ctx->outputs[0].right()); });
    EXPECT_EQ((std::vector<const float*>{outRight, outRight + 96, outRight + 192, outRight + 288}), starts);
}

TEST_F(Fixture, ChangesApplyBeforeTheirSubBlock)
{
    queue.insert(88, 5.0f, &params[0]);
    queue.insert(89, 6.0f, &params[1]);
    queue.insert(0, 7.0f, &params[2]);
    auto seen = runBlock(264, 88);
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ((std::vector<float>{5.0f, 0.0f, 7.0f}), seen[0]);
    EXPECT_EQ((std::vector<float>{5.0f, 6.0f, 7.0f}), seen[1]);
    EXPECT_TRUE(queue.empty());
}

TEST_F(Fixture, OneEntryPerParameterTheLastValueWinsAndIsClamped)
{
    queue.insert(0, 3.0f, &params[0]);
    queue.insert(0, 12.5f, &params[0]);
    EXPECT_EQ(1, queue.size());
    queue.insert(0, -1.0f, &params[1]);
    runBlock(64, 88);
    EXPECT_EQ(std::vector<float>{10.0f}, recorders[0].values);
    EXPECT_EQ(std::vector<float>{0.0f}, recorders[1].values);
    EXPECT_FALSE(queue.insert(0, 1.0f, nullptr));
}

TEST_F(Fixture, EntriesApplyFromTheLastToTheFirst)
{
    std::vector<int> order;
    struct OrderListener : ParameterChangeListener
    {
        std::vector<int>* order;
        void valueChanged(CParameter* p) override { order->push_back(p->id); }
    } listener;
    listener.order = &order;
    for (CParameter& p : params)
        ParameterChangeListener::attach(&listener, &p);
    order.clear();
    queue.insert(0, 1.0f, &params[1]);
    queue.insert(0, 1.0f, &params[0]);
    queue.insert(0, 1.0f, &params[2]);
    queue.apply(10);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), order);
    for (CParameter& p : params)
        ParameterChangeListener::detach(&listener, &p);
}

TEST_F(Fixture, AChangeDueAfterTheBlockIsKeptForTheNext)
{
    queue.insert(650, 4.0f, &params[0]);
    auto seen = runBlock(512, 88);
    EXPECT_EQ(0.0f, seen.back()[0]);
    EXPECT_EQ(1, queue.pendingCount());
    seen = runBlock(512, 88);
    // 138 frames were left: due before the second sub-block of the next block.
    EXPECT_EQ(0.0f, seen[0][0]);
    EXPECT_EQ(4.0f, seen[1][0]);
    EXPECT_TRUE(queue.empty());
}

TEST_F(Fixture, AParameterChangedInEveryBlockNeverGrowsTheQueue)
{
    for (int block = 0; block < 100; ++block)
    {
        queue.insert(0, static_cast<float>(block % 10), &params[block % 3]);
        runBlock(128, 88);
        EXPECT_TRUE(queue.empty());
    }
}

TEST_F(Fixture, RetimeToTheEighthNoteGrid)
{
    struct Case
    {
        bool playing;
        double position;
        int32_t samplesLeft;
    };
    // 120 bpm at 44100 Hz, blocks of 512: the boundary 25 frames ahead lies inside the block,
    // 1024 frames ahead does not; stopped, everything applies at the block's start.
    const Case cases[] = {{true, 11000.0, 25}, {true, 10000.0, 0}, {false, 11000.0, 0}, {true, 11025.0, 0}};
    for (const Case& c : cases)
    {
        queue.clear();
        queue.insert(300, 1.0f, &params[0]);
        queue.insert(7, 2.0f, &params[1]);
        DSP::ProcessContext context;
        context.frameCount = 512;
        context.tempo = 120.0f;
        context.playing = c.playing;
        context.samplePosition = c.position;
        queue.retime(context, 44100.0);
        for (int32_t i = 0; i < queue.size(); ++i)
            EXPECT_EQ(c.samplesLeft, queue.at(i).samplesLeft) << c.position << " playing " << c.playing;
    }
    // Tempo 0 counts as 120 bpm instead of giving a negative distance.
    DSP::ProcessContext context;
    context.frameCount = 512;
    context.playing = true;
    context.samplePosition = 11000.0;
    queue.retime(context, 44100.0);
    EXPECT_EQ(25, queue.at(0).samplesLeft);
}

TEST_F(Fixture, InboxHandsOverPostsOldestFirstAndShowsThemUntilApplied)
{
    HostChangeInbox inbox(3);
    ASSERT_TRUE(inbox.valid());
    for (int i = 0; i < 3; ++i)
        inbox.bind(i, &params[i]);
    params[0].value = 2.0f;
    EXPECT_EQ(2.0f, inbox.value(0)) << "the parameter's own value while nothing is posted";
    EXPECT_FALSE(inbox.anyPending());

    EXPECT_TRUE(inbox.post(2, 1.0f));
    EXPECT_TRUE(inbox.post(0, 9.0f));
    EXPECT_TRUE(inbox.post(0, 8.0f));
    EXPECT_FALSE(inbox.post(3, 1.0f));
    EXPECT_FALSE(inbox.post(-1, 1.0f));
    EXPECT_EQ(8.0f, inbox.value(0)) << "what the host set, before any block";
    EXPECT_EQ(2.0f, params[0].value);

    EXPECT_EQ(2, inbox.collect(&queue));
    EXPECT_EQ(0, inbox.collect(&queue)) << "a post is taken once";
    ASSERT_EQ(2, queue.size());
    EXPECT_EQ(&params[2], queue.at(0).parameter);
    EXPECT_EQ(&params[0], queue.at(1).parameter);
    EXPECT_TRUE(inbox.anyPending()) << "taken, not yet applied";
    EXPECT_EQ(8.0f, inbox.value(0));

    queue.apply(1);
    EXPECT_EQ(8.0f, params[0].value);
    EXPECT_FALSE(inbox.anyPending());
    EXPECT_EQ(8.0f, inbox.value(0));
}

TEST_F(Fixture, APostAfterTheCollectionWaitsForTheNextOne)
{
    HostChangeInbox inbox(3);
    for (int i = 0; i < 3; ++i)
        inbox.bind(i, &params[i]);
    inbox.post(1, 3.0f);
    inbox.collect(&queue);
    inbox.post(1, 4.0f); // while the block runs
    queue.apply(64);
    EXPECT_EQ(3.0f, params[1].value);
    float pending = 0.0f;
    ASSERT_TRUE(inbox.pending(1, &pending)) << "the newer post is not lost";
    EXPECT_EQ(4.0f, pending);
    queue.removeApplied();
    EXPECT_EQ(1, inbox.collect(&queue));
    queue.apply(64);
    EXPECT_EQ(4.0f, params[1].value);
    EXPECT_FALSE(inbox.anyPending());
    EXPECT_EQ((std::vector<float>{3.0f, 4.0f}), recorders[1].values);
}

TEST_F(Fixture, DroppedOrReplacedChangesStopShowing)
{
    HostChangeInbox inbox(3);
    for (int i = 0; i < 3; ++i)
        inbox.bind(i, &params[i]);
    inbox.post(0, 5.0f);
    inbox.collect(&queue);
    queue.clear();
    EXPECT_FALSE(inbox.anyPending());
    EXPECT_EQ(0.0f, inbox.value(0));
    // A post dropped from the queue is not taken again; a new one is.
    EXPECT_EQ(0, inbox.collect(&queue));
    inbox.post(0, 6.0f);
    inbox.collect(&queue);
    queue.insert(0, 1.0f, &params[0]); // a change of the same parameter from elsewhere replaces it
    EXPECT_FALSE(inbox.anyPending());
    queue.apply(1);
    EXPECT_EQ(1.0f, params[0].value);
}

TEST(HostChangeInbox, UnboundAndEmptyInboxes)
{
    HostChangeInbox empty(0);
    EXPECT_TRUE(empty.valid());
    EXPECT_EQ(0, empty.size());
    EXPECT_FALSE(empty.post(0, 1.0f));
    EXPECT_EQ(0.0f, empty.value(0));
    HostChangeInbox unbound(2);
    EXPECT_FALSE(unbound.post(1, 1.0f));
    EXPECT_EQ(-1, unbound.slotOf(nullptr));
    CParameter p;
    unbound.bind(1, &p);
    EXPECT_EQ(1, unbound.slotOf(&p));
    EXPECT_EQ(&p, unbound.parameterAt(1));
    EXPECT_EQ(nullptr, unbound.parameterAt(2));
}

} // namespace
