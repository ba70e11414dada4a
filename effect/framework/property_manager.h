#pragma once
// Creates, owns and indexes the parameters of one plug-in: the list of all of them, the list of
// the automatable ones (the list the host sees: host index i is element i), lookups by key and
// id, notification switched for all, and the parameter chunk that stores every key and value.
//
// Threads and lifetime: no lock; the owner calls it from the thread that owns the parameters at
// that moment (set-up and state calls). Its destructor deletes the parameters it created, so
// every listener must be gone first.

#include "effect/framework/parameter.h"
#include "effect/platform/pointer_array.h"

#include <cstdint>

namespace Tovrik
{

// The static description a parameter is built from.
struct ParamDescriptor
{
    const char* key;
    const char* shortLabel;
    const char* longName;
    const char* unitText;
    float min;
    float max;
    float initialValue;
    float defaultValue;
    uint8_t automatable;
    float skew;
    int32_t displayType;
    int32_t id;
    uint8_t flag;
};

// The same with its texts inline; a parameter built from it keeps pointers into the record.
struct ParameterInfo
{
    char key[128];
    char shortLabel[30];
    char longName[30];
    char unitText[32];
    float min;
    float max;
    float initialValue;
    float defaultValue;
    uint8_t automatable;
    float skew;
    int32_t displayType;
    int32_t id;
    uint8_t flag;
};

class CPropertyManager
{
public:
    // Parameter chunk layout.
    static constexpr int32_t kChunkHeaderSize = 48;
    static constexpr int32_t kChunkEntrySize = 64;
    static constexpr int32_t kChunkVersion = 0x1000;
    static constexpr int32_t kNameSize = 20;
    // Largest payload a chunk may unpack to; far above any real parameter set.
    static constexpr int64_t kMaxUnpackedSize = 4 << 20;

    CPropertyManager();
    virtual ~CPropertyManager();
    CPropertyManager(const CPropertyManager&) = delete;
    CPropertyManager& operator=(const CPropertyManager&) = delete;

    // The chunk's tag; at most 19 characters are kept, so the stored tag is always terminated.
    void SetName(const char* name);
    const char* GetName() const { return name_; }

    CParameter* CreateParameter(const ParamDescriptor* descriptor);
    // Null when a text of the record has no terminator inside its field.
    CParameter* CreateParameterFromInfo(const ParameterInfo* info);
    bool RegisterParameter(CParameter* parameter);
    void UnregisterParameter(CParameter* parameter);
    void UnregisterParameterAt(int32_t index);
    void UnregisterParameterByName(const char* key);
    void UnregisterParameterById(int32_t id);

    int32_t GetParameterCount() const { return all_.count; }
    CParameter* GetParameter(int32_t i) const;
    int32_t GetAutomatableCount() const { return automatable_.count; }
    CParameter* GetAutomatableParameter(int32_t i) const;
    CParameter* FindParameterByName(const char* key) const;
    CParameter* FindParameterById(int32_t id) const;

    void DisableNotifyAll();
    // Notify on for every parameter, each listener then called once.
    void EnableNotifyAll();

    // Builds the chunk of every parameter; the buffer stays the manager's until the next build.
    // Returns its size, 0 (out untouched) when memory runs out.
    int32_t BuildParameterChunk(void** out);
    // Finds the chunk by its tag inside data and applies it. Anything inconsistent refuses the
    // whole chunk and leaves every parameter as it was (result false).
    bool ReadParameterChunk(const void* data, int32_t size);

    void DisableCompression() { compress_ = false; }
    void SetMinVersion(int32_t version) { minVersion_ = version; }
    void SetMaxVersion(int32_t version) { maxVersion_ = version; }

private:
    void InitFromDescriptor(CParameter* parameter, const ParamDescriptor& descriptor);
    CParameter* AdoptNew(const ParamDescriptor& descriptor);

    char name_[kNameSize] = {};
    PointerArray all_;
    PointerArray automatable_;
    PointerArray owned_;
    uint8_t* chunkBuffer_ = nullptr;
    bool compress_ = true;
    bool checkVersion_ = true;
    int32_t minVersion_ = 0;
    int32_t maxVersion_ = 16777215;
};

} // namespace Tovrik
