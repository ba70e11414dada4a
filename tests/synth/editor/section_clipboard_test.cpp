// The sections the editor copies and pastes: which parameters, in which order, and which
// sections share a store.

#include "synth/editor/section_clipboard.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{

using VSTGUI::SectionClipboard;

// Checks count, first and last index of each section, then the exact order where the indices are
// not consecutive.
TEST(SectionClipboard, EachSectionHoldsItsParametersInOrder)
{
    struct Case
    {
        int32_t section;
        int32_t count, first, last;
    };
    // Ids listed with the same range are twins, such as 1015 and 1019. Section 0 has 54
    // parameters: 8 to 13, then 16 steps of 3. Sections 8 and 9 are its two halves, 8 steps of 3
    // each. Ids outside the known sections give 0.
    const Case cases[] = {
        {0, 54, 8, 196},      {1, 3, 35, 37},       {2, 8, 129, 136},     {3, 7, 14, 20},
        {4, 4, 38, 41},       {5, 10, 25, 34},      {6, 5, 142, 146},     {7, 4, 21, 24},
        {8, 24, 149, 188},    {9, 24, 157, 196},    {1011, 6, 42, 47},    {1013, 6, 42, 47},
        {1012, 6, 48, 53},    {1014, 6, 48, 53},    {1015, 12, 81, 92},   {1019, 12, 81, 92},
        {1016, 12, 93, 104},  {1020, 12, 93, 104},  {1017, 12, 105, 116}, {1021, 12, 105, 116},
        {1018, 12, 117, 128}, {1022, 12, 117, 128}, {1023, 4, 0, 3},      {1027, 4, 0, 3},
        {1024, 4, 4, 7},      {1028, 4, 4, 7},      {1025, 4, 71, 74},    {1029, 4, 71, 74},
        {1026, 4, 75, 78},    {1030, 4, 75, 78},    {10, 0, 0, 0},        {1031, 0, 0, 0},
        {-1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        int32_t indices[SectionClipboard::kMaxParameters];
        ASSERT_EQ(c.count, SectionClipboard::Parameters(c.section, indices)) << c.section;
        // With a count of 0 nothing was filled in, and indices[c.count - 1] would lie before the
        // array.
        if (c.count == 0)
            continue;
        EXPECT_EQ(c.first, indices[0]) << c.section;
        EXPECT_EQ(c.last, indices[c.count - 1]) << c.section;
    }
    // The steps walk hold, transpose and velocity together, step by step.
    int32_t indices[SectionClipboard::kMaxParameters];
    SectionClipboard::Parameters(0, indices);
    EXPECT_EQ((std::vector<int32_t>{8, 9, 10, 11, 12, 13, 149, 165, 181, 150, 166, 182}),
              std::vector<int32_t>(indices, indices + 12));
    // The second half starts 8 steps on: 149, 165 and 181 become 157, 173 and 189, then the next
    // step follows with 158.
    SectionClipboard::Parameters(9, indices);
    EXPECT_EQ((std::vector<int32_t>{157, 173, 189, 158}), std::vector<int32_t>(indices, indices + 4));
}

TEST(SectionClipboard, TwinsShareAStoreAndOtherKindsDoNot)
{
    SectionClipboard clipboard;
    std::map<int32_t, float> written;
    const auto write = [&](int32_t index, float value) { written[index] = value; };
    // Each parameter gets a value of its own, so a value written to the wrong place is noticed.
    const auto value = [](int32_t index) { return static_cast<float>(index) / 1000.0f; };
    clipboard.copy(1, value); // distortion
    EXPECT_FALSE(clipboard.paste(2, write)) << "the phaser's store is empty";
    clipboard.copy(8, value); // steps 1 to 8 into steps 9 to 16
    EXPECT_TRUE(clipboard.paste(9, write));
    // 8 steps of 3. The count also shows that the refused paste above wrote nothing.
    EXPECT_EQ(24u, written.size());
    // Values go over by position in the section, not by index: the first of section 8 lands on the
    // first of section 9.
    EXPECT_EQ(value(149), written[157]);
    EXPECT_EQ(value(188), written[196]);
    EXPECT_FALSE(clipboard.paste(0, write)) << "the whole page is a kind of its own";
    // Emptied so that the map compared below holds this paste alone.
    written.clear();
    clipboard.copy(1026, value); // modulation envelope 2 into amplifier envelope A
    EXPECT_TRUE(clipboard.paste(1027, write));
    EXPECT_EQ((std::map<int32_t, float>{{0, value(75)}, {1, value(76)}, {2, value(77)}, {3, value(78)}}),
              written);
    EXPECT_FALSE(clipboard.paste(1031, write)) << "no section";
}

} // namespace
