#pragma once
// Byte images the preset tests feed the plug-in, built field by field as the releases that
// wrote them did: chunks of every version, older archives, and program and bank files.

#include "os/byte_order.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace synthtest
{

using Bytes = std::vector<uint8_t>;

// A whole file (nothing for a file that cannot be read), and a file made of bytes.
inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends little-endian fields.
class ByteWriter
{
public:
    ByteWriter& U8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    ByteWriter& I16(int16_t v)
    {
        uint8_t b[2];
        os::StoreU16LE(b, static_cast<uint16_t>(v));
        bytes.insert(bytes.end(), b, b + 2);
        return *this;
    }
    ByteWriter& I32(int32_t v)
    {
        uint8_t b[4];
        os::StoreI32LE(b, v);
        bytes.insert(bytes.end(), b, b + 4);
        return *this;
    }
    ByteWriter& U32(uint32_t v) { return I32(static_cast<int32_t>(v)); }
    ByteWriter& F32(float v)
    {
        uint8_t b[4];
        os::StoreFloatLE(b, v);
        bytes.insert(bytes.end(), b, b + 4);
        return *this;
    }
    ByteWriter& Raw(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    // An archive string: a length byte and one-byte characters.
    ByteWriter& Str(const std::string& text)
    {
        U8(static_cast<uint8_t>(text.size()));
        return Raw(text.data(), text.size());
    }
    // The wide form: 255, two signal bytes, a length byte and two-byte characters.
    ByteWriter& WideStr(const std::string& text)
    {
        U8(255).U8(0xFF).U8(0xFE).U8(static_cast<uint8_t>(text.size()));
        for (char c : text)
            U8(static_cast<uint8_t>(c)).U8(0);
        return *this;
    }

    Bytes bytes;
};

// The value chunks give parameter i of program p when the test does not care which.
inline float ChunkValue(int32_t program, int32_t index)
{
    return static_cast<float>((program * 7 + index * 3) % 101) / 100.0f;
}

struct ChunkLayout
{
    uint32_t version = 2202;
    uint32_t programCount = 512;
    uint32_t current = 0;
};

// A chunk of the given version: 16-byte header for 2000, 20 otherwise; 242 values per record
// below 2020, 243 from then on; program p named "Program p" with the values ChunkValue(p, i).
inline Bytes MakeChunk(const ChunkLayout& layout)
{
    ByteWriter w;
    w.U32(0x6D617231).U32(layout.version).U32(layout.programCount).U32(243);
    if (layout.version != 2000)
        w.U32(layout.current);
    const int32_t values = layout.version < 2020 ? 242 : 243;
    const int32_t programs = layout.programCount == 1 ? 1 : 512;
    for (int32_t p = 0; p < programs; ++p)
    {
        for (int32_t i = 0; i < values; ++i)
            w.F32(ChunkValue(p, i));
        char name[36] = {};
        std::snprintf(name, sizeof name, "Program %d", p);
        w.Raw(name, sizeof name);
    }
    return w.bytes;
}

// Where record p of a chunk made by MakeChunk begins.
inline size_t RecordOffset(const ChunkLayout& layout, int32_t program)
{
    const size_t header = layout.version == 2000 ? 16 : 20;
    const size_t record = layout.version < 2020 ? 1004 : 1008;
    return header + static_cast<size_t>(program) * record;
}

inline void StoreValue(Bytes& chunk, size_t recordOffset, int32_t index, float value)
{
    os::StoreFloatLE(&chunk[recordOffset + 4 * static_cast<size_t>(index)], value);
}

inline float LoadValue(const Bytes& chunk, size_t recordOffset, int32_t index)
{
    return os::LoadFloatLE(&chunk[recordOffset + 4 * static_cast<size_t>(index)]);
}

// A program or bank file around a chunk, its header words in big-endian order (or, with
// littleEndian, as a file written with the machine's words: the magics stay text).
inline Bytes MakeFxFile(bool program, const Bytes& chunk, const std::string& name = "",
                        bool littleEndian = false, const char* id = "mar1")
{
    const auto word = [littleEndian](Bytes& b, int32_t v)
    {
        uint8_t w[4];
        if (littleEndian)
            os::StoreI32LE(w, v);
        else
            os::StoreI32BE(w, v);
        b.insert(b.end(), w, w + 4);
    };
    Bytes b;
    b.insert(b.end(), {'C', 'c', 'n', 'K'});
    word(b, static_cast<int32_t>(chunk.size()) + (program ? 52 : 152));
    const char* magic = program ? "FPCh" : "FBCh";
    b.insert(b.end(), magic, magic + 4);
    word(b, 1);
    // The id's characters in the file's word order.
    if (littleEndian)
        b.insert(b.end(), {static_cast<uint8_t>(id[3]), static_cast<uint8_t>(id[2]),
                           static_cast<uint8_t>(id[1]), static_cast<uint8_t>(id[0])});
    else
        b.insert(b.end(), id, id + 4);
    word(b, 1);
    word(b, program ? 243 : 512);
    Bytes middle(program ? 28 : 128, 0);
    std::memcpy(middle.data(), name.data(), std::min<size_t>(name.size(), 27));
    b.insert(b.end(), middle.begin(), middle.end());
    word(b, static_cast<int32_t>(chunk.size()));
    b.insert(b.end(), chunk.begin(), chunk.end());
    return b;
}

} // namespace synthtest
