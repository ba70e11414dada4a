#include "sdk/vst3/plugin_factory.h"

#include "tests/host/vst3/host_objects.h"

#include "pluginterfaces/vst/ivstcomponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

using namespace Steinberg;

namespace
{

TEST(ClassId, WordsAreStoredLeastSignificantByteFirst)
{
    EXPECT_EQ(FourCharCode("Vmex"), 0x566D6578u);
    TUID cid;
    ClassIdFromWords(cid, FourCharCode("Vmex"), 0x11223344u, 0xA1B2C3D4u, FourCharCode("w3qH"));
    const unsigned char expected[16] = {'x',  'e',  'm',  'V',  0x44, 0x33, 0x22, 0x11,
                                        0xD4, 0xC3, 0xB2, 0xA1, 'H',  'q',  '3',  'w'};
    EXPECT_EQ(std::memcmp(cid, expected, 16), 0);

    // The SDK's macro gives other bytes on this platform, which is why ids are not built with it.
    const TUID inlined = INLINE_UID(0x566D6578, 0x11223344, 0xA1B2C3D4, 0x77337148);
    EXPECT_NE(std::memcmp(inlined, expected, 16), 0);
    EXPECT_EQ(inlined[0], 'V');
}

// A class whose instances the tests can count.
class Counted : public FUnknown
{
public:
    static int alive;
    Counted() { ++alive; }
    virtual ~Counted() { --alive; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            addRef();
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++count; }
    uint32 PLUGIN_API release() override
    {
        if (--count == 0)
        {
            delete this;
            return 0;
        }
        return count;
    }
    static FUnknown* create(void* context)
    {
        if (context)
            ++*static_cast<int*>(context);
        return new Counted;
    }

private:
    uint32 count = 1;
};
int Counted::alive = 0;

FUnknown* CreateNothing(void*)
{
    return nullptr;
}

FUnknown* CreateThrowing(void*)
{
    throw std::runtime_error("no memory today");
}

PClassInfo2 MakeInfo(unsigned char seed, const char* name = "Name")
{
    TUID cid;
    ClassIdFromWords(cid, seed, 0, 0, 0);
    return PClassInfo2(cid, PClassInfo::kManyInstances, "Audio Module Class", name, 0, "Fx", "", "1.0.0",
                       "VST 3.1.0");
}

class Factory : public ::testing::Test
{
protected:
    Factory()
        : factory(new CPluginFactory(
              PFactoryInfo("Vendor", "https://example.invalid", "mailto:a@b.c", PFactoryInfo::kUnicode)))
    {
    }
    ~Factory() override
    {
        if (factory)
        {
            EXPECT_EQ(factory->release(), 0u);
        }
    }
    CPluginFactory* factory;
};

TEST_F(Factory, RegistrationRefusesDuplicatesNullsAndOverflow)
{
    const PClassInfo2 first = MakeInfo(1);
    EXPECT_TRUE(factory->registerClass(&first, &Counted::create));
    EXPECT_FALSE(factory->registerClass(&first, &Counted::create)) << "same id twice";
    EXPECT_FALSE(factory->registerClass(nullptr, &Counted::create));
    const PClassInfo2 second = MakeInfo(2);
    EXPECT_FALSE(factory->registerClass(&second, nullptr));
    EXPECT_TRUE(factory->isRegistered(first.cid));
    EXPECT_FALSE(factory->isRegistered(second.cid));
    for (int i = 2; i <= CPluginFactory::kMaxClasses; ++i)
    {
        const PClassInfo2 info = MakeInfo(static_cast<unsigned char>(i));
        EXPECT_TRUE(factory->registerClass(&info, &Counted::create)) << i;
    }
    const PClassInfo2 tooMany = MakeInfo(200);
    EXPECT_FALSE(factory->registerClass(&tooMany, &Counted::create));
    EXPECT_EQ(factory->countClasses(), CPluginFactory::kMaxClasses);
    factory->removeAllClasses();
    EXPECT_EQ(factory->countClasses(), 0);
}

TEST_F(Factory, InformationIsCopiedBoundedAndTerminated)
{
    // A name longer than the record: the host gets it cut and terminated, never overrun.
    PClassInfo2 info = MakeInfo(1);
    std::memset(info.name, 'n', sizeof(info.name));
    std::memset(info.version, 'v', sizeof(info.version));
    ASSERT_TRUE(factory->registerClass(&info, &Counted::create));

    PClassInfo2 out2;
    ASSERT_EQ(factory->getClassInfo2(0, &out2), kResultOk);
    EXPECT_EQ(std::string(out2.name), std::string(PClassInfo::kNameSize - 1, 'n'));
    EXPECT_EQ(std::string(out2.version), std::string(PClassInfo2::kVersionSize - 1, 'v'));
    PClassInfoW outW;
    ASSERT_EQ(factory->getClassInfoUnicode(0, &outW), kResultOk);
    EXPECT_EQ(vst3host::ToUtf8(outW.name, PClassInfo::kNameSize),
              std::string(PClassInfo::kNameSize - 1, 'n'));
    EXPECT_EQ(outW.name[PClassInfo::kNameSize - 1], 0);
    EXPECT_EQ(vst3host::ToUtf8(outW.sdkVersion, PClassInfoW::kVersionSize), "VST 3.1.0");

    EXPECT_EQ(factory->getClassInfo2(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfoUnicode(1, &outW), kInvalidArgument);
    EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
    PFactoryInfo factoryInfo;
    ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Vendor");
    EXPECT_EQ(factoryInfo.flags, PFactoryInfo::kUnicode);
}

TEST_F(Factory, CreateInstanceGivesOneReferenceAndNeverThrows)
{
    int made = 0;
    const PClassInfo2 counted = MakeInfo(1);
    const PClassInfo2 nothing = MakeInfo(2);
    const PClassInfo2 throwing = MakeInfo(3);
    ASSERT_TRUE(factory->registerClass(&counted, &Counted::create, &made));
    ASSERT_TRUE(factory->registerClass(&nothing, &CreateNothing));
    ASSERT_TRUE(factory->registerClass(&throwing, &CreateThrowing));
    alignas(8) TUID unknownIid;
    FUnknown::iid.toTUID(unknownIid);
    const auto* iid = reinterpret_cast<FIDString>(unknownIid);

    FUnknown* object = nullptr;
    ASSERT_EQ(factory->createInstance(reinterpret_cast<FIDString>(counted.cid), iid,
                                      reinterpret_cast<void**>(&object)),
              kResultOk);
    EXPECT_EQ(made, 1) << "the registered context reaches the create function";
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(object->release(), 0u);
    EXPECT_EQ(Counted::alive, 0);

    alignas(8) TUID componentIid;
    Vst::IComponent::iid.toTUID(componentIid);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(reinterpret_cast<FIDString>(counted.cid),
                                      reinterpret_cast<FIDString>(componentIid), &none),
              kNoInterface);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Counted::alive, 0) << "an instance without the interface is released";

