#pragma once
// Writes the PNG files the bitmap tests decode: any colour type, bit depth and interlacing, with a
// palette and transparency where asked, into memory with libpng's own encoder.

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace guitest
{

struct PngPicture
{
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    // Rows top first, each packed as the colour type and bit depth say (16-bit samples big-endian).
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    // Palette alpha values, or the one transparent grey or RGB value.
    std::vector<uint8_t> paletteAlpha;
    bool hasTransparentColor = false;
    png_color_16 transparentColor{};
};

inline void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void NoFlush(png_structp) {}

// The encoded file; empty when libpng refuses the picture.
inline std::vector<uint8_t> EncodePng(const PngPicture& picture)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rowPointers;
    for (const std::vector<uint8_t>& row : picture.rows)
        rowPointers.push_back(const_cast<png_bytep>(row.data()));
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    if (!picture.paletteAlpha.empty())
        png_set_tRNS(png, info, picture.paletteAlpha.data(), static_cast<int>(picture.paletteAlpha.size()),
                     nullptr);
    else if (picture.hasTransparentColor)
        png_set_tRNS(png, info, nullptr, 0, &picture.transparentColor);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA picture from straight (not premultiplied) pixels, top row first.
inline std::vector<uint8_t> EncodeRgba(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    for (uint32_t y = 0; y < height; ++y)
        picture.rows.emplace_back(rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
    return EncodePng(picture);
}

namespace detail
{

inline void Put32(std::vector<uint8_t>& to, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        to.push_back(static_cast<uint8_t>(v >> shift));
}

inline void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// The signature and an 8-bit RGBA header of the given size.
inline std::vector<uint8_t> PngStart(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, width);
    Put32(header, height);
    header.insert(header.end(), {8, PNG_COLOR_TYPE_RGBA, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    return out;
}

} // namespace detail

// A PNG that is only a signature, a header, an empty image data chunk and an end: enough for a
// decoder to read the size it claims, nothing to decode.
inline std::vector<uint8_t> HeaderOnlyPng(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out = detail::PngStart(width, height);
    detail::PutChunk(out, "IDAT", {});
    detail::PutChunk(out, "IEND", {});
    return out;
}

// A whole, valid PNG of transparent pixels, compressed row by row so that even a picture of
// hundreds of megabytes is made in little memory.
inline std::vector<uint8_t> TransparentPng(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out = detail::PngStart(width, height);
    z_stream stream{};
    deflateInit(&stream, 1);
    const std::vector<uint8_t> row(static_cast<size_t>(width) * 4 + 1, 0); // filter byte 0, then pixels
    std::vector<uint8_t> compressed;
    uint8_t chunk[1 << 16];
    for (uint32_t y = 0; y <= height; ++y)
    {
        const bool last = y == height;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do
        {
            stream.next_out = chunk;
            stream.avail_out = sizeof(chunk);
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    detail::PutChunk(out, "IDAT", compressed);
    detail::PutChunk(out, "IEND", {});
    return out;
}

} // namespace guitest
