/*
 * Turns a canvas into the bytes of a PNG file in memory. The canvas is first copied into tightly
 * packed rows, and libpng then hands its output piece by piece to a callback that appends it to
 * the caller's vector.
 */
#include "tools/picture_generator/png_file.h"

#include <csetjmp>
#include <png.h>

namespace pictures
{

namespace
{

void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

} // namespace

bool EncodePng(const Canvas& canvas, bool withAlpha, std::vector<uint8_t>& png, std::string& error)
{
    png.clear();
    const std::vector<uint8_t> rgba = canvas.StraightRgba();
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> rows(static_cast<size_t>(canvas.Width()) * canvas.Height() * channels);
    // p steps over four source bytes per pixel and q over three or four; without alpha the fourth
    // byte is dropped.
    for (size_t p = 0, q = 0; p < rgba.size(); p += 4, q += channels)
    {
        for (int k = 0; k < channels; ++k)
            rows[q + k] = rgba[p + k];
    }

    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr)
    {
        // This also runs when writer itself is null, which libpng accepts.
        png_destroy_write_struct(&writer, nullptr);
        error = "libpng could not start";
        return false;
    }
    // libpng reports an error by jumping back here with a non-zero value. The vectors above are
    // built before this point, so the jump skips no destructor of theirs.
    if (setjmp(png_jmpbuf(writer)))
    {
        png_destroy_write_struct(&writer, &info);
        error = "libpng refused the picture";
        return false;
    }
    png_set_write_fn(writer, &png, Append, NoFlush);
    png_set_compression_level(writer, 9);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(canvas.Width()),
                 static_cast<png_uint_32>(canvas.Height()), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    const size_t stride = static_cast<size_t>(canvas.Width()) * channels;
    for (int y = 0; y < canvas.Height(); ++y)
        png_write_row(writer, rows.data() + stride * static_cast<size_t>(y));
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
}

} // namespace pictures
