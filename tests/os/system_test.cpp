// The module's location, the clocks, the volumes and the screen: what the machine itself
// answers, checked for what must hold on any machine.
#include "os/clock.h"
#include "os/module.h"
#include "os/screen.h"
#include "os/volumes.h"

#include "tests/support/sandbox.h"

#include <algorithm>
#include <thread>

namespace
{

TEST(Module, PathIsTheFileThisCodeWasLinkedInto)
{
    const std::string path = os::ModulePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ('/', path[0]);
    // The tests link the layer into their program.
    EXPECT_EQ(std::filesystem::canonical("/proc/self/exe"), std::filesystem::canonical(path));
    os::KeepModuleLoaded();
    os::KeepModuleLoaded();
}

TEST(Clock, CountsForwardInItsOwnUnits)
{
    EXPECT_EQ(1000000000, os::HighResolutionFrequency());
    const int64_t counter = os::HighResolutionCounter();
    const uint32_t tick = os::TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(os::HighResolutionCounter() - counter, 20 * os::HighResolutionFrequency() / 1000);
    EXPECT_GE(static_cast<uint32_t>(os::TickCount() - tick), 20u);
}

TEST(Volumes, TheRootIsListedWithItsSpace)
{
    const std::vector<os::Volume> volumes = os::ListVolumes();
    auto root =
        std::find_if(volumes.begin(), volumes.end(), [](const os::Volume& v) { return v.mountPoint == "/"; });
    ASSERT_NE(volumes.end(), root);
    for (const os::Volume& volume : volumes)
    {
        EXPECT_EQ(1, std::count_if(volumes.begin(), volumes.end(),
                                   [&](const os::Volume& v) { return v.mountPoint == volume.mountPoint; }))
            << volume.mountPoint;
        EXPECT_TRUE(std::filesystem::is_directory(volume.mountPoint)) << volume.mountPoint;
    }
    int64_t freeBytes = -1;
    int64_t totalBytes = -1;
    ASSERT_TRUE(os::VolumeSpace("/", freeBytes, totalBytes));
    EXPECT_GT(totalBytes, 0);
    EXPECT_GE(freeBytes, 0);
    EXPECT_LE(freeBytes, totalBytes);
    EXPECT_FALSE(os::VolumeSpace("/no/such/folder", freeBytes, totalBytes));
}

using Screen = testsupport::Sandbox;

TEST_F(Screen, IsEmptyWithoutADisplay)
{
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_FALSE(os::VirtualScreenSize(width, height));
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    SetEnv("DISPLAY", ":no-such-display");
    EXPECT_FALSE(os::VirtualScreenSize(width, height));
}

TEST(ScreenOfTheTestServer, HasASize)
{
    // The test command runs the tests under a virtual X server.
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(os::VirtualScreenSize(width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

} // namespace
