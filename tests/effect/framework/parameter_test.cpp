#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "tests/effect/framework/recording_listener.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;
using testing_support::RecordingListener;
using Log = std::vector<std::string>;

TEST(SkewCurve, HalfwayPointsForSeveralSkews)
{
    struct Case
    {
        float skew;
        float y;
    };
    const Case cases[] = {{0.0f, 0.5f},         {1.0f, 1.0f / 3.0f},  {3.0f, 0.2f},
                          {9.0f, 1.0f / 11.0f}, {-1.0f, 2.0f / 3.0f}, {-3.0f, 0.8f}};
    for (const Case& c : cases)
    {
        CParameter p;
        p.skew = c.skew;
        EXPECT_NEAR(c.y, NormalizedToPlain(&p, 0.5f), 1e-6) << "skew " << c.skew;
        EXPECT_NEAR(0.5f, PlainToNormalized(&p, c.y), 1e-6) << "skew " << c.skew;
    }
}

TEST(SkewCurve, EndsAreFixedAndEveryPositionRoundTrips)
{
    for (float skew : {-9.0f, -3.0f, -1.0f, 0.0f, 1.0f, 3.0f, 10.0f, 18.0f, 30.0f})
    {
        CParameter p;
        p.min = 40.0f;
        p.max = 22050.0f;
        p.skew = skew;
        EXPECT_FLOAT_EQ(40.0f, NormalizedToPlain(&p, 0.0f));
        EXPECT_FLOAT_EQ(22050.0f, NormalizedToPlain(&p, 1.0f));
        for (int i = 0; i <= 100; ++i)
        {
            const float x = i / 100.0f;
            SkewMap(&p, x);
            EXPECT_NEAR(x, PlainToNormalized(&p), 1e-5) << "skew " << skew << " x " << x;
            // A float position carries about 1.2e-7 of error, which the curve's steepest slope
            // (1 + |skew|) magnifies on the way back to a plain value.
            const float plain = 40.0f + 22010.0f * x;
            const float tolerance = 22010.0f * std::max(1e-6f, (1.0f + std::fabs(skew)) * 2.4e-7f);
            EXPECT_NEAR(plain, NormalizedToPlain(&p, PlainToNormalized(&p, plain)), tolerance)
                << "skew " << skew << " plain " << plain;
        }
    }
}

TEST(SkewCurve, IsComputedInSinglePrecisionInItsOwnOrder)
{
    // Stored presets and automation depend on these exact bits.
    CParameter p;
    p.min = 40.0f;
    p.max = 22050.0f;
    p.skew = 30.0f;
    const float x = 0.3f;
    const float s = 30.0f;
    const float y = (s + 1.0f) * (x - 1.0f) / ((1.0f - x) * s + 1.0f) + 1.0f;
    EXPECT_EQ(40.0f + 22010.0f * y, NormalizedToPlain(&p, x));
}

TEST(ParameterValue, SetValueClampsAndAlwaysBroadcasts)
{
    Log log;
    CParameter p;
    RecordingListener listener(&log, "l");
    ParameterChangeListener::attach(&listener, &p);
    log.clear();

    SetValue(&p, 3.0f);
    EXPECT_EQ(1.0f, p.value);
    SetValue(&p, 1.0f);
    SetValue(&p, -2.0f);
    EXPECT_EQ(0.0f, p.value);
    EXPECT_EQ((Log{"l.v", "l.v", "l.v"}), log);
    ParameterChangeListener::detach(&listener, &p);
}

TEST(ParameterValue, SkewMapClampsItsPositionAndNaNStaysInRange)
{
    CParameter p;
    p.min = -1.0f;
    p.max = 4.0f;
    SkewMap(&p, 1.7f);
    EXPECT_EQ(4.0f, p.value);
    SkewMap(&p, -0.2f);
    EXPECT_EQ(-1.0f, p.value);
    SetValue(&p, NAN);
    EXPECT_EQ(-1.0f, p.value);
}

