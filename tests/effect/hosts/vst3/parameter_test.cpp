// VST3Parameter in-process, around parameters of the test product: its information, the
// conversions between normalized, plain and text values, and when it has something to report.

#include "effect/hosts/vst3/tovrik_vst3.h"
#include "effect/hosts/vst3/tovrik_vst3_editor_view.h"
#include "effect/hosts/vst3/vst3_parameter.h"
#include "os/utf16_text.h"
#include "tests/effect/hosts/vst3/fixture/test_product.h"
#include "tests/host/vst3/host_objects.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{

using namespace Steinberg;
using namespace Tovrik;

TEST(VST3Parameter, TakesItsInformationFromTheWrappedParameter)
{
    CParameter wrapped;
    wrapped.longName = "Test.Frequency";
    wrapped.shortLabel = "Freq";
    wrapped.min = 40.0f;
    wrapped.max = 22050.0f;
    wrapped.skew = 30.0f;
    wrapped.defaultValue = 1000.0f;
    wrapped.value = 22050.0f;
    wrapped.automatable = false;
    IPtr<VST3Parameter> parameter(new VST3Parameter(&wrapped, 12), false);
    const Vst::ParameterInfo& info = parameter->getInfo();
    EXPECT_EQ(info.id, 12u);
    EXPECT_EQ(vst3host::ToUtf8(info.title), "Test.Frequency");
    EXPECT_EQ(vst3host::ToUtf8(info.shortTitle), "Freq");
    EXPECT_EQ(info.units[0], 0);
    EXPECT_EQ(info.flags, 0);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, DefaultToNormalized(&wrapped));
    EXPECT_DOUBLE_EQ(parameter->cachedNormalized(), 1.0);

    // A title longer than the field is cut to 127 characters and terminated.
    const std::string longName(300, 'n');
    wrapped.longName = longName.c_str();
    IPtr<VST3Parameter> cut(new VST3Parameter(&wrapped, 1), false);
    EXPECT_EQ(vst3host::ToUtf8(cut->getInfo().title), std::string(127, 'n'));
    EXPECT_EQ(cut->getInfo().title[127], 0);
}

TEST(VST3Parameter, ConvertsWithoutTouchingTheWrappedParameter)
{
    CParameter wrapped;
    wrapped.min = 0.0f;
    wrapped.max = 10.0f;
    wrapped.displayType = 0; // ms
    wrapped.value = 4.0f;
    IPtr<VST3Parameter> parameter(new VST3Parameter(&wrapped, 0), false);
    float plain = 0.0f;
    EXPECT_FALSE(parameter->takeChange(&plain)) << "the host reads a fresh parameter's value itself";

    Vst::ParamValue v = -1.0;
    Vst::String128 text;
    os::CopyToUtf16(text, 128, "12.5");
    ASSERT_TRUE(parameter->fromString(text, v));
    EXPECT_DOUBLE_EQ(v, 1.0) << "a text beyond the range reads as its end";
    os::CopyToUtf16(text, 128, "abc");
    EXPECT_FALSE(parameter->fromString(text, v));
    parameter->toString(0.25, text);
    EXPECT_EQ(vst3host::ToUtf8(text), "2.5ms");
    EXPECT_DOUBLE_EQ(parameter->toPlain(0.25), 2.5);
    // The conversions stay inside the range, whatever comes in.
    const struct
    {
        Vst::ParamValue in, plain, normalized;
    } clamped[] = {{15.0, 10.0, 1.0},
                   {1e30, 10.0, 1.0},
                   {-3.0, 0.0, 0.0},
                   {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0},
                   {std::numeric_limits<double>::infinity(), 10.0, 1.0}};
    for (const auto& c : clamped)
    {
        EXPECT_DOUBLE_EQ(parameter->toNormalized(c.in), c.normalized) << c.in;
        EXPECT_DOUBLE_EQ(parameter->toPlain(c.in), c.plain) << c.in;
    }
    EXPECT_EQ(wrapped.value, 4.0f);
    EXPECT_FALSE(parameter->takeChange(&plain));

    parameter->setNormalized(1.5);
    EXPECT_EQ(wrapped.value, 10.0f);
    EXPECT_DOUBLE_EQ(parameter->cachedNormalized(), 1.0);
    ASSERT_TRUE(parameter->takeChange(&plain));
    EXPECT_EQ(plain, 10.0f);
    parameter->reportFailed();
    EXPECT_TRUE(parameter->takeChange(&plain)) << "a failed report is tried again";
    parameter->reported(plain);

    // Back to what the host knows: nothing to tell.
    parameter->setNormalized(0.0);
    parameter->setNormalized(1.0);
    EXPECT_FALSE(parameter->takeChange(&plain));
    parameter->hostSets(3.0f);
    SetValue(&wrapped, 3.0f);
    EXPECT_FALSE(parameter->takeChange(&plain));
    SetValue(&wrapped, 7.0f);
    EXPECT_TRUE(parameter->takeChange(&plain));
}

