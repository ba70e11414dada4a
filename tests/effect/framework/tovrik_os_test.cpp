#include "effect/framework/tovrik_mod_matrix.h"
#include "effect/framework/tovrik_os.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;

class RecordingCallback : public TovrikCallback
{
public:
    bool setLatency(int32_t samples) override
    {
        calls.push_back("latency " + std::to_string(samples));
        return true;
    }
    bool beginEdit(int32_t index) override
    {
        calls.push_back("begin " + std::to_string(index));
        return true;
    }
    bool endEdit(int32_t index) override
    {
        calls.push_back("end " + std::to_string(index));
        return true;
    }
    std::vector<std::string> calls;
};

class RecordingPlugin : public TovrikOS
{
public:
    explicit RecordingPlugin(TovrikCallback* callback = nullptr) : TovrikOS(callback) {}
    void activate() override { calls.push_back("activate"); }
    void deactivate() override { calls.push_back("deactivate"); }
    int32_t getChunk(void** data) override
    {
        *data = chunk;
        return 4;
    }
    bool setChunk(void* data, int32_t size) override
    {
        received = std::string(static_cast<char*>(data), size);
        return true;
    }
    int32_t getParameterCount() override
    {
        return reportedCount >= 0 ? reportedCount : TovrikOS::getParameterCount();
    }

    std::vector<std::string> calls;
    char chunk[4] = {'s', 't', 'a', 't'};
    std::string received;
    int32_t reportedCount = -1;
};

CParameter* MakeParameter(int32_t id, const char* key)
{
    auto* p = new CParameter;
    p->id = id;
    SetKey(p, key);
    return p;
}

class TovrikOSTest : public ::testing::Test
{
protected:
    TovrikOSTest()
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            owned.push_back(MakeParameter(100 + i, ("P" + std::to_string(i)).c_str()));
            plugin.addParameter(owned.back());
        }
    }
    ~TovrikOSTest() override
    {
        for (CParameter* p : owned)
            delete p;
    }

    std::vector<CParameter*> owned;
    RecordingCallback callback;
    RecordingPlugin plugin{&callback};
};

TEST_F(TovrikOSTest, StartsWithTheDefaults)
{
    RecordingPlugin fresh;
    EXPECT_EQ(44100.0f, fresh.getSampleRate());
    EXPECT_EQ(0, fresh.getBlockSize());
    EXPECT_EQ(0, fresh.getLatency());
    EXPECT_EQ(0, fresh.getProgram());
    EXPECT_FALSE(fresh.isBypassed());
    EXPECT_EQ(nullptr, fresh.editor);
    EXPECT_EQ(0, fresh.getHostParameterCount());
    char name[8] = "x";
    EXPECT_FALSE(fresh.getProgramName(name));
    EXPECT_STREQ("", name);
    EXPECT_FALSE(fresh.getProgramNameIndexed(0, name));
    EXPECT_EQ(0, fresh.reservedQuery());
    fresh.setProgram(5);
    fresh.setSampleRate(48000.0f);
    fresh.setBlockSize(512);
    EXPECT_EQ(5, fresh.getProgram());
    EXPECT_EQ(48000.0f, fresh.getSampleRate());
    EXPECT_EQ(512, fresh.getBlockSize());
}

TEST_F(TovrikOSTest, LooksParametersUpByIndexKeyAndId)
{
    EXPECT_EQ(owned[1], plugin.getParameter(1));
    EXPECT_EQ(owned[2], plugin.getHostParameter(2));
    EXPECT_EQ(nullptr, plugin.getParameter(3));
    EXPECT_EQ(nullptr, plugin.getParameter(-1));
    EXPECT_EQ(owned[2], plugin.findParameter("P2"));
    EXPECT_EQ(nullptr, plugin.findParameter("P9"));

    EXPECT_EQ(-1, plugin.indexOfParameter(nullptr));
    CParameter stranger;
    stranger.id = 7;
    EXPECT_EQ(-1, plugin.indexOfParameter(&stranger));
    CParameter sameId; // another object for the same parameter
    sameId.id = 101;
    EXPECT_EQ(1, plugin.indexOfParameter(&sameId));
}

