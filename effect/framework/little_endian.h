#pragma once
// Field-by-field access to the framework's stored formats, which are little-endian whatever
// the machine: a record is never written or read as a raw struct.

#include <cstdint>
#include <cstring>

namespace Tovrik
{

inline void StoreU32LE(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t LoadU32LE(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

inline void StoreI32LE(uint8_t* at, int32_t v)
{
    StoreU32LE(at, static_cast<uint32_t>(v));
}

inline int32_t LoadI32LE(const uint8_t* at)
{
    return static_cast<int32_t>(LoadU32LE(at));
}

inline void StoreFloatLE(uint8_t* at, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    StoreU32LE(at, bits);
}

inline float LoadFloatLE(const uint8_t* at)
{
    const uint32_t bits = LoadU32LE(at);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace Tovrik
