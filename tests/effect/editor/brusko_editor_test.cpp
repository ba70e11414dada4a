// The effect's editor without a real window: its size, its own parameters and their gestures,
// the shared pictures, the frame it opens and the readout the frame clears, the idle cadence, and
// the audio feed from the product's blocks to the views through open, close and resets.

#include "effect/editor/brusko_editor.h"
#include "effect/editor/my_frame.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/editor_image_archive.h"
#include "effect/product/brusko.h"
#include "tests/effect/editor/editor_test_support.h"
#include "tests/effect/gui/recording_view.h"
#include "tests/effect/product/brusko_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace
{

using brusko_test::RunBlock;
using brusko_test::StereoBuffer;
using editortest::EditorOf;
using editortest::GestureCallback;
using editortest::MakeProductWithTestEditor;
using editortest::RecordingSink;
using editortest::TestEditor;

// Counts the broadcasts of a parameter.
class CountingListener : public Tovrik::ParameterChangeListener
{
public:
    void valueChanged(Tovrik::CParameter*) override { ++calls; }
    int calls = 0;
};

TEST(BruskoEditor, ReportsItsOwnRectangleOfTheEditorSizeBeforeOpen)
{
    auto editor = std::make_unique<CBruskoEditor>(nullptr);
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(0, rect->top);
    EXPECT_EQ(0, rect->left);
    EXPECT_EQ(488, rect->bottom);
    EXPECT_EQ(534, rect->right);
    ERect* again = nullptr;
    editor->getRect(&again);
    EXPECT_EQ(rect, again); // the record stays the editor's
    EXPECT_FALSE(editor->getRect(nullptr));
}

TEST(BruskoEditor, TheBinariesFactoryGivesTheProductThisEditor)
{
    auto product = std::make_unique<CBrusko>(nullptr, &CreateBruskoEditor);
    auto* editor = dynamic_cast<CBruskoEditor*>(product->getEditor());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(product.get(), editor->getProduct());
    EXPECT_EQ(static_cast<AEffEditor*>(editor), product->editor) << "the adapters drive the same object";
    EXPECT_EQ(static_cast<Tovrik::TovrikOS*>(product.get()), editor->getPluginObject());
}

TEST(BruskoEditor, ItsOwnParametersBelongToNoHost)
{
    GestureCallback callback;
    auto product = std::make_unique<CBrusko>(&callback, &CreateBruskoEditor);
    auto* editor = static_cast<CBruskoEditor*>(product->getEditor());
    const Tovrik::CParameter* readout = editor->getReadoutParameter();
    EXPECT_STREQ("READOUT", readout->key);
    EXPECT_EQ(0x70705244, readout->id);
    EXPECT_EQ(11, readout->displayType);
    ASSERT_NE(nullptr, readout->userData);
    EXPECT_STREQ("", static_cast<const char*>(readout->userData));
    const struct
    {
        Tovrik::CParameter* parameter;
        const char* key;
        int32_t id;
    } pages[] = {
        {editor->getPageLeftParameter(), "PAGELEFT", 0x5047454C},
        {editor->getPageRightParameter(), "PAGERIGHT", 0x50474552},
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.key);
        EXPECT_STREQ(page.key, page.parameter->key);
        EXPECT_EQ(page.id, page.parameter->id);
        EXPECT_EQ(0.0f, page.parameter->min);
        EXPECT_EQ(10.0f, page.parameter->max);
        EXPECT_EQ(0.0f, page.parameter->value.load()) << "every attached window starts closed";
        Tovrik::SetValue(page.parameter, 12.0f);
        EXPECT_EQ(10.0f, page.parameter->value.load());
        EXPECT_EQ(nullptr, product->findParameter(page.key)) << "the host never sees it";
    }
    EXPECT_EQ(nullptr, product->findParameter("READOUT"));
    EXPECT_EQ(41, product->getParameterCount());

    // Gestures under their identifiers stay in the editor, and so do those of the product's
    // global limiter switch and of identifiers past the table; a host parameter's reach the host.
    for (int32_t tag : {0x70705244, 0x5047454C, 0x50474552, 1000, 41, -1})
    {
        editor->beginEdit(tag);
        editor->endEdit(tag);
    }
    EXPECT_TRUE(callback.begins.empty());
    EXPECT_TRUE(callback.ends.empty());
    editor->beginEdit(1);
    editor->endEdit(1);
    EXPECT_EQ(std::vector<int32_t>{1}, callback.begins);
    EXPECT_EQ(std::vector<int32_t>{1}, callback.ends);
}

