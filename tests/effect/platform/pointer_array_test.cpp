#include "effect/platform/pointer_array.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace Tovrik;

std::vector<void*> Items(const PointerArray& array)
{
    return std::vector<void*>(array.storage, array.storage + array.count);
}

TEST(PointerArray, AppendKeepsOrderAndGrowsByOne)
{
    int a, b, c;
    PointerArray array;
    PointerArrayInit(&array);
    EXPECT_EQ(nullptr, array.storage);
    EXPECT_TRUE(PointerArrayAppend(&array, &a));
    EXPECT_TRUE(PointerArrayAppend(&array, &b));
    void** slot = PointerArrayGrow(&array);
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(nullptr, *slot);
    *slot = &c;
    EXPECT_EQ((std::vector<void*>{&a, &b, &c}), Items(array));
    PointerArrayClear(&array);
    EXPECT_EQ(0, array.count);
    EXPECT_EQ(nullptr, array.storage);
}

TEST(PointerArray, RemoveTakesEveryMatchAndKeepsTheRest)
{
    int a, b, c, other;
    PointerArray array;
    for (void* p : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&a),
                    static_cast<void*>(&a), static_cast<void*>(&c)})
        PointerArrayAppend(&array, p);
    PointerArrayRemove(&array, &other);
    EXPECT_EQ(5, array.count);
    PointerArrayRemove(&array, &a);
    EXPECT_EQ((std::vector<void*>{&b, &c}), Items(array));
    PointerArrayClear(&array);
}

TEST(PointerArray, RemoveAtIgnoresBadIndicesAndFreesTheLastElement)
{
    int a, b;
    PointerArray array;
    PointerArrayRemoveAt(&array, 0); // empty: nothing to do
    PointerArrayAppend(&array, &a);
    PointerArrayAppend(&array, &b);
    PointerArrayRemoveAt(&array, 2);
    PointerArrayRemoveAt(&array, -1);
    EXPECT_EQ(2, array.count);
    PointerArrayRemoveAt(&array, 0);
    EXPECT_EQ((std::vector<void*>{&b}), Items(array));
    PointerArrayRemoveAt(&array, 0);
    EXPECT_EQ(0, array.count);
    EXPECT_EQ(nullptr, array.storage);
}

} // namespace
