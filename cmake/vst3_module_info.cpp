// vst3_module_info <module.so> <module name> <module version> <output.json>...
//
// Loads a built VST 3 module the way a Linux host does (ModuleEntry, GetPluginFactory), asks its
// factory for the factory and class information and writes them as the moduleinfo.json that hosts
// read instead of loading the module. Exit status 0 when every file was written.

#include "os/utf16_text.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{

std::string Quote(const char* text)
{
    std::string out = "\"";
    for (const char* p = text; *p; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        }
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

std::string Utf8(const char16* text, int32 units)
{
    char buffer[512];
    os::CopyToUtf8(buffer, sizeof(buffer), text, units);
    return buffer;
}

std::string ClassIdText(const TUID cid)
{
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(hex, sizeof(hex), "%02X", static_cast<unsigned>(static_cast<unsigned char>(cid[i])));
        out += hex;
    }
    return out;
}

// One class, from the richest class information the factory offers.
std::string ClassJson(IPluginFactory* factory, int32 index, const std::string& factoryVendor)
{
    TUID cid = {};
    std::string category, name, vendor, version, sdkVersion, subCategories;
    int32 cardinality = 0;
    uint32 flags = 0;

    IPluginFactory3* factory3 = nullptr;
    IPluginFactory2* factory2 = nullptr;
    PClassInfoW infoW;
    PClassInfo2 info2;
    PClassInfo info;
    if (factory->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&factory3)) == kResultOk &&
        factory3->getClassInfoUnicode(index, &infoW) == kResultOk)
    {
        std::memcpy(cid, infoW.cid, sizeof(TUID));
        cardinality = infoW.cardinality;
        category.assign(infoW.category, strnlen(infoW.category, sizeof(infoW.category)));
        name = Utf8(infoW.name, PClassInfo::kNameSize);
        flags = infoW.classFlags;
        subCategories.assign(infoW.subCategories, strnlen(infoW.subCategories, sizeof(infoW.subCategories)));
        vendor = Utf8(infoW.vendor, PClassInfoW::kVendorSize);
        version = Utf8(infoW.version, PClassInfoW::kVersionSize);
        sdkVersion = Utf8(infoW.sdkVersion, PClassInfoW::kVersionSize);
    }
    else if (factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)) ==
                 kResultOk &&
             factory2->getClassInfo2(index, &info2) == kResultOk)
    {
        std::memcpy(cid, info2.cid, sizeof(TUID));
        cardinality = info2.cardinality;
        category.assign(info2.category, strnlen(info2.category, sizeof(info2.category)));
        name.assign(info2.name, strnlen(info2.name, sizeof(info2.name)));
        flags = info2.classFlags;
        subCategories.assign(info2.subCategories, strnlen(info2.subCategories, sizeof(info2.subCategories)));
        vendor.assign(info2.vendor, strnlen(info2.vendor, sizeof(info2.vendor)));
        version.assign(info2.version, strnlen(info2.version, sizeof(info2.version)));
        sdkVersion.assign(info2.sdkVersion, strnlen(info2.sdkVersion, sizeof(info2.sdkVersion)));
    }
    else if (factory->getClassInfo(index, &info) == kResultOk)
    {
        std::memcpy(cid, info.cid, sizeof(TUID));
        cardinality = info.cardinality;
        category.assign(info.category, strnlen(info.category, sizeof(info.category)));
        name.assign(info.name, strnlen(info.name, sizeof(info.name)));
    }
    if (factory3)
        factory3->release();
    if (factory2)
        factory2->release();

    // An empty class vendor means the factory's; the file says so explicitly.
    if (vendor.empty())
        vendor = factoryVendor;

    std::string subList;
    size_t start = 0;
    while (start < subCategories.size())
    {
        size_t end = subCategories.find('|', start);
        if (end == std::string::npos)
            end = subCategories.size();
        if (end > start)
            subList +=
                (subList.empty() ? "" : ", ") + Quote(subCategories.substr(start, end - start).c_str());
        start = end + 1;
    }

    std::string out = "    {\n";
    out += "      \"CID\": " + Quote(ClassIdText(cid).c_str()) + ",\n";
    out += "      \"Category\": " + Quote(category.c_str()) + ",\n";
    out += "      \"Name\": " + Quote(name.c_str()) + ",\n";
    out += "      \"Vendor\": " + Quote(vendor.c_str()) + ",\n";
    out += "      \"Version\": " + Quote(version.c_str()) + ",\n";
    out += "      \"SDKVersion\": " + Quote(sdkVersion.c_str()) + ",\n";
    out += "      \"Sub Categories\": [" + subList + "],\n";
    out += "      \"Class Flags\": " + std::to_string(flags) + ",\n";
    out += "      \"Cardinality\": " + std::to_string(cardinality) + ",\n";
    out += "      \"Snapshots\": []\n";
    out += "    }";
    return out;
}

