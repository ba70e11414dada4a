#include "tests/host/common/x11_window.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

TEST(X11Window, OpensResizesAndShowsItsPixels)
{
    std::string error;
    auto window = testhost::X11Window::Create(64, 48, "test", &error);
    if (!window)
        GTEST_SKIP() << error << " (the test command runs the tests under xvfb-run)";
    EXPECT_NE(0ul, window->id());
    EXPECT_EQ(64, window->width());
    EXPECT_EQ(48, window->height());
    EXPECT_TRUE(window->childWindows().empty());
    window->resize(80, 60);
    EXPECT_EQ(80, window->width());
    window->processEvents();

    std::string path = "/tmp/testhost_" + std::to_string(getpid()) + "_shot.png";
    ASSERT_TRUE(window->saveScreenshot(path, &error)) << error;
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), std::string(signature, 8));
    std::remove(path.c_str());
}

} // namespace
