#pragma once
// Field-by-field access to numbers stored or exchanged in a fixed byte order, whatever the
// machine's: a record is never written or read as a raw struct. Header-only, so any folder
// (the plug-ins, the SDK layers, the test host) can use it without linking anything.

#include <cstdint>
#include <cstring>

namespace os
{

// Little-endian: the least significant byte first.

inline void StoreU16LE(uint8_t* at, uint16_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

inline uint16_t LoadU16LE(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline void StoreU32LE(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t LoadU32LE(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline void StoreU64LE(uint8_t* at, uint64_t v)
{
    StoreU32LE(at, static_cast<uint32_t>(v));
    StoreU32LE(at + 4, static_cast<uint32_t>(v >> 32));
}

inline uint64_t LoadU64LE(const uint8_t* at)
{
    return static_cast<uint64_t>(LoadU32LE(at)) | static_cast<uint64_t>(LoadU32LE(at + 4)) << 32;
}

// A signed 24-bit number, as 24-bit PCM samples are stored.
inline int32_t LoadI24LE(const uint8_t* at)
{
    const uint32_t bits =
        static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16;
    return static_cast<int32_t>(bits ^ 0x800000u) - 0x800000;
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

// Big-endian: the most significant byte first.

inline void StoreU16BE(uint8_t* at, uint16_t v)
{
    at[0] = static_cast<uint8_t>(v >> 8);
    at[1] = static_cast<uint8_t>(v);
}

inline uint16_t LoadU16BE(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

inline void StoreU32BE(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
}

inline uint32_t LoadU32BE(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | static_cast<uint32_t>(at[3]);
}

inline void StoreU64BE(uint8_t* at, uint64_t v)
{
    StoreU32BE(at, static_cast<uint32_t>(v >> 32));
    StoreU32BE(at + 4, static_cast<uint32_t>(v));
}

inline uint64_t LoadU64BE(const uint8_t* at)
{
    return static_cast<uint64_t>(LoadU32BE(at)) << 32 | static_cast<uint64_t>(LoadU32BE(at + 4));
}

inline void StoreI32BE(uint8_t* at, int32_t v)
{
    StoreU32BE(at, static_cast<uint32_t>(v));
}

inline int32_t LoadI32BE(const uint8_t* at)
{
    return static_cast<int32_t>(LoadU32BE(at));
}

// A four-character code as the number whose big-endian bytes are its characters
// ('Vmex' -> 0x566D6578).
constexpr uint32_t FourCharCode(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(d));
}

constexpr uint32_t FourCharCode(const char (&code)[5])
{
    return FourCharCode(code[0], code[1], code[2], code[3]);
}

} // namespace os
