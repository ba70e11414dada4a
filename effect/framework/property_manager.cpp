#include "effect/framework/property_manager.h"

#include "effect/framework/packed_payload.h"
#include "os/byte_order.h"

#include <cstring>
#include <memory>
#include <new>

namespace Tovrik
{

namespace
{

using os::LoadFloatLE;
using os::LoadI32LE;
using os::StoreFloatLE;
using os::StoreI32LE;

constexpr int kKeyField = 52;
// Header fields of the parameter chunk: the tag, the packed payload's fields, the entries' size
// and count.
constexpr int kTagOffset = 0;
constexpr int kPackedFieldsOffset = 20;
constexpr int kEntrySizeOffset = 40;
constexpr int kEntryCountOffset = 44;
static_assert(kPackedFieldsOffset + PackedHeader::kFieldsSize == kEntrySizeOffset, "header fields");
// Entry field offsets.
constexpr int kValueOffset = 52;
constexpr int kMinOffset = 56;
constexpr int kMaxOffset = 60;

static_assert(kKeyField == kParameterKeyField, "the entry's key field is the parameter's key field");

CParameter* At(const PointerArray& array, int32_t i)
{
    if (i < 0 || i >= array.count)
        return nullptr;
    return static_cast<CParameter*>(array.storage[i]);
}

void RemoveFromLists(PointerArray* all, PointerArray* automatable, CParameter* parameter)
{
    if (parameter == nullptr)
        return;
    PointerArrayRemove(all, parameter);
    PointerArrayRemove(automatable, parameter);
}

bool IsTerminatedWithin(const char* field, size_t size)
{
    return std::memchr(field, '\0', size) != nullptr;
}

} // namespace

CPropertyManager::CPropertyManager()
{
    SetName("ppCh");
}

CPropertyManager::~CPropertyManager()
{
    delete[] chunkBuffer_;
    for (int32_t i = 0; i < owned_.count; ++i)
        delete static_cast<CParameter*>(owned_.storage[i]);
    PointerArrayClear(&owned_);
    PointerArrayClear(&all_);
    PointerArrayClear(&automatable_);
}

void CPropertyManager::SetName(const char* name)
{
    if (name == nullptr)
        return;
    std::memset(name_, 0, sizeof name_);
    std::memcpy(name_, name, strnlen(name, kNameSize - 1));
}

void CPropertyManager::InitFromDescriptor(CParameter* parameter, const ParamDescriptor& descriptor)
{
    parameter->id = descriptor.id;
    if (descriptor.shortLabel != nullptr)
        parameter->shortLabel = descriptor.shortLabel;
    if (descriptor.longName != nullptr)
        parameter->longName = descriptor.longName;
    SetKey(parameter, descriptor.key);
    parameter->max = descriptor.max;
    parameter->min = descriptor.min;
    parameter->displayType = descriptor.displayType;
    parameter->skew = descriptor.skew;
    if (descriptor.unitText != nullptr)
        parameter->unitText = descriptor.unitText;
    parameter->automatable = descriptor.automatable != 0;
    SetValue(parameter, descriptor.initialValue, nullptr);
    SetDefault(parameter, descriptor.defaultValue);
    parameter->flag = descriptor.flag;
}

CParameter* CPropertyManager::AdoptNew(const ParamDescriptor& descriptor)
{
    std::unique_ptr<CParameter> parameter(new (std::nothrow) CParameter);
    if (!parameter)
        return nullptr;
    InitFromDescriptor(parameter.get(), descriptor);
    if (!PointerArrayAppend(&owned_, parameter.get()))
        return nullptr;
    CParameter* created = parameter.release();
    RegisterParameter(created);
    return created;
}

CParameter* CPropertyManager::CreateParameter(const ParamDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return nullptr;
    return AdoptNew(*descriptor);
}

CParameter* CPropertyManager::CreateParameterFromInfo(const ParameterInfo* info)
{
    if (info == nullptr || !IsTerminatedWithin(info->key, sizeof info->key) ||
        !IsTerminatedWithin(info->shortLabel, sizeof info->shortLabel) ||
        !IsTerminatedWithin(info->longName, sizeof info->longName) ||
        !IsTerminatedWithin(info->unitText, sizeof info->unitText))
        return nullptr;
    const ParamDescriptor descriptor = {
        info->key,         info->shortLabel,   info->longName,     info->unitText,    info->min,
        info->max,         info->initialValue, info->defaultValue, info->automatable, info->skew,
        info->displayType, info->id,           info->flag};
    return AdoptNew(descriptor);
}

bool CPropertyManager::RegisterParameter(CParameter* parameter)
{
    if (parameter == nullptr || !PointerArrayAppend(&all_, parameter))
        return false;
    if (parameter->automatable && !PointerArrayAppend(&automatable_, parameter))
    {
        PointerArrayRemove(&all_, parameter);
        return false;
    }
    return true;
}

void CPropertyManager::UnregisterParameter(CParameter* parameter)
{
    RemoveFromLists(&all_, &automatable_, parameter);
}

void CPropertyManager::UnregisterParameterAt(int32_t index)
{
    RemoveFromLists(&all_, &automatable_, GetParameter(index));
}

void CPropertyManager::UnregisterParameterByName(const char* key)
{
    RemoveFromLists(&all_, &automatable_, FindParameterByName(key));
}

void CPropertyManager::UnregisterParameterById(int32_t id)
{
    RemoveFromLists(&all_, &automatable_, FindParameterById(id));
}

CParameter* CPropertyManager::GetParameter(int32_t i) const
{
    return At(all_, i);
}

CParameter* CPropertyManager::GetAutomatableParameter(int32_t i) const
{
    return At(automatable_, i);
}

CParameter* CPropertyManager::FindParameterByName(const char* key) const
{
    if (key == nullptr)
        return nullptr;
    for (int32_t i = 0; i < all_.count; ++i)
    {
        CParameter* parameter = At(all_, i);
        if (parameter != nullptr && std::strcmp(parameter->key, key) == 0)
            return parameter;
    }
    return nullptr;
}

CParameter* CPropertyManager::FindParameterById(int32_t id) const
{
    for (int32_t i = 0; i < all_.count; ++i)
    {
        CParameter* parameter = At(all_, i);
        if (parameter != nullptr && parameter->id == id)
            return parameter;
    }
    return nullptr;
}

void CPropertyManager::DisableNotifyAll()
{
    for (int32_t i = 0; i < all_.count; ++i)
        if (CParameter* parameter = At(all_, i))
            DisableNotify(parameter);
}

void CPropertyManager::EnableNotifyAll()
{
    for (int32_t i = 0; i < all_.count; ++i)
        if (CParameter* parameter = At(all_, i))
            EnableNotify(parameter, false);
}

int32_t CPropertyManager::BuildParameterChunk(void** out)
{
    const int32_t count = all_.count;
    if (count < 0 || count > kMaxUnpackedSize / kChunkEntrySize)
        return 0;
    const int32_t entriesSize = count * kChunkEntrySize;
    const size_t bufferSize = static_cast<size_t>(kChunkHeaderSize) + entriesSize + 76;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bufferSize]());
    std::unique_ptr<uint8_t[]> entries(new (std::nothrow) uint8_t[static_cast<size_t>(entriesSize) + 1]());
    if (!buffer || !entries)
        return 0;

    for (int32_t i = 0; i < count; ++i)
    {
        const CParameter* parameter = At(all_, i);
        if (parameter == nullptr)
            continue;
        uint8_t* entry = entries.get() + static_cast<size_t>(i) * kChunkEntrySize;
        std::memcpy(entry, parameter->key, strnlen(parameter->key, kKeyField - 1));
        StoreFloatLE(entry + kValueOffset, parameter->value);
        StoreFloatLE(entry + kMinOffset, parameter->min);
        StoreFloatLE(entry + kMaxOffset, parameter->max);
    }

    uint8_t* header = buffer.get();
    // Incompressible entries are stored as they are, which every reader takes as well.
    bool compressed = false;
    const int32_t storedSize = static_cast<int32_t>(PackPayload(
        entries.get(), static_cast<size_t>(entriesSize), compress_, header + kChunkHeaderSize, &compressed));

    std::memcpy(header + kTagOffset, name_, sizeof name_);
    PackedHeader{kChunkHeaderSize, kChunkVersion, compressed ? 1u : 0u, storedSize, entriesSize}.Store(
        header + kPackedFieldsOffset);
    StoreI32LE(header + kEntrySizeOffset, kChunkEntrySize);
    StoreI32LE(header + kEntryCountOffset, count);

    delete[] chunkBuffer_;
    chunkBuffer_ = buffer.release();
    if (out != nullptr)
        *out = chunkBuffer_;
    return kChunkHeaderSize + storedSize;
}

