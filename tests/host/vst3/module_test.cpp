// The fixture bundle as a Linux host meets it before any instance exists: the library's exports,
// the module entry pair, the factory and its class information, moduleinfo.json and installing.

#include "tests/host/common/elf_symbols.h"
#include "tests/host/vst3/fixture/fixture_ids.h"
#include "tests/host/vst3/host_module.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

using namespace Steinberg;
using vst3host::Vst3Module;

namespace
{

// The fixture's class id, byte by byte: 'Fixt' and 'w3qH' as little-endian words around two
// plain words, so the first bytes read "txiF" and the last "Hq3w".
const unsigned char kFixtureCid[16] = {0x74, 0x78, 0x69, 0x46, 0x04, 0x03, 0x02, 0x01,
                                       0xD0, 0xC0, 0xB0, 0xA0, 0x48, 0x71, 0x33, 0x77};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string MakeTempDir()
{
    char pattern[] = "/tmp/vst3_host_test_XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

void RemoveTree(const std::string& dir)
{
    if (!dir.empty() && dir.rfind("/tmp/vst3_host_test_", 0) == 0)
        std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Vst3Bundle, LibraryExportsOnlyTheEntryPoints)
{
    const std::string library = Vst3Module::LibraryPath(FIXTURE_BUNDLE);
    ASSERT_TRUE(Exists(library)) << library;
    std::vector<testhost::ElfSymbol> symbols;
    std::string error;
    ASSERT_TRUE(testhost::ReadExportedSymbols(library, &symbols, &error)) << error;
    std::set<std::string> exported;
    for (const testhost::ElfSymbol& symbol : symbols)
        exported.insert(symbol.name);
    const std::set<std::string> expected = {"GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll",
                                            "ExitDll"};
    EXPECT_EQ(exported, expected);
}

TEST(Vst3Bundle, EntryPairsAreCountedAndOldEntriesAnswerTrue)
{
    void* library = dlopen(Vst3Module::LibraryPath(FIXTURE_BUNDLE).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
    auto exitModule = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"));
    auto initDll = reinterpret_cast<bool (*)()>(dlsym(library, "InitDll"));
    auto exitDll = reinterpret_cast<bool (*)()>(dlsym(library, "ExitDll"));
    ASSERT_TRUE(entry && exitModule && initDll && exitDll);

    EXPECT_FALSE(exitModule()) << "an exit without an entry is refused";
    EXPECT_TRUE(entry(library));
    EXPECT_TRUE(entry(library));
    EXPECT_TRUE(exitModule());
    EXPECT_TRUE(exitModule());
    EXPECT_FALSE(exitModule());
    EXPECT_TRUE(initDll());
    EXPECT_TRUE(exitDll());
    dlclose(library);
}

TEST(Vst3Bundle, FactoryIsSharedUntilItsLastReferenceGoes)
{
    Vst3Module module;
    ASSERT_TRUE(module.load(FIXTURE_BUNDLE)) << module.error;
    auto getFactory = reinterpret_cast<GetFactoryProc>(module.symbol("GetPluginFactory"));
    IPluginFactory* second = getFactory();
    EXPECT_EQ(second, module.factory());
    EXPECT_EQ(second->release(), 1u);

    // All references gone: the next call makes a fresh factory, which works the same.
    EXPECT_TRUE(module.unload());
    ASSERT_TRUE(module.load(FIXTURE_BUNDLE)) << module.error;
    EXPECT_EQ(module.factory()->countClasses(), 1);
    EXPECT_TRUE(module.unload());
}

class FixtureFactory : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(module.load(FIXTURE_BUNDLE)) << module.error; }
    void TearDown() override
    {
        EXPECT_TRUE(module.unload()) << "factory still referenced or ModuleExit refused";
    }

    Vst3Module module;
};

TEST_F(FixtureFactory, FactoryAndClassInformation)
{
    IPluginFactory* factory = module.factory();
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, fixture::kVendor);
    EXPECT_STREQ(info.email, "mailto:fixture@example.invalid");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    ASSERT_EQ(factory->countClasses(), 1);

    PClassInfo basic;
    ASSERT_EQ(factory->getClassInfo(0, &basic), kResultOk);
    EXPECT_EQ(std::memcmp(basic.cid, kFixtureCid, 16), 0);
    EXPECT_EQ(basic.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(basic.category, "Audio Module Class");
    EXPECT_STREQ(basic.name, fixture::kClassName);
    EXPECT_EQ(factory->getClassInfo(1, &basic), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo(-1, &basic), kInvalidArgument);

    FUnknownPtr<IPluginFactory2> factory2(factory);
    ASSERT_TRUE(factory2);
    PClassInfo2 info2;
    ASSERT_EQ(factory2->getClassInfo2(0, &info2), kResultOk);
    EXPECT_EQ(std::memcmp(info2.cid, kFixtureCid, 16), 0);
    EXPECT_STREQ(info2.subCategories, "Fx|Test");
    EXPECT_STREQ(info2.vendor, "");
    EXPECT_STREQ(info2.version, "1.0.0");
    EXPECT_STREQ(info2.sdkVersion, "VST 3.1.0");
    EXPECT_EQ(info2.classFlags, 0u);

    FUnknownPtr<IPluginFactory3> factory3(factory);
    ASSERT_TRUE(factory3);
    PClassInfoW infoW;
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), kResultOk);
    EXPECT_EQ(std::memcmp(infoW.cid, kFixtureCid, 16), 0);
    EXPECT_EQ(vst3host::ToUtf8(infoW.name, PClassInfo::kNameSize), fixture::kClassName);
    EXPECT_EQ(vst3host::ToUtf8(infoW.version, PClassInfoW::kVersionSize), "1.0.0");
    EXPECT_STREQ(infoW.category, "Audio Module Class");

    vst3host::HostApplication context;
    EXPECT_EQ(factory3->setHostContext(&context), kResultOk);
    EXPECT_EQ(context.references(), 2);
    EXPECT_EQ(factory3->setHostContext(nullptr), kResultOk);
    EXPECT_EQ(context.references(), 1);
}

