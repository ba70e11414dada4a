#pragma once
// The module's plug-in factory, the helpers that describe its classes, and the hook through which
// each VST 3 module fills its factory.

#include "os/byte_order.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>

namespace Steinberg
{

// A four-character code with its first character in the most significant byte ('Vmex' -> 0x566D6578).
using os::FourCharCode;

// Writes a class id as four 32-bit words, each least significant byte first, byte by byte. The SDK's
// INLINE_UID puts the words in a platform-dependent order (most significant byte first on Linux,
// the COM layout on Windows), so an id that must have the same bytes everywhere is built here.
void ClassIdFromWords(TUID out, uint32 word1, uint32 word2, uint32 word3, uint32 word4);

// Threads and lifetime: filled once (the module's first GetPluginFactory), then only read, from the
// host's main thread. Reference counted; the last release destroys it.
class CPluginFactory : public IPluginFactory3
{
public:
    // Creates one instance of a class with reference count 1, or answers null.
    using CreateFunction = FUnknown* (*)(void* context);
    static constexpr int32 kMaxClasses = 16;

    explicit CPluginFactory(const PFactoryInfo& info);
    virtual ~CPluginFactory();

    // Adds a class; false when the table is full, an argument is null or the id is already taken.
    bool registerClass(const PClassInfo2* info, CreateFunction createFunction, void* context = nullptr);
    bool isRegistered(const TUID cid) const;
    void removeAllClasses();

    // --- FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    // --- IPluginFactory
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;

    // --- IPluginFactory2 and 3
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
    struct ClassEntry
    {
        PClassInfo2 info;
        CreateFunction create;
        void* context;
    };

    const ClassEntry* findClass(const void* cid) const;
    const PClassInfo2* classAt(int32 index) const;

    std::atomic<int32> refCount{1};
    PFactoryInfo factoryInfo;
    ClassEntry classes[kMaxClasses];
    int32 classCount = 0;
    FUnknown* hostContext = nullptr;
};

// Defined once by each VST 3 module: a new factory (reference count 1) with the module's factory
// information and classes, or null. Called by GetPluginFactory whenever the module has no factory.
CPluginFactory* CreateModuleFactory();

// What GetPluginFactory answers: the module's factory with one more reference, made by create when
// there is none (the first call, or after the host released the last reference). Null when create
// fails or throws. Called from the host's main thread.
IPluginFactory* AcquireModuleFactory(CPluginFactory* (*create)());

} // namespace Steinberg