TEST(ParameterValue, RangeChangesClampOnlyWhenNeeded)
{
    Log log;
    CParameter p;
    RecordingListener listener(&log, "l");
    ParameterChangeListener::attach(&listener, &p);
    SetValue(&p, 0.8f);
    log.clear();

    SetMax(&p, 2.0f); // value stays inside: no broadcast
    EXPECT_TRUE(log.empty());
    SetMax(&p, 0.5f);
    EXPECT_EQ(0.5f, p.value);
    EXPECT_EQ((Log{"l.v"}), log);
    SetMax(&p, 0.5f); // same bound: nothing
    SetMin(&p, 0.5f); // equal to max: refused, the mappings divide by max - min
    EXPECT_EQ(0.0f, p.min);
    EXPECT_EQ((Log{"l.v"}), log);

    SetDefault(&p, 7.0f);
    EXPECT_EQ(0.5f, p.defaultValue);
    SetMax(&p, 1.0f); // a later range change does not touch the default
    EXPECT_EQ(0.5f, p.defaultValue);
    SetValue(&p, 0.1f);
    ResetToDefault(&p);
    EXPECT_EQ(0.5f, p.value);
    EXPECT_FLOAT_EQ(0.5f, DefaultToNormalized(&p));
    ParameterChangeListener::detach(&listener, &p);
}

TEST(ParameterValue, RangeTestIsStrictAndExtraSlotsAreBounded)
{
    CParameter p;
    EXPECT_FALSE(IsInsideRange(&p, 0.0f));
    EXPECT_TRUE(IsInsideRange(&p, 0.5f));
    EXPECT_FALSE(IsInsideRange(&p, 1.0f));
    float v = 9.0f;
    ClampToRange(&p, &v);
    EXPECT_EQ(1.0f, v);

    SetExtra(&p, 15, 2.5f);
    SetExtra(&p, 16, 3.5f);
    SetExtra(&p, -1, 3.5f);
    EXPECT_EQ(2.5f, GetExtra(&p, 15));
    EXPECT_EQ(-1000000000.0f, GetExtra(&p, 16));
    EXPECT_EQ(-1000000000.0f, GetExtra(&p, -1));
}

TEST(ParameterText, KeyIsCutAtFiftyAndCustomTextIsOwned)
{
    CParameter p;
    const std::string longKey(60, 'k');
    SetKey(&p, longKey.c_str());
    EXPECT_EQ(std::string(50, 'k'), p.key);

    char text[8];
    GetCustomText(&p, text, sizeof text);
    EXPECT_STREQ("", text);
    std::string source = "a free text";
    ASSERT_TRUE(SetCustomText(&p, source.c_str()));
    source[0] = 'X';
    GetCustomText(&p, text, sizeof text);
    EXPECT_STREQ("a free ", text);
    ASSERT_TRUE(SetCustomText(&p, nullptr));
    EXPECT_EQ(nullptr, p.customText);
}

TEST(Broadcast, RunsLastToFirstSkippingSenderAndNullAndHonouringTheRoute)
{
    Log log;
    CParameter p;
    RecordingListener a(&log, "a"), b(&log, "b", true), c(&log, "c");
    ParameterChangeListener::attach(&a, &p);
    ParameterChangeListener::attach(&b, &p); // the first call goes through valueChanged even here
    p.listeners.append(nullptr);
    ParameterChangeListener::attach(&c, &p);
    EXPECT_EQ((Log{"a.v", "b.v", "c.v"}), log);
    log.clear();

    SetValue(&p, 0.25f, &c);
    EXPECT_EQ((Log{"b.a", "a.v"}), log);
    log.clear();
    ParameterBroadcastChange(&p, nullptr);
    EXPECT_EQ((Log{"c.v", "b.a", "a.v"}), log);
    for (auto* l : {&a, &b, &c})
        ParameterChangeListener::detach(l, &p);
}

TEST(Broadcast, ListenerDetachingItselfSkipsNobodyAndRepeatsNobody)
{
    for (int detaching = 0; detaching < 4; ++detaching)
    {
        Log log;
        CParameter p;
        RecordingListener l0(&log, "0"), l1(&log, "1"), l2(&log, "2"), l3(&log, "3");
        RecordingListener* all[] = {&l0, &l1, &l2, &l3};
        for (auto* l : all)
            ParameterChangeListener::attach(l, &p);
        log.clear();
        RecordingListener* self = all[detaching];
        self->onCall = [self](CParameter* parameter) { ParameterChangeListener::detach(self, parameter); };

        ParameterBroadcastChange(&p, nullptr);
        EXPECT_EQ((Log{"3.v", "2.v", "1.v", "0.v"}), log) << "detaching " << detaching;
        EXPECT_EQ(3, p.listeners.count());
        log.clear();
        ParameterBroadcastChange(&p, nullptr);
        EXPECT_EQ(3u, log.size());
        for (auto* l : all)
            ParameterChangeListener::detach(l, &p);
    }
}

