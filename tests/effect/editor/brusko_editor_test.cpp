#include "effect/editor/brusko_editor.h"
#include "effect/product/brusko.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

TEST(BruskoEditor, ReportsItsOwnRectangleOfTheEditorSize)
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

TEST(BruskoEditor, WithoutAFrameItStaysClosedAndDoesNothing)
{
    std::unique_ptr<AEffEditor> editor = std::make_unique<CBruskoEditor>(nullptr);
    int parentWindow = 0;
    EXPECT_FALSE(editor->open(&parentWindow));
    EXPECT_FALSE(editor->isOpen());
    editor->idle();
    EXPECT_FALSE(editor->onWheel(1.0f));
    auto* brusko = static_cast<CBruskoEditor*>(editor.get());
    brusko->UpdateFromAudioBlock();
    brusko->EditorClearEnvelopeDisplay();
    brusko->EditorClearLevelDisplay();
    editor->close();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(nullptr, brusko->getProduct());
    EXPECT_EQ(nullptr, editor->getEffect()); // the VST 2.4 adapter sets this link
}

TEST(BruskoEditor, TheBinariesFactoryGivesTheProductThisEditor)
{
    auto product = std::make_unique<CBrusko>(nullptr, &CreateBruskoEditor);
    auto* editor = dynamic_cast<CBruskoEditor*>(product->getEditor());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(product.get(), editor->getProduct());
    EXPECT_EQ(static_cast<AEffEditor*>(editor), product->editor);
}

} // namespace
