#include "effect/gui/base_object.h"
#include "effect/gui/wide_string_holder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class Counted : public Tessim::CBaseObject
{
public:
    explicit Counted(int& destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++destroyed; }

private:
    int& destroyed;
};

TEST(BaseObject, TheLastForgetDestroysTheObject)
{
    int destroyed = 0;
    auto* object = new Counted(destroyed);
    object->remember();
    object->forget();
    EXPECT_EQ(destroyed, 0) << "remember then forget leaves the creator's reference";
    object->remember();
    object->forget();
    EXPECT_EQ(destroyed, 0) << "and the same count";
    object->forget();
    EXPECT_EQ(destroyed, 1);
}

// A copy is a new object: it starts with its own single reference, whatever the original's.
TEST(BaseObject, ACopyStartsWithOneReference)
{
    int destroyed = 0;
    auto* original = new Counted(destroyed);
    original->remember();
    auto* copy = new Counted(*original);
    copy->forget();
    EXPECT_EQ(destroyed, 1);
    original->forget();
    original->forget();
    EXPECT_EQ(destroyed, 2);
}

TEST(BaseObject, TheRootAnswersNoMessage)
{
    Tessim::CBaseObject object;
    static const char kMessage[] = "kMsgCheckIfViewContainer";
    EXPECT_EQ(object.notify(nullptr, kMessage), 0);
}

TEST(WideStringHolder, NarrowTextIsHandedBackAsItIs)
{
    const char* text = "Pr\xC3\xA9set";
    Tessim::WideStringHolder holder(text);
    EXPECT_EQ(holder.getNarrow(), text);
    Tessim::WideStringHolder none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.getNarrow(), nullptr);
}

TEST(WideStringHolder, WideTextBecomesUtf8OnceAndStays)
{
    const char16_t unpaired[] = {u'a', 0xDC00, 0};
    const struct
    {
        const char16_t* wide;
        const char* narrow;
    } cases[] = {
        {u"", ""},
        {u"Bass", "Bass"},
        {u"Pr\u00E9set \u20AC", "Pr\xC3\xA9set \xE2\x82\xAC"},
        {u"\U0001F3B5", "\xF0\x9F\x8E\xB5"},
        {unpaired, "a\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
    {
        Tessim::WideStringHolder holder(c.wide);
        const char* first = holder.getNarrow();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::string(first), c.narrow);
        EXPECT_EQ(holder.getNarrow(), first) << "later requests return the same copy";
    }
    Tessim::WideStringHolder none(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(none.getNarrow(), nullptr);
}

} // namespace