TEST(VST3Parameter, AHostValueSetWhileAChangeIsReportedIsNotSentBack)
{
    CParameter wrapped;
    wrapped.min = 0.0f;
    wrapped.max = 10.0f;
    wrapped.value = 4.0f;
    IPtr<VST3Parameter> parameter(new VST3Parameter(&wrapped, 0), false);
    parameter->hostKnowsCurrentValue();

    // The audio thread takes the product's own change; before it is handed out, the host's
    // user-interface thread sets a value of its own.
    SetValue(&wrapped, 6.0f);
    float plain = 0.0f;
    ASSERT_TRUE(parameter->takeChange(&plain));
    EXPECT_EQ(plain, 6.0f);
    parameter->hostSets(2.0f);
    parameter->reported(plain);

    // The host's value lands in a later block and is not echoed.
    SetValue(&wrapped, 2.0f);
    EXPECT_FALSE(parameter->takeChange(&plain));
    // Without such a race the reported value is what the host knows.
    SetValue(&wrapped, 8.0f);
    ASSERT_TRUE(parameter->takeChange(&plain));
    parameter->reported(plain);
    SetValue(&wrapped, 1.0f);
    SetValue(&wrapped, 8.0f);
    EXPECT_FALSE(parameter->takeChange(&plain));
}

Tovrik::TovrikOS* MakeTestProduct(Tovrik::TovrikCallback* callback)
{
    return new fixture::TestProduct(callback);
}

TEST(Tovrik_VST3, KeepsItsViewsInOrderUntilTheyGo)
{
    auto* adapter = new Tovrik_VST3(&MakeTestProduct);
    vst3host::HostApplication context;
    ASSERT_EQ(adapter->initialize(&context), kResultOk);
    IPlugView* first = adapter->createView("editor");
    IPlugView* second = adapter->createView("editor");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(adapter->getViewCount(), 2u);
    EXPECT_EQ(first->release(), 0u);
    EXPECT_EQ(adapter->getViewCount(), 1u);
    EXPECT_EQ(second->release(), 0u);
    EXPECT_EQ(adapter->getViewCount(), 0u);
    EXPECT_EQ(adapter->terminate(), kResultOk);
    EXPECT_EQ(adapter->release(), 0u);
    EXPECT_EQ(context.references(), 1);
}

TEST(Tovrik_VST3, WithoutAProductItRefusesToInitialize)
{
    auto* adapter = new Tovrik_VST3([](Tovrik::TovrikCallback*) -> Tovrik::TovrikOS* { return nullptr; });
    vst3host::HostApplication context;
    EXPECT_EQ(adapter->initialize(&context), kInternalError);
    EXPECT_EQ(adapter->createView("editor"), nullptr);
    EXPECT_EQ(adapter->terminate(), kResultOk);
    EXPECT_EQ(adapter->release(), 0u);
    EXPECT_EQ(context.references(), 1);
}

TEST(Tovrik_VST3, EditGesturesOfTheProductMapItsRowsToHostIds)
{
    auto* adapter = new Tovrik_VST3(&MakeTestProduct);
    vst3host::HostApplication context;
    vst3host::ComponentHandler handler;
    ASSERT_EQ(adapter->setComponentHandler(&handler), kResultOk);
    ASSERT_EQ(adapter->initialize(&context), kResultOk);
    TovrikOS* product = adapter->getProduct();
    EXPECT_FALSE(adapter->beginEdit(fixture::kRowHidden)) << "not a host parameter";
    EXPECT_FALSE(adapter->beginEdit(fixture::kRowCount));
    EXPECT_TRUE(adapter->beginEdit(fixture::kRowFollow));
    EXPECT_TRUE(adapter->getWrapper(fixture::kIdFollow)->isEditing());
    EXPECT_TRUE(IsEditing(product->getParameter(fixture::kRowFollow)));
    EXPECT_TRUE(adapter->endEdit(fixture::kRowFollow));
    EXPECT_FALSE(adapter->getWrapper(fixture::kIdFollow)->isEditing());
    ASSERT_EQ(handler.edits.size(), 2u);
    EXPECT_EQ(handler.edits[0].id, static_cast<Vst::ParamID>(fixture::kIdFollow));
    EXPECT_EQ(handler.edits[1].kind, vst3host::ComponentHandler::Edit::kEnd);
    EXPECT_EQ(adapter->terminate(), kResultOk);
    // Without a handler the host hears nothing, and the answer says so.
    EXPECT_FALSE(adapter->beginEdit(fixture::kRowFollow));
    EXPECT_EQ(adapter->release(), 0u);
    EXPECT_EQ(handler.references(), 1);
}

} // namespace