TEST_F(FixtureFactory, CreateInstanceRefusesWhatItCannotMake)
{
    IPluginFactory* factory = module.factory();
    alignas(8) TUID componentIid;
    Vst::IComponent::iid.toTUID(componentIid);
    const auto* cid = reinterpret_cast<FIDString>(kFixtureCid);
    void* obj = reinterpret_cast<void*>(1);

    EXPECT_EQ(factory->createInstance(cid, reinterpret_cast<FIDString>(componentIid), nullptr),
              kInvalidArgument);
    EXPECT_EQ(factory->createInstance(nullptr, reinterpret_cast<FIDString>(componentIid), &obj),
              kInvalidArgument);
    EXPECT_EQ(obj, nullptr);

    unsigned char otherCid[16];
    std::memcpy(otherCid, kFixtureCid, 16);
    otherCid[15] ^= 1;
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(reinterpret_cast<FIDString>(otherCid),
                                      reinterpret_cast<FIDString>(componentIid), &obj),
              kNoInterface);
    EXPECT_EQ(obj, nullptr);

    // An interface the class does not have: the new object is released again, not leaked (the
    // sanitizer build would report it).
    alignas(8) TUID viewIid;
    IPlugView::iid.toTUID(viewIid);
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(cid, reinterpret_cast<FIDString>(viewIid), &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);

    // A class id that the host passes unaligned still finds the class.
    alignas(8) unsigned char shifted[17];
    std::memcpy(shifted + 1, kFixtureCid, 16);
    alignas(8) unsigned char shiftedIid[17];
    std::memcpy(shiftedIid + 1, componentIid, 16);
    Vst::IComponent* component = nullptr;
    ASSERT_EQ(factory->createInstance(reinterpret_cast<FIDString>(shifted + 1),
                                      reinterpret_cast<FIDString>(shiftedIid + 1),
                                      reinterpret_cast<void**>(&component)),
              kResultOk);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->release(), 0u);
}

TEST(Vst3Bundle, ModuleInfoDescribesTheFactory)
{
    const std::string bundle = FIXTURE_BUNDLE;
    const std::string json = ReadFile(bundle + "/Contents/moduleinfo.json");
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(ReadFile(bundle + "/Contents/Resources/moduleinfo.json"), json);
    for (const char* expected : {
             "\"Name\": \"Layer Fixture\"",
             "\"Vendor\": \"Kestrune Test Lab\"",
             "\"URL\": \"https://example.invalid/fixture\"",
             "\"E-Mail\": \"mailto:fixture@example.invalid\"",
             "\"Unicode\": true",
             "\"Classes Discardable\": false",
             "\"CID\": \"7478694604030201D0C0B0A048713377\"",
             "\"Category\": \"Audio Module Class\"",
             "\"Sub Categories\": [\"Fx\", \"Test\"]",
             "\"SDKVersion\": \"VST 3.1.0\"",
             "\"Cardinality\": 2147483647",
             "\"Class Flags\": 0",
         })
        EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
    // The class vendor is empty in the factory, so the file names the factory's.
    EXPECT_EQ(json.find("\"Vendor\": \"\""), std::string::npos);
}

TEST(Vst3Bundle, InstallCopiesTheWholeBundle)
{
    const std::string home = MakeTempDir();
    const std::string prefix = MakeTempDir();
    ASSERT_FALSE(home.empty());
    ASSERT_FALSE(prefix.empty());
    const std::string install = std::string("'") + CMAKE_COMMAND_PATH + "' --install '" + BUILD_DIR +
                                "' --component vst3_layer_fixture >/dev/null";
    const std::string relative = "/Layer Fixture.vst3/Contents/x86_64-linux/Layer Fixture.so";

    ASSERT_EQ(std::system((install + " --prefix '" + prefix + "'").c_str()), 0);
    EXPECT_TRUE(Exists(prefix + "/lib/vst3" + relative));
    EXPECT_TRUE(Exists(prefix + "/lib/vst3/Layer Fixture.vst3/Contents/moduleinfo.json"));

    if (std::strlen(DEFAULT_INSTALL_PREFIX) > 0)
    {
        ASSERT_EQ(std::system(("HOME='" + home + "' " + install).c_str()), 0);
        EXPECT_TRUE(Exists(home + "/.vst3" + relative));
        EXPECT_TRUE(Exists(home + "/.vst3/Layer Fixture.vst3/Contents/Resources/moduleinfo.json"));
    }
    RemoveTree(home);
    RemoveTree(prefix);
}

} // namespace
