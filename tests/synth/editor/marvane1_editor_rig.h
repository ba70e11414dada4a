#pragma once
// The rig of the tests that drive Marvane1's editor as a host does: the built library loaded
// through its entry by the VST 2.4 test host, opened in a host window in the screen's lower right
// under the test command's X server, its pixels read back; with the X server's pointer for the
// tests that give input.

// GoogleTest before Xlib, whose macros would break it.
#include <gtest/gtest.h>

#include "synth/resources/synth_pictures.h"
#include "tests/host/common/x11_input.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/support/png_image.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace marvane1test
{

using testsupport::PngImage;

constexpr int kWidth = 908;
constexpr int kHeight = 591;
constexpr VstInt32 kPartSelect = 241;

inline PngImage Picture(int32_t id)
{
    const OSVEL::PictureResource resource = OSVEL::FindPictureResource(id);
    return testsupport::DecodePng(resource.data, resource.size);
}

inline uint32_t Rgb(const PngImage& image, int x, int y)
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

// The screen's place of the editor in the tests that give input: away from the top left, where
// other tests' windows open.
constexpr int kLeft = 1280 - kWidth;
constexpr int kTop = 1024 - kHeight;

class Marvane1EditorInput : public Marvane1Editor
{
protected:
    void SetUp() override
    {
        Marvane1Editor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string error;
        input = testhost::X11Input::Create(&error);
        if (!input)
            GTEST_SKIP() << error;
        window->moveTo(kLeft, kTop);
    }
    void idleFor(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
        {
            window->processEvents();
            plugin->idleEditor();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Opens the editor and lets it draw.
    void openShown()
    {
        ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
        window->raise();
        ASSERT_TRUE(showsEventually([&](const std::vector<uint32_t>& pixels)
                                    { return showsBackgroundAndKeys(pixels); }));
    }
    // A press and release at (x, y) of the editor.
    void click(int x, int y)
    {
        input->moveTo(kLeft + x, kTop + y);
        input->sync();
        idleFor(20);
        input->press(1);
        input->sync();
        idleFor(30);
        input->release(1);
        input->sync();
        idleFor(30);
    }
    // A press at (x, y) of the editor, moves upwards by pixels in steps of 10, and the release.
    void dragUp(int x, int y, int pixels)
    {
        input->moveTo(kLeft + x, kTop + y);
        input->sync();
        idleFor(30);
        input->press(1);
        input->sync();
        idleFor(30);
        for (int moved = 10; moved <= pixels; moved += 10)
        {
            input->moveTo(kLeft + x, kTop + y - moved);
            input->sync();
            idleFor(30);
        }
        input->release(1);
        input->sync();
        idleFor(60);
    }
    void showPart(float value)
    {
        plugin->setParameter(kPartSelect, value);
        idleFor(30);
    }

    std::unique_ptr<testhost::X11Input> input;
};

} // namespace marvane1test