// The picture table is the process's: this test needs the process to itself, as CTest runs it.
TEST(BruskoEditor, SharedPicturesAreDecodedOnceAndASetWithoutBackgroundIsTriedAgain)
{
    if (CBruskoEditor::GetSharedBitmap("Background.png") != nullptr)
        GTEST_SKIP() << "another test of this process loaded the pictures first";
    // An archive that cannot be read: the first editor finds no background.
    const uint8_t garbage[16] = {1, 2, 3};
    Tessim::SetEditorImageArchive(garbage, sizeof garbage);
    {
        CBruskoEditor first(nullptr);
        EXPECT_EQ(nullptr, CBruskoEditor::GetSharedBitmap("Background.png"));
    }
    // The next editor tries again, and finds all ten at their sizes.
    Tessim::SetEditorImageArchive(nullptr, 0);
    CBruskoEditor second(nullptr);
    const struct
    {
        const char* name;
        double width, height;
    } sizes[] = {
        {"Background.png", 534, 488},  {"dial87px.png", 87, 11136},  {"dial54px_small.png", 54, 6912},
        {"ledOn.png", 12, 12},         {"ledOff.png", 12, 12},       {"linkBtn.png", 76, 90},
        {"HorizontalDip.png", 40, 40}, {"ArrowDownBig.png", 12, 36}, {"ArrowLeftBig.png", 12, 36},
        {"ArrowRightBig.png", 12, 36},
    };
    Tessim::CBitmap* loaded[CBruskoEditor::kSharedBitmapCount] = {};
    for (size_t i = 0; i < std::size(sizes); ++i)
    {
        SCOPED_TRACE(sizes[i].name);
        loaded[i] = CBruskoEditor::GetSharedBitmap(sizes[i].name);
        ASSERT_NE(nullptr, loaded[i]);
        EXPECT_EQ(sizes[i].width, loaded[i]->getWidth());
        EXPECT_EQ(sizes[i].height, loaded[i]->getHeight());
    }
    EXPECT_EQ(nullptr, CBruskoEditor::GetSharedBitmap("MixDialFilmstrip.png")) << "not one of the editor's";

    // A third editor decodes nothing: the archive it would read from is gone, the set stays.
    Tessim::SetEditorImageArchive(garbage, sizeof garbage);
    CBruskoEditor third(nullptr);
    for (size_t i = 0; i < std::size(sizes); ++i)
    {
        EXPECT_EQ(loaded[i], CBruskoEditor::GetSharedBitmap(sizes[i].name));
        EXPECT_TRUE(loaded[i]->isLoaded());
    }
    Tessim::SetEditorImageArchive(nullptr, 0);
}

TEST(BruskoEditor, OpensItsFrameOnTheBackgroundWithTheReadoutEmpty)
{
    auto product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    EXPECT_EQ(nullptr, editor->getFrame());
    editor->idle(); // no frame yet: nothing
    std::strcpy(static_cast<char*>(editor->getReadoutParameter()->userData), "left over");

    ASSERT_TRUE(editor->openInTestWindow());
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(1, editor->window.duePaints) << "shown at once, before the host first gives it time";
    CMyFrame* frame = editor->getMyFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(Tessim::CRect(0, 0, 534, 488), frame->getViewSize());
    EXPECT_EQ(CBruskoEditor::GetSharedBitmap("Background.png"), frame->getBackground());
    ASSERT_NE(nullptr, frame->getBackground());
    EXPECT_EQ(editor->getReadoutParameter(), frame->getReadoutParameter());
    EXPECT_STREQ("", static_cast<const char*>(editor->getReadoutParameter()->userData));

    // Closing retires the frame, the next open makes a new one and deletes the retired one.
    editor->close();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(nullptr, editor->getFrame());
    EXPECT_EQ(frame, editor->getRetiredFrame());
    ASSERT_TRUE(editor->openInTestWindow());
    EXPECT_EQ(nullptr, editor->getRetiredFrame());
    EXPECT_NE(nullptr, editor->getFrame());
    // The product deletes the editor while it is open: nothing is left behind (the sanitizers see).
}

