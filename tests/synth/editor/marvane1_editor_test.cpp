// Marvane1's editor as a host sees it: the built library loaded through its entry by the VST 2.4
// test host, opened in a host window under the test command's X server, its pixels read back.

#include <gtest/gtest.h>

#include "synth/resources/synth_pictures.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/support/png_image.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

using testsupport::PngImage;

constexpr int kWidth = 908;
constexpr int kHeight = 591;
constexpr VstInt32 kPartSelect = 241;

PngImage Picture(int32_t id)
{
    const OSVEL::PictureResource resource = OSVEL::FindPictureResource(id);
    return testsupport::DecodePng(resource.data, resource.size);
}

uint32_t Rgb(const PngImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

class Marvane1Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        window = testhost::X11Window::Create(kWidth, kHeight, "Marvane1 editor", &error);
        if (!window)
            GTEST_SKIP() << error << " (the test command runs the tests under xvfb-run)";
        // In the screen's lower right, away from the windows other tests open at its top left.
        window->moveTo(1280 - kWidth, 1024 - kHeight);
        plugin = testhost::Vst2Plugin::Load(MARVANE1_PLUGIN, testhost::HostOptions(), &error);
        ASSERT_TRUE(plugin) << error;
        background = Picture(10001);
        ASSERT_TRUE(background.ok);
    }
    void TearDown() override
    {
        plugin.reset();
        window.reset();
    }
    // Idles the editor until the child window shows what matches wants; false after a while.
    bool showsEventually(const std::function<bool(const std::vector<uint32_t>&)>& matches)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;)
        {
            window->raise(); // another test's window may have opened over it
            window->processEvents();
            plugin->idleEditor();
            const std::vector<unsigned long> children = window->childWindows();
            int width = 0, height = 0;
            if (children.size() == 1 && window->readPixels(children[0], &shown, &width, &height) &&
                width == kWidth && height == kHeight && matches(shown))
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The region of the screen equals picture's region (x, y) of width x height at (left, top).
    bool regionIs(const std::vector<uint32_t>& pixels, int left, int top, const PngImage& picture, int x,
                  int y, int width, int height) const
    {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                if (pixels[static_cast<size_t>((top + j) * kWidth + left + i)] != Rgb(picture, x + i, y + j))
                    return false;
        return true;
    }
    // The background beside the views (left and right of them), and each key's released
    // picture at its middle.
    bool showsBackgroundAndKeys(const std::vector<uint32_t>& pixels) const
    {
        if (!regionIs(pixels, 0, 0, background, 0, 0, 30, kHeight) ||
            !regionIs(pixels, 877, 0, background, 877, 0, kWidth - 877, kHeight))
            return false;
        const PngImage white = Picture(10042); // C, released above, pressed below
        for (int octave = 0; octave < 5; ++octave)
            if (pixels[static_cast<size_t>(570 * kWidth + 131 * (octave + 1) + 9)] != Rgb(white, 9, 63))
                return false;
        return true;
    }

    std::unique_ptr<testhost::X11Window> window;
    std::unique_ptr<testhost::Vst2Plugin> plugin;
    PngImage background;
    std::vector<uint32_t> shown;
};

TEST_F(Marvane1Editor, OpensAtItsSizeOnItsBackground)
{
    ASSERT_TRUE(plugin->hasEditor());
    ERect rect{};
    ASSERT_TRUE(plugin->editorRect(&rect));
    EXPECT_EQ(kWidth, rect.right - rect.left);
    EXPECT_EQ(kHeight, rect.bottom - rect.top);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    ASSERT_EQ(1u, window->childWindows().size());
    EXPECT_TRUE(
        showsEventually([&](const std::vector<uint32_t>& pixels) { return showsBackgroundAndKeys(pixels); }));
    plugin->closeEditor();
    EXPECT_TRUE(window->childWindows().empty());
}

TEST_F(Marvane1Editor, ShowsThePartThePartSelectParameterNames)
{
    const PngImage partB = Picture(10019);
    ASSERT_TRUE(partB.ok);
    // The panel's top left, where it has no control.
    const auto showsPartA = [&](const std::vector<uint32_t>& pixels)
    { return regionIs(pixels, 30, 31, background, 30, 31, 300, 26); };
    const auto showsPartB = [&](const std::vector<uint32_t>& pixels)
    { return regionIs(pixels, 30, 31, partB, 0, 0, 300, 26); };

    plugin->setParameter(kPartSelect, 0.49f);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    EXPECT_TRUE(showsEventually(showsPartA));
    plugin->closeEditor();

    plugin->setParameter(kPartSelect, 0.5f);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    EXPECT_TRUE(showsEventually(showsPartB));
    // Registered: the host's changes reach the open editor.
    plugin->setParameter(kPartSelect, 0.0f);
    EXPECT_TRUE(showsEventually(showsPartA));
    plugin->closeEditor();
    // Closed and opened again, it shows the plug-in's state of now.
    plugin->setParameter(kPartSelect, 1.0f);
    ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
    EXPECT_TRUE(showsEventually(showsPartB));
}

} // namespace