bool CPropertyManager::ReadParameterChunk(const void* data, int32_t size)
{
    if (data == nullptr || size <= 0)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const int64_t available = size;
    const int64_t tagLength = static_cast<int64_t>(std::strlen(name_));

    // The chunk may sit anywhere in the data: it starts at its terminated tag.
    int64_t start = -1;
    for (int64_t at = 0; at + tagLength + 1 <= available; ++at)
    {
        if (std::memcmp(bytes + at, name_, static_cast<size_t>(tagLength)) == 0 && bytes[at + tagLength] == 0)
        {
            start = at;
            break;
        }
    }
    if (start < 0 || available - start < kChunkHeaderSize)
        return false;

    const uint8_t* header = bytes + start;
    const PackedHeader packed = PackedHeader::Load(header + kPackedFieldsOffset);
    const int32_t version = static_cast<int32_t>(packed.version);
    const int64_t unpackedSize = packed.unpackedSize;
    const int64_t entrySize = LoadI32LE(header + kEntrySizeOffset);
    const int64_t entryCount = LoadI32LE(header + kEntryCountOffset);

    if (checkVersion_ && (version < minVersion_ || version > maxVersion_))
        return false;
    // The entries follow the format's header; other bytes may follow the chunk, as they may
    // come before it.
    if (!packed.Fits(kChunkHeaderSize, kMaxUnpackedSize) || packed.End() > available - start)
        return false;
    if (unpackedSize <= 0 || entrySize < kChunkEntrySize || entryCount <= 0 ||
        entrySize * entryCount != unpackedSize)
        return false;

    std::unique_ptr<uint8_t[]> entries(new (std::nothrow) uint8_t[static_cast<size_t>(unpackedSize)]);
    if (!entries || !UnpackPayload(header + kChunkHeaderSize, static_cast<size_t>(packed.payloadSize),
                                   packed.compressed == 1, entries.get(), static_cast<size_t>(unpackedSize)))
        return false;

    // Every entry is checked before any value is applied, so a refusal changes nothing.
    for (int64_t i = 0; i < entryCount; ++i)
    {
        const char* key = reinterpret_cast<const char*>(entries.get() + i * entrySize);
        if (!IsTerminatedWithin(key, kKeyField))
            return false;
    }
    for (int64_t i = 0; i < entryCount; ++i)
    {
        const uint8_t* entry = entries.get() + i * entrySize;
        CParameter* parameter = FindParameterByName(reinterpret_cast<const char*>(entry));
        if (parameter != nullptr)
            SetValue(parameter, LoadFloatLE(entry + kValueOffset), nullptr);
    }
    return true;
}

} // namespace Tovrik