TEST(BruskoEditor, AMoveOverTheBackgroundClearsTheReadoutOnce)
{
    auto product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    ASSERT_TRUE(editor->openInTestWindow());
    CMyFrame* frame = editor->getMyFrame();
    guitest::Log log;
    auto* control = new guitest::RecordingView("control", &log, Tessim::CRect(100, 100, 200, 200));
    control->movedAnswer = Tessim::MouseEventHandled;
    frame->addView(control);

    Tovrik::CParameter* readout = editor->getReadoutParameter();
    CountingListener listener;
    Tovrik::ParameterChangeListener::attach(&listener, readout);
    listener.calls = 0;
    // A control shows its value in the readout as the mouse is over it.
    char shown[] = "Cutoff 440 Hz";
    readout->userData = shown;

    Tessim::CPoint overControl(150, 150);
    frame->onMouseMoved(overControl, 0);
    EXPECT_EQ(0, listener.calls);
    EXPECT_EQ(shown, readout->userData) << "a handled move leaves the readout";

    for (Tessim::CPoint where : {Tessim::CPoint(10, 10), Tessim::CPoint(20, 300), Tessim::CPoint(500, 480)})
        frame->onMouseMoved(where, 0);
    EXPECT_EQ(1, listener.calls) << "cleared once; further moves broadcast nothing";
    EXPECT_EQ(CMyFrame::IdleText(), readout->userData);
    EXPECT_STREQ("", static_cast<const char*>(readout->userData));

    // Shown again by a control, cleared again by the background.
    readout->userData = shown;
    frame->onMouseMoved(overControl, 0);
    Tessim::CPoint background(5, 5);
    frame->onMouseMoved(background, 0);
    EXPECT_EQ(2, listener.calls);
    Tovrik::ParameterChangeListener::detach(&listener, readout);
}

// A product with the test editor, open, its feed going to a recording sink.
class FedEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(editor->openInTestWindow());
        editor->setFeedSink(&sink);
    }

    std::unique_ptr<CBrusko> product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    RecordingSink sink;
};

TEST_F(FedEditor, IdleWorksAtMostEvery33Milliseconds)
{
    const Tessim::CRect whole(0, 0, 534, 488);
    auto wholeRedraws = [&]
    {
        int n = 0;
        for (const Tessim::CRect& rect : editor->window.invalidated)
            n += rect == whole;
        return n;
    };
    const int atOpen = wholeRedraws();

    // A host idling every 10 ms: the first call after open works, then each first call 33 ms on.
    std::vector<uint32_t> worked;
    for (uint32_t t = 0; t <= 120; t += 10)
    {
        editor->now = 50000 + t;
        const int before = wholeRedraws();
        editor->idle();
        if (wholeRedraws() > before)
            worked.push_back(t);
    }
    EXPECT_EQ((std::vector<uint32_t>{0, 40, 80, 120}), worked);
    EXPECT_EQ(atOpen + 4, wholeRedraws());
    EXPECT_EQ(4u, sink.ringModFrequencies.size()) << "the ring modulator's window follows at each pass";
    EXPECT_EQ(product->getRingModFrequency(), sink.ringModFrequencies.back());

    // The clock wrapping round changes nothing (a parameter moving before each pass keeps the
    // window from settling meanwhile).
    float moved = 0.1f;
    auto move = [&] { Tovrik::SkewMap(product->getParameter(1), moved += 0.1f); };
    move();
    editor->now = 0xFFFFFFF0u;
    editor->idle();
    const int wrapped = wholeRedraws();
    move();
    editor->now = 0xFFFFFFF0u + 20;
    editor->idle();
    EXPECT_EQ(wrapped, wholeRedraws());
    editor->now = 0xFFFFFFF0u + 33;
    editor->idle();
    EXPECT_EQ(wrapped + 1, wholeRedraws());

    editor->close();
    editor->now += 1000;
    editor->idle(); // closed: nothing, and nothing of the old frame is touched
}

