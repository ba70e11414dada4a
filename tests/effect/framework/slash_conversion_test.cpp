#include "effect/framework/slash_conversion.h"

#include <gtest/gtest.h>

namespace
{

TEST(SlashConversion, TurnsEverySlashIntoABackslash)
{
    char path[] = "C:/Users/Public/Documents/Kestrune/brusko/Presets/";
    ConvertSlashesToBackslashes(path);
    EXPECT_STREQ("C:\\Users\\Public\\Documents\\Kestrune\\brusko\\Presets\\", path);
    char empty[] = "";
    ConvertSlashesToBackslashes(empty);
    ConvertSlashesToBackslashes(nullptr);
    EXPECT_STREQ("", empty);
}

} // namespace
