// Where the five windows put their dials and displays: the rows with every parameter of the
// editor's records, the extra space after some rows and the second columns, records with empty
// slots (no dial and no row), and the dials' modes that the windows set.

#include "tests/effect/editor/windows_test_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Tessim::CPoint;
using Tessim::CRect;
using Tessim::Tessim_AttachedWindow;
using windowstest::WindowsFrame;

// The dials' rectangles relative to the open panel's top-left corner, in the order they were made.
std::vector<CRect> DialRows(const Tessim_AttachedWindow& window)
{
    std::vector<CRect> rows;
    // The dials' view sizes share the open rectangle's coordinates, so subtracting its corner
    // gives the same numbers wherever a window stands. The tests read the rows while the panels
    // are still folded.
    const CRect& panel = window.getOpenRect();
    for (int32_t i = 0; i < window.getDialCount(); ++i)
    {
        CRect at = window.getDial(i)->getViewSize();
        at.offset(-panel.left, -panel.top);
        rows.push_back(at);
    }
    return rows;
}

// A row is 12 high and the next usually starts 14 further down: Row(5, 16, 93) is the rectangle
// (5, 16, 98, 28).
CRect Row(double left, double top, double width)
{
    return CRect(left, top, left + width, top + 12.0);
}

TEST(WindowRows, EveryParameterOfTheEditorsRecordsHasItsRow)
{
    WindowsFrame f;
    const struct
    {
        const char* name;
        const Tessim_AttachedWindow* window;
        std::vector<CRect> rows;
    } cases[] = {
        {"envelope (the zoom dial last)",
         f.envelope,
         {Row(5, 16, 93), Row(5, 30, 93), Row(5, 44, 93), Row(5, 63, 93), Row(5, 77, 93), Row(5, 91, 93),
          Row(100, 103, 93), Row(100, 117, 93), Row(120, 55, 93)}},
        {"LFO (shift and BPM on the right)",
         f.lfo,
         {Row(5, 16, 115), Row(5, 30, 115), Row(5, 44, 115), Row(5, 63, 115), Row(5, 77, 115),
          Row(127, 63, 75), Row(127, 77, 75)}},
        {"ring modulator", f.ringMod, {Row(5, 4, 105), Row(5, 18, 105), Row(5, 37, 105), Row(5, 51, 105)}},
        {"distortion",
         f.dist,
         {Row(5, 4, 105), Row(5, 18, 105), Row(5, 37, 105), Row(5, 51, 105), Row(5, 65, 105),
          Row(5, 79, 105)}},
        {"limiter (the meter between the third and the fourth)",
         f.limiter,
         {Row(5, 4, 115), Row(5, 18, 115), Row(5, 32, 115), Row(5, 66, 115)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Comparing whole vectors also catches a missing, an extra or a reordered dial.
        EXPECT_EQ(c.rows, DialRows(*c.window));
    }

    // The displays beside the dials: 10 pixels above and below a dial's row, snapped to pixel
    // centres once more (which moves them a pixel right and down).
    EXPECT_EQ(CRect(177.5, 73.5, 257.5, 105.5), f.envelope->getUpperGraph());
    // 47 below the upper graph, as the fifth dial's row (77) is below the second's (30). Both are
    // 32 high: the row's 12 and 10 on either side.
    EXPECT_EQ(CRect(177.5, 120.5, 257.5, 152.5), f.envelope->getLowerGraph());
    // As many entries as the graph is pixels wide, 257.5 - 177.5 = 80.
    EXPECT_EQ(80, f.envelope->getHistoryLength());
    EXPECT_EQ(CRect(396.5, 73.5, 471.5, 105.5), f.lfo->getGraph());
    // The picture has exactly the graph's size: 471.5 - 396.5 = 75 by 105.5 - 73.5 = 32.
    EXPECT_EQ(75.0, f.lfo->getPicture().getWidth());
    EXPECT_EQ(32.0, f.lfo->getPicture().getHeight());
    // The offset changes a copy, which makes the meter comparable with the dials' rows. It takes
    // the row after the third dial (32 + 14 = 46).
    CRect meter = f.limiter->getMeterRect();
    meter.offset(-f.limiter->getOpenRect().left, -f.limiter->getOpenRect().top);
    EXPECT_EQ(Row(5, 46, 115), meter);
}

// Stand-alone parameters for the records of the windows built outside the editor.
struct Parameters
{
    Parameters()
    {
        for (auto& p : all)
            p = std::make_unique<Tovrik::CParameter>();
    }
    // Slots holding a parameter where mask has a 1 (bit 0 for slot 1).
    template <class Record> void give(Record& record, int32_t slots, uint32_t mask)
    {
        // Every slot is written, the empty ones with null. At most 8 slots, the size of the array.
        for (int32_t i = 0; i < slots; ++i)
            record.parameters[i] = (mask >> i & 1u) != 0 ? all[static_cast<size_t>(i)].get() : nullptr;
    }
    // The records borrow these as raw pointers, so each test declares its Parameters before the
    // window, which is then destroyed first.
    std::unique_ptr<Tovrik::CParameter> all[8];
};

// The window type must be named in the call, as it can't be deduced from its nested CInfo. The
// caller's record gets its rectangles here.
template <class Window> std::unique_ptr<Window, void (*)(Window*)> Made(typename Window::CInfo& record)
{
    record.size = CRect(0, 0, 200, 200);
    record.closedRect = CRect(0, 0, 200, 12);
    // Views are reference counted, so the owner gives up its reference with forget() and doesn't
    // delete.
    return std::unique_ptr<Window, void (*)(Window*)>(new Window(record), [](Window* w) { w->forget(); });
}

std::vector<double> Tops(const Tessim_AttachedWindow& window)
{
    std::vector<double> tops;
    for (const CRect& row : DialRows(window))
        tops.push_back(row.top);
    return tops;
}

TEST(WindowRows, AnEmptySlotGetsNoDialAndNoRow)
{
    Parameters p;
    {
        SCOPED_TRACE("distortion without its third parameter");
        Tessim::CDistWindow::CInfo record;
        p.give(record, 6, 0b111011);
        auto window = Made<Tessim::CDistWindow>(record);
        // The fourth parameter moves up into the row at 37. The extra 5 pixels stay, because they
        // follow the second row, which is there.
        EXPECT_EQ((std::vector<double>{4, 18, 37, 51, 65}), Tops(*window));
        // Slots keep their numbers when one is empty: slot 3 still finds the fourth parameter,
        // though its dial is only the third one made.
        EXPECT_EQ(nullptr, window->getSlotDial(2));
        EXPECT_EQ(p.all[3].get(), window->getSlotDial(3)->getDialParameter());
    }
    {
        SCOPED_TRACE("limiter without its third parameter: no meter row");
        Tessim::CLimiterWindow::CInfo record;
        p.give(record, 4, 0b1011);
        auto window = Made<Tessim::CLimiterWindow>(record);
        // Without the meter's row and the space after it, the fourth dial comes up from 66 to 32.
        EXPECT_EQ((std::vector<double>{4, 18, 32}), Tops(*window));
        EXPECT_TRUE(window->getMeterRect().isEmpty());
        window->setLimiterGain(0.1f);
        window->setOpen(true);
        windowstest::Canvas().draw(window.get()); // the scale lies outside the panel, cut by its clip
    }
    {
        SCOPED_TRACE("ring modulator with only its frequency and link");
        Tessim::CRingModWin::CInfo record;
        p.give(record, 4, 0b0101);
        auto window = Made<Tessim::CRingModWin>(record);
        // The extra space goes with the empty second slot: the third parameter lands at 18, with
        // no gap of 19 above it.
        EXPECT_EQ((std::vector<double>{4, 18}), Tops(*window));
    }
    {
        SCOPED_TRACE("envelope without its second parameter: no graphs to write into");
        Tessim::CEnvelopeWindow::CInfo record;
        p.give(record, 8, 0b11111101);
        auto window = Made<Tessim::CEnvelopeWindow>(record);
        // Only the left column closes up (63, 77 and 91 become 49, 63 and 77). The last two
        // parameters and the zoom dial keep 103, 117 and 55.
        EXPECT_EQ((std::vector<double>{16, 30, 49, 63, 77, 103, 117, 55}), Tops(*window));
        EXPECT_TRUE(window->getUpperGraph().isEmpty());
        EXPECT_EQ(0, window->getHistoryLength());
        // With a history of length 0, adding values, clearing and drawing have nothing to work on
        // and must still run through.
        for (int i = 0; i < 40; ++i)
            window->addEnvelopeValues(0.5f, 0.5f);
        window->clearHistory();
        window->setOpen(true);
        windowstest::Canvas().draw(window.get());
    }
    {
        SCOPED_TRACE(
            "LFO without shape and shift: no picture, the BPM dial below where the shift's would be");
        Tessim::CLFOWindow::CInfo record;
        p.give(record, 7, 0b1011101);
        auto window = Made<Tessim::CLFOWindow>(record);
        // The last 77 is the BPM dial in the second column, where it also stands in the full
        // window; the left column ends at 63.
        EXPECT_EQ((std::vector<double>{16, 30, 49, 63, 77}), Tops(*window));
        EXPECT_FALSE(window->getPicture().isLoaded());
    }
}

TEST(WindowRows, TheLfoWindowSetsItsDialsModes)
{
    WindowsFrame f;
    Tessim::Tessim_MiniDial* rate = f.lfo->getSlotDial(Tessim::CLFOWindow::kRateSlot);
    Tessim::Tessim_MiniDial* shape = f.lfo->getSlotDial(Tessim::CLFOWindow::kShapeSlot);
    Tessim::Tessim_MiniDial* bpm = f.lfo->getSlotDial(Tessim::CLFOWindow::kBpmSlot);
    Tovrik::CParameter* sync = f.parameter(22);
    // Guards the fixed index: if the product's parameters were reordered, the test would stop
    // here.
    ASSERT_STREQ("LFO Sync", sync->key);
    EXPECT_TRUE(shape->isStepped());
    EXPECT_EQ(4, shape->getStepCount()) << "the shape parameter's maximum";
    EXPECT_TRUE(bpm->isStepped());
    EXPECT_EQ(171, bpm->getStepCount());
    EXPECT_EQ(400.0f, bpm->getDragRange());

    // The mode changes between 0.49 and 0.5. The last case comes after synced ones, so it also
    // shows that the steps and the longer range are taken back.
    const struct
    {
        float sync;
        bool stepped;
        float dragRange;
    } cases[] = {{0.0f, false, 400.0f}, {0.5f, true, 600.0f}, {1.0f, true, 600.0f}, {0.49f, false, 400.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sync);
        Tovrik::SetValue(sync, c.sync);
        // Read straight after SetValue, with no draw or idle between, so the dial must follow the
        // parameter within that call.
        EXPECT_EQ(c.stepped, rate->isStepped());
        EXPECT_EQ(c.dragRange, rate->getDragRange());
        if (c.stepped)
        {
            EXPECT_EQ(23, rate->getStepCount());
        }
    }

    // Synced, a drag moves the rate in whole steps of its 23 over 600 pixels.
    Tovrik::SetValue(sync, 1.0f);
    // Unfolds the LFO panel first, since a folded panel's dials don't get the drag.
    f.click(344, 58);
    Tovrik::CParameter* rateParameter = f.parameter(20);
    const CRect& at = rate->getViewSize();
    // From the middle of the 12 pixel row 50 pixels up. A step takes 600 / 23, about 26 pixels, so
    // the drag's end lies between two steps and a free dial would not stop on a whole one.
    f.drag(at.left + 20, at.top + 6, at.top - 44);
    const float position = Tessim::DrawingPosition(rateParameter) * 23.0f;
    EXPECT_NEAR(std::round(position), position, 1e-3f);
}

} // namespace