// One host block of frames (one piece: shorter than two sub-blocks), constant left and right.
void RunLevels(CBrusko& product, float left, float right, int32_t frames = 64)
{
    StereoBuffer in(frames), out(frames);
    std::fill(in.left.begin(), in.left.end(), left);
    std::fill(in.right.begin(), in.right.end(), right);
    RunBlock(product, in.channels, out.channels, frames);
}

TEST_F(FedEditor, ASettledWindowIsNotRedrawnUntilSomethingMayHaveChanged)
{
    auto invalidations = [&] { return editor->window.invalidated.size(); };
    uint32_t t = 60000;
    // Passes every 33 ms for as long as it takes to settle after the open.
    auto passFor = [&](uint32_t milliseconds)
    {
        for (uint32_t end = t + milliseconds; t < end; t += CBruskoEditor::kIdleWorkIntervalMs)
        {
            editor->now = t;
            editor->idle();
        }
    };
    passFor(CBruskoEditor::kSettleMs + 100);
    const size_t settled = invalidations();
    passFor(1000);
    EXPECT_EQ(settled, invalidations()) << "nothing new to show: no repaint, no copy";

    struct Wake
    {
        const char* what;
        std::function<void()> cause;
    };
    const Wake wakes[] = {
        {"host automation from another thread",
         [&] { std::thread([&] { Tovrik::SkewMap(product->getParameter(1), 0.3f); }).join(); }},
        {"a processed block", [&] { RunLevels(*product, 0.5f, 0.5f); }},
        {"the pointer over the window",
         [&]
         {
             Tessim::CPoint where(5, 480);
             editor->getMyFrame()->onMouseMoved(where, 0);
         }},
    };
    for (const Wake& wake : wakes)
    {
        SCOPED_TRACE(wake.what);
        wake.cause();
        const size_t before = invalidations();
        passFor(CBruskoEditor::kIdleWorkIntervalMs);
        EXPECT_GT(invalidations(), before);
        // Still redrawing while it comes to rest, then quiet again.
        passFor(CBruskoEditor::kSettleMs - 200);
        const size_t resting = invalidations();
        EXPECT_GT(resting, before + 10);
        passFor(400);
        const size_t quiet = invalidations();
        passFor(500);
        EXPECT_EQ(quiet, invalidations());
    }
}

TEST_F(FedEditor, IdleHandsTheViewsEveryBlockInOrder)
{

    for (int k = 1; k <= 5; ++k)
        RunLevels(*product, 0.1f * k, 0.05f * k);
    EXPECT_TRUE(sink.blocks.empty()) << "nothing reaches a view from the audio thread";
    editor->idle();
    ASSERT_EQ(5u, sink.blocks.size());
    for (int k = 1; k <= 5; ++k)
    {
        SCOPED_TRACE(k);
        const BruskoBlockRecord& block = sink.blocks[static_cast<size_t>(k - 1)];
        EXPECT_NEAR(0.1f * k, block.inputLeft, 1e-5f);
        EXPECT_NEAR(0.05f * k, block.inputRight, 1e-5f);
        EXPECT_GE(block.outputLeft, 0.0f);
        EXPECT_EQ(1.0f, block.limiterGain);
    }
    // The detectors are emptied per block: a silent block shows silence.
    RunLevels(*product, 0.0f, 0.0f);
    editor->now += 40;
    editor->idle();
    ASSERT_EQ(6u, sink.blocks.size());
    EXPECT_EQ(0.0f, sink.blocks.back().inputLeft);
    EXPECT_EQ(0.0f, sink.blocks.back().outputRight);
}

