#include "os/bounded_copy.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(BoundedCopy, CopiesWhatFitsAndAlwaysTerminates)
{
    const struct
    {
        const char* text;
        size_t size;
        std::string expected;
    } cases[] = {
        {"abc", 8, "abc"}, {"abcdefgh", 5, "abcd"}, {"abcd", 5, "abcd"},
        {"abcde", 1, ""},  {nullptr, 4, ""},        {"", 4, ""},
    };
    for (const auto& c : cases)
    {
        char out[8];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(out, os::CopyBounded(out, c.size, c.text));
        EXPECT_EQ(c.expected, out) << (c.text != nullptr ? c.text : "null") << " into " << c.size;
        for (size_t i = c.expected.size() + 1; i < sizeof out; ++i)
            EXPECT_EQ('#', out[i]) << "nothing is written after the terminator";
    }

    // An unterminated text is never read beyond what the field can take.
    const char unterminated[3] = {'x', 'y', 'z'};
    char out[3];
    os::CopyBounded(out, sizeof out, unterminated);
    EXPECT_STREQ("xy", out);

    char untouched = '#';
    os::CopyBounded(&untouched, 0, "abc");
    EXPECT_EQ('#', untouched);
    EXPECT_EQ(nullptr, os::CopyBounded(nullptr, 4, "abc"));

    char overlapping[8] = "abcdef";
    os::CopyBounded(overlapping, sizeof overlapping, overlapping + 2);
    EXPECT_STREQ("cdef", overlapping);
}

} // namespace
