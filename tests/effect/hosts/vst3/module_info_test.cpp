// What a host reads of a module of the adapter before it makes an instance: the exports, the
// factory and class information with the class id byte by byte, and moduleinfo.json.

#include "tests/effect/hosts/vst3/bundles.h"
#include "tests/host/common/elf_symbols.h"
#include "tests/host/vst3/host_module.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace Steinberg;
using vst3host::Vst3Module;

// 'Vmex' and the code whose bytes read "Hq3w", around the two middle words 'KRXb' and 'rsko', each
// word least significant byte first.
const unsigned char kClassId[16] = {'x', 'e', 'm', 'V', 'b', 'X', 'R', 'K',
                                    'o', 'k', 's', 'r', 'H', 'q', '3', 'w'};

class ModuleInfo : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { ASSERT_TRUE(module.load(GetParam())) << module.error; }
    void TearDown() override { EXPECT_TRUE(module.unload()); }
    Vst3Module module;
};

TEST_P(ModuleInfo, ExportsOnlyTheEntryPoints)
{
    std::vector<testhost::ElfSymbol> symbols;
    std::string error;
    ASSERT_TRUE(testhost::ReadExportedSymbols(Vst3Module::LibraryPath(GetParam()), &symbols, &error))
        << error;
    std::set<std::string> names;
    for (const testhost::ElfSymbol& symbol : symbols)
    {
        names.insert(symbol.name);
        EXPECT_FALSE(symbol.unique) << symbol.name;
    }
    EXPECT_EQ(names,
              (std::set<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll"}));
    auto initDll = reinterpret_cast<bool (*)()>(module.symbol("InitDll"));
    auto exitDll = reinterpret_cast<bool (*)()>(module.symbol("ExitDll"));
    ASSERT_TRUE(initDll && exitDll);
    EXPECT_TRUE(initDll());
    EXPECT_TRUE(exitDll());
}

TEST_P(ModuleInfo, FactoryAndClassInformation)
{
    IPluginFactory* factory = module.factory();
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Kestrune Sound / tuvenhelm Audio");
    EXPECT_EQ(std::string(info.email).rfind("mailto:", 0), 0u) << info.email;
    EXPECT_NE(std::string(info.url), "");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ(PFactoryInfo::kUnicode, 16);

    ASSERT_EQ(factory->countClasses(), 1);
    PClassInfo basic;
    ASSERT_EQ(factory->getClassInfo(0, &basic), kResultOk);
    EXPECT_EQ(std::memcmp(basic.cid, kClassId, 16), 0);
    EXPECT_EQ(basic.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(basic.category, "Audio Module Class");
    EXPECT_STREQ(basic.name, "KRX brusko (32 Bit)");

    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)), kResultOk);
    PClassInfo2 info2;
    ASSERT_EQ(factory2->getClassInfo2(0, &info2), kResultOk);
    factory2->release();
    EXPECT_EQ(std::memcmp(info2.cid, kClassId, 16), 0);
    EXPECT_EQ(info2.classFlags, 0u);
    EXPECT_STREQ(info2.subCategories, "Fx");
    EXPECT_STREQ(info2.vendor, "");
    EXPECT_STREQ(info2.version, "1.0.0");
    EXPECT_STREQ(info2.sdkVersion, "VST 3.1.0");

    IPluginFactory3* factory3 = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&factory3)), kResultOk);
    PClassInfoW wide;
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
    factory3->release();
    EXPECT_EQ(vst3host::ToUtf8(wide.name), "KRX brusko (32 Bit)");
    EXPECT_EQ(std::memcmp(wide.cid, kClassId, 16), 0);

    // An instance answers as the processor and the component; another id is no class.
    Vst::IAudioProcessor* processor = nullptr;
    alignas(8) TUID iid;
    Vst::IAudioProcessor::iid.toTUID(iid);
    ASSERT_EQ(factory->createInstance(reinterpret_cast<FIDString>(kClassId), reinterpret_cast<FIDString>(iid),
                                      reinterpret_cast<void**>(&processor)),
              kResultOk);
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->release(), 0u);
    unsigned char other[16];
    std::memcpy(other, kClassId, 16);
    other[5] ^= 1;
    void* none = nullptr;
    EXPECT_NE(
        factory->createInstance(reinterpret_cast<FIDString>(other), reinterpret_cast<FIDString>(iid), &none),
        kResultOk);
    EXPECT_EQ(none, nullptr);
}

TEST_P(ModuleInfo, ModuleInfoFileDescribesTheClass)
{
    std::ifstream in(GetParam() + "/Contents/moduleinfo.json");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    for (const char* expected :
         {"\"CID\": \"78656D566258524B6F6B737248713377\"", "\"Name\": \"KRX brusko (32 Bit)\"",
          "\"Vendor\": \"Kestrune Sound / tuvenhelm Audio\"", "\"Sub Categories\": [\"Fx\"]",
          "\"Category\": \"Audio Module Class\"", "\"Cardinality\": 2147483647"})
        EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
}

INSTANTIATE_TEST_SUITE_P(Bundles, ModuleInfo, ::testing::ValuesIn(vst3test::AdapterBundles()),
                         vst3test::BundleTestName);

} // namespace
