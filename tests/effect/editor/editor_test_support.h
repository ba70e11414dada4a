#pragma once
// What the editor's tests share: the editor in a window of the tests' own with a clock they
// move, a host callback and a feed sink that record the gestures and what the idle pass hands to
// the views, and a product made with that editor.

#include "effect/editor/brusko_editor.h"
#include "effect/editor/brusko_feed_sink.h"
#include "effect/editor/my_frame.h"
#include "effect/product/brusko.h"
#include "tests/effect/gui/fake_window.h"
#include "tests/support/home_sandbox.h"

#include <memory>
#include <string>
#include <vector>

namespace editortest
{

class TestEditor : public CBruskoEditor
{
public:
    explicit TestEditor(CBrusko* product) : CBruskoEditor(product) {}
    // The frames go while the tests' window they use still exists (an open text field gives the
    // keyboard back to it as it goes).
    ~TestEditor() override
    {
        if (getFrame() != nullptr || isOpen())
            close();
        deleteRetiredFrame();
    }

    uint32_t tickCount() const override { return now; }
    // With backgroundOnly the window gets its background alone, for tests that place views of
    // their own.
    void buildViews() override
    {
        if (!backgroundOnly)
        {
            CBruskoEditor::buildViews();
            return;
        }
        static_cast<char*>(getReadoutParameter()->userData)[0] = '\0';
        setFrameBackground(GetSharedBitmap("Background.png"));
    }
    bool backgroundOnly = false;
    CMyFrame* getMyFrame() const { return static_cast<CMyFrame*>(frame); }
    // Opens as a host would, with the tests' window under the frame.
    bool openInTestWindow() { return open(&parentWindow); }

    uint32_t now = 10000;
    guitest::FakeWindow window;

protected:
    CMyFrame* makeFrame(const Tessim::CRect& size, void*, Tessim::VSTGUIEditorInterface* editor) override
    {
        return new CMyFrame(size, editor, &window);
    }

private:
    int parentWindow = 0;
};

// A host callback that records the gestures reaching it.
class GestureCallback : public Tovrik::TovrikCallback
{
public:
    bool beginEdit(int32_t index) override
    {
        begins.push_back(index);
        return true;
    }
    bool endEdit(int32_t index) override
    {
        ends.push_back(index);
        return true;
    }
    std::vector<int32_t> begins;
    std::vector<int32_t> ends;
};

class RecordingSink : public BruskoFeedSink
{
public:
    void takeBlock(const BruskoBlockRecord& record) override
    {
        blocks.push_back(record);
        log.push_back("block");
    }
    void takeSpectrumWindow(const float* samples, int32_t count) override
    {
        windows.emplace_back(samples, samples + count);
        log.push_back("window");
    }
    void clearEnvelopeDisplay() override { log.push_back("clear envelope"); }
    void clearLevelDisplay() override { log.push_back("clear levels"); }
    void linkRingModFrequency(float hz) override { ringModFrequencies.push_back(hz); }

    std::vector<BruskoBlockRecord> blocks;
    std::vector<std::vector<float>> windows;
    std::vector<std::string> log;
    std::vector<float> ringModFrequencies;
};

inline std::unique_ptr<CBrusko> MakeProductWithTestEditor(Tovrik::TovrikCallback* callback = nullptr)
{
    return std::make_unique<CBrusko>(
        callback, [](CBrusko* product) -> BruskoEditorServices* { return new TestEditor(product); });
}

inline TestEditor* EditorOf(const CBrusko& product)
{
    return static_cast<TestEditor*>(product.getEditor());
}

} // namespace editortest
