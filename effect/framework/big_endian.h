#pragma once
// Field-by-field access to the big-endian numbers of the preset files (FXP programs and the
// product's own preset files): every 32-bit field is written and read byte by byte.

#include <cstdint>

namespace Tovrik
{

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

inline void StoreI32BE(uint8_t* at, int32_t v)
{
    StoreU32BE(at, static_cast<uint32_t>(v));
}

inline int32_t LoadI32BE(const uint8_t* at)
{
    return static_cast<int32_t>(LoadU32BE(at));
}

// A four-character code as the number whose big-endian bytes are its characters.
constexpr uint32_t FourCharCode(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(d));
}

} // namespace Tovrik
