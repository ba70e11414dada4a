#include "sdk/vst3/plugin_factory.h"

#include "os/bounded_copy.h"
#include "os/byte_order.h"
#include "os/utf16_text.h"

#include <cstring>

namespace Steinberg
{
namespace
{

// The factory GetPluginFactory hands out; cleared by that factory's destructor.
CPluginFactory* gModuleFactory = nullptr;

} // namespace

void ClassIdFromWords(TUID out, uint32 word1, uint32 word2, uint32 word3, uint32 word4)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    os::StoreU32LE(bytes + 0, word1);
    os::StoreU32LE(bytes + 4, word2);
    os::StoreU32LE(bytes + 8, word3);
    os::StoreU32LE(bytes + 12, word4);
}

CPluginFactory::CPluginFactory(const PFactoryInfo& info)
{
    os::CopyBounded(factoryInfo.vendor, PFactoryInfo::kNameSize, info.vendor);
    os::CopyBounded(factoryInfo.url, PFactoryInfo::kURLSize, info.url);
    os::CopyBounded(factoryInfo.email, PFactoryInfo::kEmailSize, info.email);
    factoryInfo.flags = info.flags;
}

CPluginFactory::~CPluginFactory()
{
    if (gModuleFactory == this)
        gModuleFactory = nullptr;
    if (hostContext)
        hostContext->release();
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(iid, obj, IPluginFactory3::iid, IPluginFactory3)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return static_cast<uint32>(refCount.fetch_add(1) + 1);
}

uint32 PLUGIN_API CPluginFactory::release()
{
    const int32 left = refCount.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return static_cast<uint32>(left);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction createFunction, void* context)
{
    if (!info || !createFunction || classCount >= kMaxClasses || findClass(info->cid))
        return false;
    ClassEntry& entry = classes[classCount];
    entry.info = PClassInfo2();
    std::memcpy(entry.info.cid, info->cid, sizeof(TUID));
    entry.info.cardinality = info->cardinality;
    os::CopyBounded(entry.info.category, PClassInfo::kCategorySize, info->category);
    os::CopyBounded(entry.info.name, PClassInfo::kNameSize, info->name);
    entry.info.classFlags = info->classFlags;
    os::CopyBounded(entry.info.subCategories, PClassInfo2::kSubCategoriesSize, info->subCategories);
    os::CopyBounded(entry.info.vendor, PClassInfo2::kVendorSize, info->vendor);
    os::CopyBounded(entry.info.version, PClassInfo2::kVersionSize, info->version);
    os::CopyBounded(entry.info.sdkVersion, PClassInfo2::kVersionSize, info->sdkVersion);
    entry.create = createFunction;
    entry.context = context;
    ++classCount;
    return true;
}

bool CPluginFactory::isRegistered(const TUID cid) const
{
    return findClass(cid) != nullptr;
}

void CPluginFactory::removeAllClasses()
{
    classCount = 0;
}

const CPluginFactory::ClassEntry* CPluginFactory::findClass(const void* cid) const
{
    if (!cid)
        return nullptr;
    for (int32 i = 0; i < classCount; ++i)
    {
        if (std::memcmp(classes[i].info.cid, cid, sizeof(TUID)) == 0)
            return &classes[i];
    }
    return nullptr;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return classCount;
}

const PClassInfo2* CPluginFactory::classAt(int32 index) const
{
    return index >= 0 && index < classCount ? &classes[index].info : nullptr;
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (!info || !classAt(index))
        return kInvalidArgument;
    const PClassInfo2& source = *classAt(index);
    *info = PClassInfo();
    std::memcpy(info->cid, source.cid, sizeof(TUID));
    info->cardinality = source.cardinality;
    os::CopyBounded(info->category, PClassInfo::kCategorySize, source.category);
    os::CopyBounded(info->name, PClassInfo::kNameSize, source.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (!info || !classAt(index))
        return kInvalidArgument;
    *info = *classAt(index);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (!info || !classAt(index))
        return kInvalidArgument;
    const PClassInfo2& source = *classAt(index);
    *info = PClassInfoW();
    std::memcpy(info->cid, source.cid, sizeof(TUID));
    info->cardinality = source.cardinality;
    os::CopyBounded(info->category, PClassInfo::kCategorySize, source.category);
    os::CopyToUtf16(info->name, PClassInfo::kNameSize, source.name);
    info->classFlags = source.classFlags;
    os::CopyBounded(info->subCategories, PClassInfoW::kSubCategoriesSize, source.subCategories);
    os::CopyToUtf16(info->vendor, PClassInfoW::kVendorSize, source.vendor);
    os::CopyToUtf16(info->version, PClassInfoW::kVersionSize, source.version);
    os::CopyToUtf16(info->sdkVersion, PClassInfoW::kVersionSize, source.sdkVersion);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    if (context)
        context->addRef();
    if (hostContext)
        hostContext->release();
    hostContext = context;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    const ClassEntry* entry = findClass(cid);
    if (!entry)
        return kNoInterface;

    FUnknown* instance = nullptr;
    try
    {
        instance = entry->create(entry->context);
    }
    catch (...)
    {
        // Nothing may unwind into the host.
        return kInternalError;
    }
    if (!instance)
        return kOutOfMemory;

    // The id comes from the host with no promise of alignment; the interface tables compare it
    // as two 64-bit words.
    alignas(8) TUID wanted;
    std::memcpy(wanted, iid, sizeof(TUID));
    const tresult result = instance->queryInterface(wanted, obj);
    instance->release();
    if (result != kResultOk)
    {
        *obj = nullptr;
        return kNoInterface;
    }
    return kResultOk;
}

IPluginFactory* AcquireModuleFactory(CPluginFactory* (*create)())
{
    if (gModuleFactory)
    {
        gModuleFactory->addRef();
        return gModuleFactory;
    }
    if (!create)
        return nullptr;
    try
    {
        gModuleFactory = create();
    }
    catch (...)
    {
        gModuleFactory = nullptr;
    }
    return gModuleFactory;
}

} // namespace Steinberg