TEST_F(TovrikOSTest, ALargerReportedCountNeverReadsPastTheList)
{
    plugin.reportedCount = 10;
    EXPECT_EQ(nullptr, plugin.getParameter(3));
    EXPECT_EQ(nullptr, plugin.getParameter(9));
    EXPECT_EQ(nullptr, plugin.findParameter("nothing"));
    plugin.reportedCount = 2;
    EXPECT_EQ(nullptr, plugin.getParameter(2));
    EXPECT_EQ(nullptr, plugin.findParameter("P2"));
}

TEST_F(TovrikOSTest, ResetAndBypassSwitchActivation)
{
    plugin.setBypass(true);
    EXPECT_TRUE(plugin.isBypassed());
    plugin.setBypass(false);
    plugin.reset();
    EXPECT_EQ((std::vector<std::string>{"deactivate", "activate", "deactivate", "activate"}), plugin.calls);
}

TEST_F(TovrikOSTest, LatencyAndEditsGoToTheCallbackWhenThereIsOne)
{
    EXPECT_TRUE(plugin.setLatency(88));
    plugin.beginEdit(4);
    plugin.endEdit(4);
    EXPECT_EQ(88, plugin.getLatency());
    EXPECT_EQ((std::vector<std::string>{"latency 88", "begin 4", "end 4"}), callback.calls);

    RecordingPlugin alone;
    EXPECT_FALSE(alone.setLatency(64));
    EXPECT_EQ(64, alone.getLatency());
    alone.beginEdit(1);
    alone.endEdit(1);
}

TEST_F(TovrikOSTest, BankChunksAreThePresetChunks)
{
    void* data = nullptr;
    EXPECT_EQ(4, plugin.getBankChunk(&data));
    EXPECT_EQ(plugin.chunk, data);
    char state[] = "bank";
    EXPECT_TRUE(plugin.setBankChunk(state, 4));
    EXPECT_EQ("bank", plugin.received);

    TovrikOS base(nullptr);
    data = state;
    EXPECT_EQ(0, base.getChunk(&data));
    EXPECT_EQ(nullptr, data);
    EXPECT_FALSE(base.setChunk(state, 4)) << "a base that keeps no state takes none";
}

TEST(TovrikOSHelpers, TextsAreCutAndBusesBorrowOrOwn)
{
    char field[TovrikOS::kHostTextLength + 1];
    std::memset(field, '#', sizeof field);
    TovrikOS::CopyHostText(field, "Frequency");
    EXPECT_STREQ("Frequenc", field);
    TovrikOS::CopyText(field, nullptr, 4);
    EXPECT_STREQ("", field);

    float left[16] = {}, right[16] = {};
    float* channels[2] = {left, right};
    DSP::AudioStereoBus bus;
    TovrikOS::BorrowChannels(&bus, channels, 16);
    EXPECT_EQ(left, bus.left());
    EXPECT_EQ(DSP::BusOwnership::Borrowed, bus.ownership());
    ASSERT_TRUE(TovrikOS::AllocateChannels(&bus, 32));
    EXPECT_EQ(DSP::BusOwnership::Owned, bus.ownership());
    EXPECT_EQ(32, bus.frames());
}

TEST(TovrikModMatrix, KeepsItsDefaults)
{
    CTovrik_ModMatrix matrix;
    matrix.reserved1(1);
    EXPECT_EQ(0, matrix.reserved3());
    EXPECT_EQ(1.0f, matrix.reserved5(3));
    TovrikCallback callback;
    char text[64];
    EXPECT_FALSE(callback.getHostVendorString(text));
    EXPECT_EQ(-1, callback.getHostVendorVersion());
    EXPECT_FALSE(callback.setInputPairs(1));
    EXPECT_FALSE(callback.reservedCheck(0));
}

} // namespace