std::string ModuleJson(IPluginFactory* factory, const char* moduleName, const char* moduleVersion, bool& ok)
{
    PFactoryInfo info;
    ok = factory->getFactoryInfo(&info) == kResultOk;
    const std::string vendor(info.vendor, strnlen(info.vendor, sizeof(info.vendor)));
    const std::string url(info.url, strnlen(info.url, sizeof(info.url)));
    const std::string email(info.email, strnlen(info.email, sizeof(info.email)));

    std::string out = "{\n";
    out += "  \"Name\": " + Quote(moduleName) + ",\n";
    out += "  \"Version\": " + Quote(moduleVersion) + ",\n";
    out += "  \"Factory Info\": {\n";
    out += "    \"Vendor\": " + Quote(vendor.c_str()) + ",\n";
    out += "    \"URL\": " + Quote(url.c_str()) + ",\n";
    out += "    \"E-Mail\": " + Quote(email.c_str()) + ",\n";
    out += "    \"Flags\": {\n";
    out += "      \"Unicode\": " + Bool(info.flags & PFactoryInfo::kUnicode) + ",\n";
    out += "      \"Classes Discardable\": " + Bool(info.flags & PFactoryInfo::kClassesDiscardable) + ",\n";
    out +=
        "      \"Component Non Discardable\": " + Bool(info.flags & PFactoryInfo::kComponentNonDiscardable) +
        "\n";
    out += "    }\n";
    out += "  },\n";
    out += "  \"Compatibility\": [],\n";
    out += "  \"Classes\": [\n";
    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count; ++i)
        out += ClassJson(factory, i, vendor) + (i + 1 < count ? ",\n" : "\n");
    out += "  ]\n}\n";
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s <module.so> <module name> <module version> <output.json>...\n",
                     argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        std::fprintf(stderr, "vst3_module_info: %s\n", dlerror());
        return 1;
    }
    using EntryFunction = bool (*)(void*);
    using ExitFunction = bool (*)();
    auto entry = reinterpret_cast<EntryFunction>(dlsym(library, "ModuleEntry"));
    auto exitModule = reinterpret_cast<ExitFunction>(dlsym(library, "ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(library, "GetPluginFactory"));
    int status = 1;
    if (!entry || !exitModule || !getFactory)
        std::fprintf(stderr, "vst3_module_info: %s lacks a VST 3 entry point\n", argv[1]);
    else if (!entry(library))
        std::fprintf(stderr, "vst3_module_info: ModuleEntry of %s failed\n", argv[1]);
    else
    {
        if (IPluginFactory* factory = getFactory())
        {
            bool ok = false;
            const std::string json = ModuleJson(factory, argv[2], argv[3], ok);
            factory->release();
            status = ok ? 0 : 1;
            for (int i = 4; status == 0 && i < argc; ++i)
            {
                FILE* file = std::fopen(argv[i], "wb");
                if (!file || std::fwrite(json.data(), 1, json.size(), file) != json.size())
                    status = 1;
                if (file && std::fclose(file) != 0)
                    status = 1;
                if (status != 0)
                    std::fprintf(stderr, "vst3_module_info: cannot write %s\n", argv[i]);
            }
        }
        else
            std::fprintf(stderr, "vst3_module_info: %s has no factory\n", argv[1]);
        exitModule();
    }
    dlclose(library);
    return status;
}