TEST_F(FedEditor, TheSpectrumGetsWholeWindowsOfTheProcessedSignal)
{

    std::vector<float> mono;
    for (int block = 0; block < 32; ++block)
    {
        StereoBuffer in(64), out(64);
        for (int i = 0; i < 64; ++i)
        {
            in.left[static_cast<size_t>(i)] = 0.5f * std::sin(0.05f * static_cast<float>(block * 64 + i));
            in.right[static_cast<size_t>(i)] = 0.25f;
        }
        RunBlock(*product, in.channels, out.channels, 64);
        for (int i = 0; i < 64; ++i)
            mono.push_back((out.left[static_cast<size_t>(i)] + out.right[static_cast<size_t>(i)]) * 0.5f);
        if (block == 30)
        {
            editor->idle();
            EXPECT_TRUE(sink.windows.empty()) << "not a whole window yet";
        }
    }
    editor->now += 40;
    editor->idle();
    ASSERT_EQ(1u, sink.windows.size());
    ASSERT_EQ(2048u, sink.windows[0].size());
    for (size_t i = 0; i < mono.size(); ++i)
        ASSERT_FLOAT_EQ(mono[i], sink.windows[0][i]) << i;
    EXPECT_EQ(32u, sink.blocks.size());
}

TEST_F(FedEditor, AfterCloseTheFeedChangesNothingTheViewsRead)
{
    RecordingSink& first = sink;
    RunLevels(*product, 0.5f, 0.5f);
    editor->close();
    EXPECT_EQ(nullptr, editor->getFeedSink()) << "the views go with the frame";
    EXPECT_TRUE(first.log.empty()) << "what was waiting at close is not shown";

    // The product keeps processing (a whole analyser window too) while the editor is closed.
    for (int i = 0; i < 40; ++i)
        RunLevels(*product, 0.7f, 0.7f);
    product->reset();
    editor->idle();
    EXPECT_TRUE(first.log.empty());

    ASSERT_TRUE(editor->openInTestWindow());
    RecordingSink second;
    editor->setFeedSink(&second);
    editor->idle();
    EXPECT_TRUE(second.log.empty()) << "nothing from before the open, no clear from while closed";
    RunLevels(*product, 0.25f, 0.25f);
    editor->now += 40;
    editor->idle();
    ASSERT_EQ(1u, second.blocks.size());
    EXPECT_NEAR(0.25f, second.blocks[0].inputLeft, 1e-5f);
    EXPECT_TRUE(first.log.empty());
}

TEST_F(FedEditor, AResetFromAnotherThreadClearsTheDisplaysAtTheNextIdleBetweenItsBlocks)
{

    RunLevels(*product, 0.5f, 0.5f);
    std::thread([&] { product->reset(); }).join();
    EXPECT_TRUE(sink.log.empty()) << "the reset only leaves word";
    RunLevels(*product, 0.5f, 0.5f);
    editor->idle();
    EXPECT_EQ((std::vector<std::string>{"block", "clear envelope", "clear levels", "block"}), sink.log);

    // A reset with no block after it is honoured at the next idle all the same, once.
    sink.log.clear();
    std::thread([&] { product->reset(); }).join();
    editor->now += 40;
    editor->idle();
    EXPECT_EQ((std::vector<std::string>{"clear envelope", "clear levels"}), sink.log);
    editor->now += 40;
    editor->idle();
    EXPECT_EQ(2u, sink.log.size());

    // A state restored is not a reset of the displays.
    void* data = nullptr;
    const int32_t size = product->getChunk(&data);
    std::vector<uint8_t> state(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    ASSERT_TRUE(product->setChunk(state.data(), size));
    editor->now += 40;
    editor->idle();
    EXPECT_EQ(2u, sink.log.size());
}

} // namespace