TEST(Broadcast, ListenerDetachedOrAttachedByAnotherInsideABroadcast)
{
    // Listener 3 runs first; what it does to the others shows in the same broadcast and the next.
    struct Case
    {
        const char* what;
        bool attach;
        Log same;
        Log next;
    };
    const Case cases[] = {
        {"detaching 1, still to come", false, {"3.v", "2.v", "0.v"}, {"3.v", "2.v", "0.v"}},
        {"attaching 4", true, {"3.v", "2.v", "1.v", "0.v"}, {"4.v", "3.v", "2.v", "1.v", "0.v"}},
    };
    for (const Case& c : cases)
    {
        Log log;
        CParameter p;
        RecordingListener l0(&log, "0"), l1(&log, "1"), l2(&log, "2"), l3(&log, "3"), l4(&log, "4");
        for (auto* l : {&l0, &l1, &l2, &l3})
            ParameterChangeListener::attach(l, &p);
        log.clear();
        const bool attach = c.attach;
        l3.onCall = [&, attach](CParameter* parameter)
        {
            if (attach)
                p.listeners.append(&l4);
            else
                ParameterChangeListener::detach(&l1, parameter);
        };
        ParameterBroadcastChange(&p, nullptr);
        EXPECT_EQ(c.same, log) << c.what;
        log.clear();
        ParameterBroadcastChange(&p, nullptr);
        EXPECT_EQ(c.next, log) << c.what;
        for (auto* l : {&l0, &l1, &l2, &l3, &l4})
            ParameterChangeListener::detach(l, &p);
        EXPECT_EQ(0, p.listeners.count()) << c.what;
    }
}

TEST(Broadcast, NotifyOffStoresSilentlyAndEnableRefreshesApplyListeners)
{
    Log log;
    CParameter p;
    RecordingListener plain(&log, "p"), apply(&log, "x", true);
    ParameterChangeListener::attach(&plain, &p);
    ParameterChangeListener::attach(&apply, &p);
    log.clear();

    DisableNotify(&p);
    SetValue(&p, 0.75f);
    RefreshApplyListeners(&p);
    EXPECT_EQ(0.75f, p.value);
    EXPECT_TRUE(log.empty());

    EnableNotify(&p, true);
    EXPECT_EQ((Log{"x.a", "p.v", "x.a"}), log);
    log.clear();
    RefreshApplyListeners(&p);
    EXPECT_EQ((Log{"x.a"}), log);
    ParameterChangeListener::detach(&plain, &p);
    ParameterChangeListener::detach(&apply, &p);
}

TEST(Listener, SetParameterMovesTheRegistrationAndTheDestructorUndoesIt)
{
    Log log;
    CParameter first, second;
    {
        RecordingListener listener(&log, "l");
        listener.setParameter(&first);
        listener.setParameter(&first);
        EXPECT_EQ((Log{"l.v"}), log);
        EXPECT_EQ(1, first.listeners.count());

        listener.setParameter(&second);
        EXPECT_EQ((Log{"l.v", "l.v"}), log);
        EXPECT_EQ(0, first.listeners.count());
        EXPECT_EQ(1, second.listeners.count());
        EXPECT_EQ(&second, listener.parameter);
    }
    EXPECT_EQ(0, second.listeners.count());
    ParameterChangeListener::attach(nullptr, nullptr); // a null parameter does nothing
}

TEST(Listener, AppendedTwiceIsNotifiedTwice)
{
    Log log;
    CParameter p;
    RecordingListener listener(&log, "l");
    ParameterChangeListener::attach(&listener, &p);
    ParameterChangeListener::attach(&listener, &p);
    log.clear();
    ParameterBroadcastChange(&p, nullptr);
    EXPECT_EQ((Log{"l.v", "l.v"}), log);
    ParameterChangeListener::detach(&listener, &p);
    EXPECT_EQ(0, p.listeners.count());
}

} // namespace
