#include "effect/platform/message_boxes.h"
#include "effect/platform/named_thread.h"

#include "os/dialogs.h"
#include "tests/support/sandbox.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace
{

std::atomic<int> gRuns{0};

uint32_t RecordWhatTheThreadSees(Tovrik::ThreadRecord* record)
{
    int* value = static_cast<int*>(Tovrik::ThreadRecordParameter(record));
    if (value != nullptr)
        *value *= 2;
    ++gRuns;
    return 0;
}

TEST(NamedThread, RunsWithItsRecordAndParameter)
{
    int value = 21;
    Tovrik::ThreadRecord* record = Tovrik::StartNamedThread("worker", RecordWhatTheThreadSees, &value);
    ASSERT_NE(nullptr, record);
    EXPECT_STREQ("worker", record->name);
    EXPECT_NE(0u, record->threadId);
    ASSERT_NE(nullptr, record->parameter);
    EXPECT_FALSE(record->parameter->owns);
    Tovrik::ReleaseThreadRecord(record); // waits for the thread
    EXPECT_EQ(42, value);

    const int before = gRuns;
    Tovrik::ThreadRecord* plain = Tovrik::StartNamedThread(nullptr, RecordWhatTheThreadSees, nullptr);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(nullptr, plain->name);
    EXPECT_EQ(nullptr, plain->parameter);
    Tovrik::ThreadRecord* other = Tovrik::StartNamedThread("x", RecordWhatTheThreadSees, nullptr);
    ASSERT_NE(nullptr, other);
    EXPECT_NE(plain->threadId, other->threadId);
    Tovrik::ReleaseThreadRecord(plain);
    Tovrik::ReleaseThreadRecord(other);
    EXPECT_EQ(before + 2, gRuns);

    EXPECT_EQ(nullptr, Tovrik::StartNamedThread("x", nullptr, nullptr));
    Tovrik::ReleaseThreadRecord(nullptr);
}

TEST(NamedThread, AnOwningBlockFreesItsPointer)
{
    Tovrik::ThreadParameterBlock* block = Tovrik::MakeThreadParameterBlock(malloc(16));
    ASSERT_NE(nullptr, block);
    EXPECT_FALSE(block->owns);
    EXPECT_EQ(0u, block->state);
    block->owns = true;
    Tovrik::ReleaseThreadParameterBlock(block); // the sanitizer build sees a leak otherwise
    Tovrik::ReleaseThreadParameterBlock(nullptr);
}

using MessageBoxes = testsupport::AnsweredSandbox;

TEST_F(MessageBoxes, FormatTheirTextAndReportTheAnswer)
{
    EXPECT_TRUE(Tovrik::ShowYesNoBox("Question", "Delete %d presets from \"%s\"?", 3, "%n folder"));
    answer_ = false;
    EXPECT_FALSE(Tovrik::ShowYesNoBox("Question", "No?"));
    EXPECT_FALSE(Tovrik::ShowOkCancelBox("Careful", "%.1f dB", 0.5));
    EXPECT_EQ(Tovrik::kMessageBoxOk, Tovrik::ShowErrorBox("Error", "Cannot read %s", "x.fxp"));
    ASSERT_EQ(4u, asked_.size());
    EXPECT_EQ("Delete 3 presets from \"%n folder\"?", asked_[0].text);
    EXPECT_EQ(os::DialogKind::YesNo, asked_[0].kind);
    EXPECT_EQ(os::DialogKind::OkCancel, asked_[2].kind);
    EXPECT_EQ("0.5 dB", asked_[2].text);
    EXPECT_EQ(os::DialogKind::Error, asked_[3].kind);
    EXPECT_EQ("Error", asked_[3].caption);
}

TEST_F(MessageBoxes, CutLongTextsAtTheirBoxSize)
{
    const std::string text(2000, 't');
    Tovrik::ShowYesNoBox("c", "%s", text.c_str());
    Tovrik::ShowOkCancelBox("c", "%s", text.c_str());
    Tovrik::ShowErrorBox("c", "%s", text.c_str());
    ASSERT_EQ(3u, asked_.size());
    EXPECT_EQ(255u, asked_[0].text.size());
    EXPECT_EQ(255u, asked_[1].text.size());
    EXPECT_EQ(1023u, asked_[2].text.size());
}

using UnansweredBoxes = testsupport::Sandbox;

TEST_F(UnansweredBoxes, WithoutADesktopTheSafeAnswerIsGiven)
{
    EXPECT_FALSE(Tovrik::ShowYesNoBox("Warning!", "Delete?"));
    EXPECT_FALSE(Tovrik::ShowOkCancelBox("Warning!", "Overwrite?"));
    EXPECT_EQ(0, Tovrik::ShowErrorBox("Error", "not shown"));
}

} // namespace
