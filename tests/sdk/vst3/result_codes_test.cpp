// Hosts on Linux compare results with the SDK's values for this platform, which are not the COM
// values of Windows; a build that picked the other set would fail every host quietly.

#include "pluginterfaces/base/funknown.h"

#include <gtest/gtest.h>

namespace
{

TEST(ResultCodes, AreTheSdkValuesOnLinux)
{
    using namespace Steinberg;
    EXPECT_EQ(kResultOk, 0);
    EXPECT_EQ(kResultTrue, 0);
    EXPECT_EQ(kResultFalse, 1);
    EXPECT_EQ(kInvalidArgument, 2);
    EXPECT_EQ(kNotImplemented, 3);
    EXPECT_EQ(kInternalError, 4);
    EXPECT_EQ(kNotInitialized, 5);
    EXPECT_EQ(kOutOfMemory, 6);
    EXPECT_EQ(kNoInterface, -1);
}

} // namespace