    EXPECT_EQ(factory->createInstance(reinterpret_cast<FIDString>(nothing.cid), iid, &none), kOutOfMemory);
    EXPECT_EQ(factory->createInstance(reinterpret_cast<FIDString>(throwing.cid), iid, &none), kInternalError);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(factory->createInstance(reinterpret_cast<FIDString>(counted.cid), nullptr, &none),
              kInvalidArgument);
}

TEST_F(Factory, InterfacesAndHostContextReferences)
{
    IPluginFactory3* factory3 = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&factory3)), kResultOk);
    EXPECT_EQ(factory3->release(), 1u);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->queryInterface(Vst::IComponent::iid, &none), kNoInterface);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(factory->queryInterface(FUnknown::iid, nullptr), kInvalidArgument);

    // The context is held until replaced or until the factory goes.
    vst3host::HostApplication first;
    vst3host::HostApplication second;
    factory->setHostContext(&first);
    factory->setHostContext(&second);
    EXPECT_EQ(first.references(), 1);
    EXPECT_EQ(second.references(), 2);
    EXPECT_EQ(factory->release(), 0u);
    factory = nullptr;
    EXPECT_EQ(second.references(), 1);
}

int gCreated = 0;
CPluginFactory* CreateTestFactory()
{
    ++gCreated;
    return new CPluginFactory(PFactoryInfo("V", "", "", 0));
}
CPluginFactory* CreateFailingFactory()
{
    throw std::runtime_error("cannot");
}

TEST(ModuleFactory, MadeOnceSharedAndMadeAgainAfterTheLastRelease)
{
    gCreated = 0;
    IPluginFactory* first = AcquireModuleFactory(&CreateTestFactory);
    IPluginFactory* second = AcquireModuleFactory(&CreateTestFactory);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(gCreated, 1);
    EXPECT_EQ(second->release(), 1u);
    EXPECT_EQ(first->release(), 0u);

    IPluginFactory* again = AcquireModuleFactory(&CreateTestFactory);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(gCreated, 2);
    EXPECT_EQ(again->release(), 0u);

    EXPECT_EQ(AcquireModuleFactory(&CreateFailingFactory), nullptr);
    EXPECT_EQ(AcquireModuleFactory(nullptr), nullptr);
}

} // namespace
