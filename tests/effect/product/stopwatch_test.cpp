#include "effect/product/stopwatch.h"

#include "os/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Tovrik::Stopwatch;

TEST(Stopwatch, TextsOfAnEmptyInterval)
{
    Stopwatch watch;
    watch.setCounts(12345, 12345);
    EXPECT_STREQ("0", watch.ticksText());
    EXPECT_STREQ("0.0000 ms", watch.millisecondsText());
    EXPECT_STREQ("0", watch.smoothedTicksText());
}

TEST(Stopwatch, TicksAndMilliseconds)
{
    Stopwatch watch;
    const int64_t perSecond = os::HighResolutionFrequency();
    watch.setCounts(1000, 1000 + perSecond / 400); // 2.5 ms
    EXPECT_EQ(std::to_string(perSecond / 400), watch.ticksText());
    EXPECT_STREQ("2.5000 ms", watch.millisecondsText());
    watch.setCounts(0, perSecond * 12);
    EXPECT_STREQ("12000.0000 ms", watch.millisecondsText());
    watch.setCounts(500, 400);
    EXPECT_STREQ("-100", watch.ticksText());

    // One buffer serves every request.
    const char* first = watch.ticksText();
    const char* second = watch.millisecondsText();
    EXPECT_EQ(first, second);
}

TEST(Stopwatch, SmoothingStartsAtTheRawCountAndMovesFivePercent)
{
    Stopwatch watch;
    watch.setCounts(0, 1234);
    EXPECT_STREQ("1234", watch.smoothedTicksText());
    watch.setCounts(0, 0);
    EXPECT_STREQ("1172", watch.smoothedTicksText()); // 1172.3, truncated
    EXPECT_EQ(1172, watch.getSmoothed());
    watch.setCounts(0, 2000);
    watch.smooth();
    EXPECT_EQ(1213, watch.getSmoothed()); // 1172 + 41.4

    // Truncation toward zero also below zero.
    watch.init();
    watch.setCounts(0, -1234);
    EXPECT_STREQ("-1234", watch.smoothedTicksText());
    watch.setCounts(0, 0);
    EXPECT_STREQ("-1172", watch.smoothedTicksText());
}

TEST(Stopwatch, MeasuresOnTheCounter)
{
    Stopwatch watch;
    watch.init();
    EXPECT_EQ(0, watch.getStart());
    EXPECT_EQ(0, watch.getSmoothed());
    const int64_t before = os::HighResolutionCounter();
    watch.begin();
    watch.end();
    const int64_t after = os::HighResolutionCounter();
    EXPECT_LE(before, watch.getStart());
    EXPECT_LE(watch.getStart(), watch.getStop());
    EXPECT_LE(watch.getStop(), after);
    EXPECT_EQ(std::to_string(watch.getStop() - watch.getStart()), watch.ticksText());
    watch.release();
    watch.release();
    // A text after release makes a new buffer.
    EXPECT_NE(nullptr, watch.ticksText());
}

} // namespace
