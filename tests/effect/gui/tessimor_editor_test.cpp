// The editor base without a window: opening, closing and reopening with its retired frame, the
// idle list, keys and the wheel, the idle pass with its sleep and re-entry guard, the knob mode,
// the edits that reach the plug-in object, and objects made from construction records.

#include "effect/gui/construction_records.h"
#include "effect/gui/frame.h"
#include "effect/gui/startup_fonts.h"
#include "effect/gui/tessimor_editor.h"
#include "tests/effect/gui/recording_view.h"
#include "tests/effect/gui/test_control.h"

#include "effect/framework/idle_list.h"
#include "effect/framework/parameter.h"
#include "effect/framework/tovrik_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using guitest::FollowingControl;
using guitest::Log;
using guitest::RecordingView;
using Tessim::CFrame;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::CTessimorEditor;
using Tessim::CTextLabelInfo;
using Tessim::CView;
using Tessim::Tessim_ObjectConstructorInfoBase;

// A plug-in object that records the edits it is told about.
class RecordingPlugin : public Tovrik::TovrikOS
{
public:
    RecordingPlugin() : TovrikOS(nullptr) {}
    // Both overrides write to one vector, so a test sees the order of the calls as well as their
    // indices.
    void beginEdit(int32_t index) override { edits.push_back("begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { edits.push_back("end " + std::to_string(index)); }
    std::vector<std::string> edits;
};

// A frame that counts its destruction and its updates.
class CountingFrame : public CFrame
{
public:
    CountingFrame(const CRect& size, Tessim::VSTGUIEditorInterface* editor, int* destroyed)
        : CFrame(size, editor, static_cast<Tessim::PlatformWindow*>(nullptr)), destroyed(destroyed)
    {
    }
    // The count lives outside the frame, because it has to be read after the frame is gone.
    ~CountingFrame() override { ++*destroyed; }
    void update() override
    {
        // Counted before the base does its own update, so the number tells how often the editor
        // asked, whatever the base then finds to redraw.
        ++updates;
        CFrame::update();
    }
    int* destroyed;
    int updates = 0;
};

// An editor of 200 × 100 with a clock of its own, whose idle and sleep are recorded.
class TestEditor : public CTessimorEditor
{
public:
    explicit TestEditor(Tovrik::TovrikOS* plugin = nullptr) : CTessimorEditor(plugin)
    {
        setEditorSize(200, 100);
        // With the next idle time equal to the clock, the first idle pass counts as on time and
        // needs no sleep.
        nextIdleTime = now;
    }
    // Stands in for the editor's own frame factory during open. It notes the size it was asked for
    // and makes a CountingFrame in every case, which is what allows the cast in countingFrame().
    CFrame* createFrame(const CRect& size, void*, Tessim::VSTGUIEditorInterface* editor) override
    {
        madeSize = size;
        return new CountingFrame(size, editor, &framesDestroyed);
    }
    // Called by open while getFrame() is still null, so a build function has to add its views
    // through getNewFrame().
    void buildViews() override
    {
        ++builds;
        frameSetDuringBuild = frame != nullptr;
        if (build)
            build(*this);
    }
    void idle() override
    {
        // The base's idle is not called, so a frame update seen in a test comes from doIdleStuff
        // itself. With reenter set, this starts a second pass from inside the first.
        ++idles;
        if (reenter)
            doIdleStuff();
    }
    // The clock stands still unless a test moves it, and sleep only records its argument. Time
    // spent sleeping therefore never shows in now, and the tests can give exact numbers.
    uint32_t tickCount() const override { return now; }
    void sleep(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
    CountingFrame* countingFrame() const { return static_cast<CountingFrame*>(frame); }
    void setNextIdleTime(uint32_t time) { nextIdleTime = time; }

    uint32_t now = 5000;
    int idles = 0;
    bool reenter = false;
    std::vector<uint32_t> sleeps;
    int builds = 0;
    // Starts as true so that the check for false also fails if buildViews never ran.
    bool frameSetDuringBuild = true;
    int framesDestroyed = 0;
    CRect madeSize;
    // A plain function pointer takes only lambdas without captures, which is why the editor is
    // passed as the argument.
    void (*build)(TestEditor&) = nullptr;
};

int IdleEntries()
{
    // The idle list is shared by the whole process. Tests compare with a count taken beforehand
    // instead of with zero, and most tick once after closing so that their dropped entry does not
    // linger into the next test.
    return Tovrik::IdleList::Module().count();
}

TEST(TessimorEditor, OpenCloseAndOpenAgainDeletesTheFirstFrameAtTheSecondOpen)
{
    TestEditor editor;
    ERect* size = nullptr;
    ASSERT_TRUE(editor.getRect(&size));
    EXPECT_EQ(size->right, 200);
    EXPECT_EQ(size->bottom, 100);
    EXPECT_FALSE(editor.isOpen());
    EXPECT_EQ(editor.getFrame(), nullptr);
    const int entries = IdleEntries();

    // Only the address of this int matters: it serves as the parent window's handle, and
    // getSystemWindow() must return it unchanged.
    int parent = 0;
    EXPECT_TRUE(editor.open(&parent));
    EXPECT_TRUE(editor.isOpen());
    EXPECT_EQ(editor.getSystemWindow(), &parent);
    CFrame* first = editor.getFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(editor.getNewFrame(), first);
    EXPECT_FALSE(editor.frameSetDuringBuild) << "the views are built before the frame is live";
    EXPECT_EQ(editor.builds, 1);
    EXPECT_EQ(editor.madeSize.getWidth(), 200);
    EXPECT_EQ(editor.madeSize.getHeight(), 100);
    EXPECT_EQ(first->getEditor(), &editor);
    EXPECT_EQ(IdleEntries(), entries + 1);

    editor.close();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_EQ(editor.getFrame(), nullptr);
    EXPECT_EQ(editor.getNewFrame(), nullptr);
    // The closed frame moves from getFrame() to getRetiredFrame() and is not deleted, so code
    // still running inside one of its views during close does not lose the object under it.
    EXPECT_EQ(editor.getRetiredFrame(), first) << "the frame stays after close";
    EXPECT_EQ(editor.framesDestroyed, 0);
    EXPECT_EQ(IdleEntries(), entries + 1) << "the entry goes at the next tick";

    EXPECT_TRUE(editor.open(&parent));
    EXPECT_EQ(editor.framesDestroyed, 1) << "the second open deletes the first frame";
    EXPECT_EQ(editor.getRetiredFrame(), nullptr);
    EXPECT_NE(editor.getFrame(), nullptr);
    // The tick is what removes entries of closed editors. Before it, the entry of the first
    // opening may still stand beside the new one; after it, one entry more than at the start
    // remains.
    Tovrik::IdleList::Module().tick();
    EXPECT_EQ(IdleEntries(), entries + 1) << "the closed entry dropped, the open one kept";

    editor.close();
    Tovrik::IdleList::Module().tick();
    EXPECT_EQ(IdleEntries(), entries);
    // Still 1: the second frame is now the retired one, and it waits for another open or for the
    // editor's end.
    EXPECT_EQ(editor.framesDestroyed, 1);
}

TEST(TessimorEditor, ASecondOpenWithoutCloseRetiresTheFirstFrame)
{
    TestEditor editor;
    int parent = 0;
    editor.open(&parent);
    editor.open(&parent);
    // The second open does the work of a close as well: the first frame is retired and deleted
    // within the same call, so no retired frame is left afterwards.
    EXPECT_EQ(editor.framesDestroyed, 1);
    EXPECT_NE(editor.getFrame(), nullptr);
    EXPECT_EQ(editor.getRetiredFrame(), nullptr);
    editor.close();
    Tovrik::IdleList::Module().tick();
}

TEST(TessimorEditor, AnEditorDestroyedOpenTakesItsFrameAndControlsWithIt)
{
    Tovrik::CParameter parameter;
    const int entries = IdleEntries();
    int destroyed = 0;
    {
        TestEditor editor;
        editor.build = [](TestEditor& e)
        {
            auto* control = new FollowingControl(CRect(0, 0, 10, 10));
            // addView takes a reference of its own, so the one from new is given back at once. The
            // frame is then the sole owner and the control goes when the frame does.
            e.getNewFrame()->addView(control);
            control->forget();
        };
        int parent = 0;
        editor.open(&parent);
        auto* control = static_cast<FollowingControl*>(editor.getFrame()->getView(0));
        control->setParameter(&parameter);
        // Shows that the control really was attached; without this the count of 0 after the block
        // would prove nothing.
        EXPECT_EQ(parameter.listeners.count(), 1);
        // The counter is switched to a local of the test, since the editor's own counter cannot be
        // read once the editor is destroyed.
        editor.countingFrame()->destroyed = &destroyed;
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(parameter.listeners.count(), 0) << "no control is left attached to the parameter";
    Tovrik::IdleList::Module().tick();
    EXPECT_EQ(IdleEntries(), entries) << "nor an entry in the idle list";
}

TEST(TessimorEditor, KeysReachTheFrameOnlyWhenItTakesThem)
{
    TestEditor editor;
    VstKeyCode key{};
    EXPECT_FALSE(editor.onKeyDown(key)) << "without frame";
    EXPECT_FALSE(editor.onKeyUp(key));
    EXPECT_FALSE(editor.onWheel(1.0f));

    int parent = 0;
    editor.open(&parent);
    Log log;
    auto* view = new RecordingView("v", &log, CRect(0, 0, 200, 100));
    editor.getFrame()->addView(view);
    editor.getFrame()->setFocusView(view);
    // Answers of 1 or more mean the key was taken. Both -1 and 0 must come back as false, so that
    // the host can use the key itself.
    for (int32_t answer : {-1, 0, 1, 2})
    {
        view->keyAnswer = answer;
        EXPECT_EQ(editor.onKeyDown(key), answer >= 1) << answer;
        EXPECT_EQ(editor.onKeyUp(key), answer >= 1) << answer;
    }
    // Four answers with a key down and a key up each make 8 entries: the view is asked every time,
    // whatever it answers.
    EXPECT_EQ(log.size(), 8u);

    // The wheel at the pointer, here (0, 0) as the frame has no window to ask.
    view->wheelAnswer = true;
    EXPECT_TRUE(editor.onWheel(2.0f));
    EXPECT_EQ(log.back(), "v wheel 0,0 2");
    // Gives back the test's own reference, kept until here so that view stays valid; the frame
    // still holds another.
    view->forget();
    editor.close();
    Tovrik::IdleList::Module().tick();
}

TEST(TessimorEditor, DoIdleStuffRunsAtMostEveryTenMillisecondsAndSleepsWhenEarly)
{
    TestEditor editor;
    int parent = 0;
    editor.open(&parent);
    struct Step
    {
        uint32_t at;
        bool sleeps;
        bool runs;
    };
    // Each pass sets the next idle time 10 ms after it (counting its sleep).
    const Step steps[] = {
        {5000, false, true}, // on time (next at 5010)
        {5002, true, true},  // 2 ms later: sleeps 4 ms, then runs (next at 5016)
        {5016, false, true}, // on time again (next at 5026)
        {5020, true, true},  // early by 6: sleeps, runs (next at 5034)
        {5040, false, true}, // late: no sleep (next at 5050)
    };
    int runs = 0;
    for (const Step& step : steps)
    {
        editor.now = step.at;
        // Emptied before each step, so the comparison sees the sleeps of this pass alone.
        editor.sleeps.clear();
        const int idles = editor.idles;
        editor.doIdleStuff();
        // The sleep has a fixed length of 4 ms, whether the pass is 8 ms early (5002 against 5010)
        // or 6 ms early (5020 against 5026). The remaining 4 or 2 ms do not stop it from running.
        EXPECT_EQ(editor.sleeps, step.sleeps ? std::vector<uint32_t>{4} : std::vector<uint32_t>{}) << step.at;
        EXPECT_EQ(editor.idles - idles, step.runs ? 1 : 0) << step.at;
        runs += step.runs ? 1 : 0;
    }
    EXPECT_EQ(editor.countingFrame()->updates, runs) << "each pass updates the frame";

    // Far too early (over 40 ms after the sleep): only the sleep.
    editor.now = 5050 - 45;
    editor.sleeps.clear();
    const int idles = editor.idles;
    editor.doIdleStuff();
    // The last step left 5050 as the next time. At 5005 the pass is 45 ms early, and after the 4
    // ms sleep still 41, which is above the limit of 40, so idle is not called.
    EXPECT_EQ(editor.sleeps, std::vector<uint32_t>{4});
    EXPECT_EQ(editor.idles, idles);

    // A pass started from inside a pass does nothing.
    editor.now = 6000;
    editor.reenter = true;
    editor.doIdleStuff();
    // At 6000 the outer pass is late and runs at once. Its idle calls doIdleStuff again, and the
    // count rises by 1 and not by 2 because the inner call returns early.
    EXPECT_EQ(editor.idles, idles + 1);
    editor.close();
    Tovrik::IdleList::Module().tick();
}

TEST(TessimorEditor, DoIdleStuffComparesTicksAcrossTheCountersWrap)
{
    TestEditor editor;
    editor.now = 0xFFFFFFF8u;
    editor.setNextIdleTime(editor.now);
    editor.doIdleStuff(); // next at 0x00000002
    // The next time is 0x00000002, reached by adding 10 to 0xFFFFFFF8. Seen as plain unsigned
    // numbers the clock would look far past it; the wrapped difference, 2 - 0xFFFFFFFC, gives the
    // true 6 ms.
    editor.now = 0xFFFFFFFCu;
    editor.sleeps.clear();
    editor.doIdleStuff();
    EXPECT_EQ(editor.sleeps, std::vector<uint32_t>{4}) << "6 ms early, across the wrap";
    // Both passes ran although the editor was never opened: a pass does not need a frame.
    EXPECT_EQ(editor.idles, 2);
}

TEST(TessimorEditor, KnobModeIsModuleWideAndEditsReachThePluginObject)
{
    RecordingPlugin plugin;
    TestEditor one(&plugin), two;
    EXPECT_TRUE(one.setKnobMode(2));
    EXPECT_EQ(two.getKnobMode(), 2);
    int parent = 0;
    one.open(&parent);
    // The mode was set before this frame existed, so a new frame has to pick up the current one.
    EXPECT_EQ(one.getFrame()->getKnobMode(), 2);
    // Set through the other editor, yet the open frame of the first must report it at once.
    two.setKnobMode(0);
    EXPECT_EQ(one.getFrame()->getKnobMode(), 0);

    // The frame passes the edit to its editor, which hands the index on to the plug-in object
    // given at construction.
    one.getFrame()->beginEdit(12);
    one.getFrame()->endEdit(12);
    EXPECT_EQ(plugin.edits, (std::vector<std::string>{"begin 12", "end 12"}));
    EXPECT_EQ(one.getPluginObject(), &plugin);
    EXPECT_EQ(one.getEffect(), nullptr);
    one.close();
    Tovrik::IdleList::Module().tick();
}

TEST(TessimorEditor, DrawsTheFramesTreeWithinTheNormalisedRectangle)
{
    TestEditor editor;
    editor.draw(nullptr); // nothing without frame
    int parent = 0;
    editor.open(&parent);
    struct Counting : CView
    {
        using CView::CView;
        void draw(Tessim::CDrawContext*) override { ++draws; }
        int draws = 0;
    };
    auto* view = new Counting(CRect(50, 50, 60, 60));
    editor.getFrame()->addView(view);
    // The corners are swapped, so taken literally the area is empty. Put in order it spans 0 to
    // 100 both ways and covers the view at 50 to 60.
    ERect reversed{100, 100, 0, 0}; // top 100, left 100, bottom 0, right 0
    editor.draw(&reversed);
    EXPECT_EQ(view->draws, 1);
    ERect elsewhere{0, 0, 10, 10};
    editor.draw(&elsewhere);
    EXPECT_EQ(view->draws, 1);
    // A null rectangle means the whole frame, in contrast to the small one before it that misses
    // the view.
    editor.draw(nullptr);
    EXPECT_EQ(view->draws, 2);
    view->forget();
    editor.close();
    Tovrik::IdleList::Module().tick();
}

// A record that makes a control of its own and counts how often it is asked to.
struct ControlRecord : Tessim_ObjectConstructorInfoBase
{
    void construct() override
    {
        ++constructs;
        object = new FollowingControl(size);
    }
    int constructs = 0;
};

TEST(TessimorEditor, ConstructAndAddMakesWhatTheRecordsTypeNames)
{
    struct Case
    {
        int32_t type;
        bool constructs; // the control record's own construct runs
    };
    std::vector<Case> cases;
    // The range runs a few types past both ends of 100 to 110, so a bound that is off by one shows
    // up. The extra values cover zero, a negative and a large type.
    for (int32_t type = 95; type <= 115; ++type)
        cases.push_back({type, type == 109 || type == 110});
    for (int32_t type : {0, -1, 1000})
        cases.push_back({type, false});

    for (const Case& c : cases)
    {
        TestEditor editor;
        int parent = 0;
        editor.open(&parent);
        CFrame* frame = editor.getFrame();

        // A control's record of any type: only 109 and 110 make its control; a text record's
        // type (100 to 108) makes nothing of a record that is not a text record.
        ControlRecord record;
        record.type = c.type;
        record.size = CRect(1, 2, 11, 12);
        // This pointer is no real view. The editor has to overwrite it without using it, for types
        // that make nothing too, where it must end as null.
        record.object = reinterpret_cast<CView*>(&record); // whatever was there goes
        editor.constructAndAdd(&record);
        EXPECT_EQ(record.constructs, c.constructs ? 1 : 0) << c.type;
        EXPECT_EQ(record.object != nullptr, c.constructs) << c.type;
        EXPECT_EQ(record.frame, frame) << c.type;
        EXPECT_EQ(frame->getNbViews(), c.constructs ? 1 : 0) << c.type;
        if (c.constructs)
        {
            EXPECT_EQ(frame->getView(0), record.object);
            // One reference comes from new in construct, the other from the frame's addView.
            EXPECT_EQ(record.object->getNbReference(), 2) << "the construction's reference goes with it";
            EXPECT_EQ(record.object->getViewSize().left, 1);
        }

        // A text record's own construct makes nothing.
        CTextLabelInfo text;
        text.type = c.type;
        editor.constructAndAdd(&text);
        EXPECT_EQ(text.frame, frame) << c.type;
        // For 100 to 108 nothing is claimed about the object here. For the other types it must be
        // null, 109 and 110 included, as there the record's own construct is asked.
        if (c.type < 100 || c.type > 108)
        {
            EXPECT_EQ(text.object, nullptr) << c.type;
        }

        editor.close();
        Tovrik::IdleList::Module().tick();
    }
}

TEST(TessimorEditor, ConstructAndAddKeepsAFrameTheRecordNamesAndTakesNull)
{
    TestEditor editor;
    int parent = 0;
    editor.open(&parent);
    editor.constructAndAdd(nullptr);
    CFrame other(CRect(0, 0, 10, 10), nullptr, static_cast<Tessim::PlatformWindow*>(nullptr));
    ControlRecord record;
    record.frame = &other;
    editor.constructAndAdd(&record);
    EXPECT_EQ(record.frame, &other) << "a frame already set is kept";
    EXPECT_EQ(editor.getFrame()->getNbViews(), 1) << "the object still goes to the editor's new frame";

    // Without a new frame (outside open), the object is made but added nowhere.
    editor.close();
    // The type stays at its default of 110, so construct runs even though no frame is there to
    // receive the object.
    ControlRecord late;
    editor.constructAndAdd(&late);
    EXPECT_EQ(late.frame, nullptr);
    ASSERT_NE(late.object, nullptr);
    // No frame took a reference, so the test holds the only one and has to release it.
    late.object->forget();
    Tovrik::IdleList::Module().tick();
}

TEST(ConstructionRecords, DefaultsOfTheirConstructors)
{
    Tessim_ObjectConstructorInfoBase base;
    EXPECT_EQ(base.type, 110);
    EXPECT_EQ(base.tag, 0);
    EXPECT_EQ(base.object, nullptr);
    EXPECT_EQ(base.frame, nullptr);
    EXPECT_EQ(base.size.getWidth(), 0);

    Tessim::CMultiBMPControlInfo strip;
    EXPECT_EQ(strip.type, 110);
    EXPECT_EQ(strip.frameCount, 0);
    EXPECT_EQ(strip.detentWidth, 0.05f);
    EXPECT_EQ(strip.defaultValue, 0.5f);
    EXPECT_EQ(strip.zoomFactor, 10.0f);
    EXPECT_EQ(strip.hitRadius, 0.0f);
    EXPECT_FALSE(strip.centreDetent || strip.roundHitArea || strip.returnToDefault);
    strip.construct();
    EXPECT_EQ(strip.object, nullptr) << "a film-strip record makes nothing of its own";

    CTextLabelInfo text;
    EXPECT_EQ(text.type, 110);
    // The addresses are compared: the record points at the shared start-up font and does not own a
    // font, which is also why a copied record has the same pointer.
    EXPECT_EQ(text.font, &Tessim::StartupFont4());
    EXPECT_EQ(text.textAlign, 1);
    EXPECT_EQ(text.fontSize, 9);
    EXPECT_EQ(text.maxLength, 200);
    EXPECT_EQ(text.editFontSize, 9);
    EXPECT_TRUE(text.transparent && text.displayFlag1 && text.displayFlag3);
    EXPECT_FALSE(text.mouseInput || text.displayFlag2);
    EXPECT_EQ(text.fontColor.red, 255);
    EXPECT_EQ(text.backColor.red, 0);
    EXPECT_EQ(text.backColor.alpha, 255);
    CTextLabelInfo copy = text;
    EXPECT_EQ(copy.font, text.font);
}

} // namespace
