#include "effect/gui/bitmap.h"

#include "effect/gui/editor_image_archive.h"

#include "effect/framework/resource_archive.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace Tessim
{

namespace
{

// libpng leaves through here on every error: back to the setjmp of the decode, silently (a
// picture that does not load is an answer, not a message on the host's console).
[[noreturn]] void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// The reader over memory; plain data, as it lives across libpng's jump.
struct MemorySource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

// A read that would pass the end fails the decode at once rather than leave libpng the bytes
// its buffer happened to hold.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    MemorySource* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (source == nullptr || length > source->size - source->position)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

void ReadFromFile(png_structp png, png_bytep out, png_size_t length)
{
    std::FILE* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (file == nullptr || std::fread(out, 1, length, file) != length)
        png_error(png, "truncated");
}

// A coordinate as a pixel index, truncated toward zero; far-off and non-finite values are kept
// within what the blits can take.
int ToPixel(double v)
{
    constexpr double kLimit = 1 << 30;
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

// The pair of libpng structures of one load, destroyed whatever happens.
struct PngReader
{
    PngReader()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
        if (png != nullptr)
            info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    bool usable() const { return png != nullptr && info != nullptr; }

    png_structp png = nullptr;
    png_infop info = nullptr;
};

} // namespace

CBitmap::CBitmap() : renderContext(new RenderContext), drawContext(renderContext.get())
{
    attachRows();
}

CBitmap::CBitmap(const char* name, bool fromFile) : CBitmap()
{
    if (fromFile)
        loadFromFile(name);
    else
        loadFromArchive(name);
}

CBitmap::CBitmap(const CResourceId& resourceId) : CBitmap()
{
    loadFromResource(resourceId);
}

CBitmap::~CBitmap() = default;

void CBitmap::attachRows()
{
    if (pixelMap.empty())
    {
        rows.attach(nullptr, 0, 0, 0);
        renderContext->attach(nullptr, 0, 0, 0);
        return;
    }
    rows.attach(pixelMap.buffer(), pixelMap.width(), pixelMap.height(), pixelMap.rowBytes());
    renderContext->attach(pixelMap.buffer(), pixelMap.width(), pixelMap.height(), pixelMap.rowBytes());
}

int32_t CBitmap::unload()
{
    rows.attach(nullptr, 0, 0, 0);
    renderContext->attach(nullptr, 0, 0, 0);
    width = 0.0;
    height = 0.0;
    loaded = false;
    return 0;
}

// Drawing

void CBitmap::blendRows(CDrawContext* context, const CRect& rect, const CPoint& offset, double sourceWidth,
                        double sourceHeight, int32_t alpha)
{
    if (context == nullptr || context->getRenderContext() == nullptr)
        return;
    const CPoint& shift = context->getOffset();
    // The last column and row given are included: a height of 10 from row 20 blends rows 20 to 29.
    context->getRenderContext()->blendImage(
        rows, ToPixel(offset.x), ToPixel(offset.y), ToPixel(sourceWidth + offset.x),
        ToPixel(sourceHeight - 0.5 + offset.y), shift.x + rect.left, shift.y + rect.top, alpha);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    blendRows(context, rect, offset, std::fabs(rect.right - rect.left), std::fabs(rect.bottom - rect.top),
              255);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    draw(context, rect, offset);
}

void CBitmap::drawAlpha(CDrawContext* context, const CRect& rect, const CPoint& offset, int32_t alpha)
{
    blendRows(context, rect, offset, rect.right - rect.left, rect.bottom - rect.top, alpha);
}

void CBitmap::drawInto(CBitmap* target, const CRect& rect, const CPoint& offset)
{
    if (target != nullptr)
        draw(&target->drawContext, rect, offset);
}

void CBitmap::drawFrom(CBitmap* source, const CRect& rect, const CPoint& offset)
{
    if (source != nullptr)
        source->drawInto(this, rect, offset);
}

void CBitmap::copyFrom(CDrawContext* context, const CRect& sourceRect, const CPoint& destination)
{
    if (context == nullptr || context->getRenderContext() == nullptr || pixelMap.empty() || !loaded)
        return;
    const RenderContext::AttachedBuffer& from = context->getRenderContext()->attachedBuffer();
    if (from.pixels == nullptr)
        return;
    // The source's rows whichever way its stride runs (a back buffer's runs bottom-up).
    agg::rendering_buffer source(from.pixels, from.width, from.height, from.stride);
    const int sourceWidth = static_cast<int>(from.width);
    const int sourceHeight = static_cast<int>(from.height);
    const int ownWidth = static_cast<int>(pixelMap.width());
    const int ownHeight = static_cast<int>(pixelMap.height());

    int x1 = ToPixel(sourceRect.left);
    int y1 = ToPixel(sourceRect.top);
    int x2 = ToPixel(sourceRect.right);
    int y2 = ToPixel(sourceRect.bottom);
    int dx = ToPixel(destination.x);
    int dy = ToPixel(destination.y);
    // Clip the source rectangle to both buffers, moving the destination with its left and top.
    if (x1 < 0)
        dx -= x1, x1 = 0;
    if (y1 < 0)
        dy -= y1, y1 = 0;
    if (dx < 0)
        x1 -= dx, dx = 0;
    if (dy < 0)
        y1 -= dy, dy = 0;
    x2 = std::min({x2, sourceWidth, x1 + (ownWidth - dx)});
    y2 = std::min({y2, sourceHeight, y1 + (ownHeight - dy)});
    if (x1 >= x2 || y1 >= y2)
        return;
    const size_t bytes = static_cast<size_t>(x2 - x1) * 4;
    for (int y = y1; y < y2; ++y)
    {
        uint8_t* to = pixelMap.buffer() + static_cast<size_t>(dy + (y - y1)) * pixelMap.rowBytes() +
                      static_cast<size_t>(dx) * 4;
        std::memcpy(to, source.row_ptr(y) + static_cast<size_t>(x1) * 4, bytes);
    }
}

// Loading

bool CBitmap::loadFromArchive(const char* name)
{
    unload();
    if (name == nullptr)
        return false;
    int32_t size = 0;
    const void* data = Tovrik::FindResource(name, &size);
    if (data == nullptr || size <= 0)
        return false;
    return loadPngFromMemory(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
}

bool CBitmap::loadFromResource(const CResourceId& resourceId)
{
    unload();
    if (!resourceId.isNamed())
        return false;
    int32_t size = 0;
    const void* data = FindEditorImage(resourceId.getName(), size);
    if (data == nullptr || size <= 0)
        return false;
    return loadPngFromMemory(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
}

bool CBitmap::create(uint32_t pictureWidth, uint32_t pictureHeight)
{
    unload();
    if (pictureWidth == 0 || pictureHeight == 0 || pictureWidth > kMaxSide || pictureHeight > kMaxSide ||
        static_cast<size_t>(pictureWidth) * pictureHeight * 4 > kMaxBytes ||
        !pixelMap.create(pictureWidth, pictureHeight))
        return false;
    width = pictureWidth;
    height = pictureHeight;
    loaded = true;
    attachRows();
    return true;
}

bool CBitmap::loadFromFile(const char* path)
{
    unload();
    if (path == nullptr)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    const bool decoded = loadPngFromFile(file);
    std::fclose(file);
    return decoded;
}

bool CBitmap::loadPngFromMemory(const uint8_t* data, size_t size)
{
    PngReader reader;
    if (!reader.usable())
        return false;
    MemorySource source{data, size, 0};
    png_set_read_fn(reader.png, &source, ReadFromMemory);
    return runDecode(reader.png, reader.info);
}

bool CBitmap::loadPngFromFile(std::FILE* file)
{
    PngReader reader;
    if (!reader.usable())
        return false;
    png_set_read_fn(reader.png, file, ReadFromFile);
    return runDecode(reader.png, reader.info);
}

bool CBitmap::runDecode(png_struct_def* png, png_info_def* info)
{
    // Nothing with a destructor lives in this frame or in decodePng, which libpng may jump out of.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        pixelMap.destroy();
        unload();
        return false;
    }
    decodePng(png, info);
    loaded = true;
    attachRows();
    return true;
}

void CBitmap::decodePng(png_struct_def* png, png_info_def* info)
{
    // Pictures larger than these are refused by png_read_info, before any row is allocated.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    png_uint_32 pictureWidth = 0;
    png_uint_32 pictureHeight = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlaceType = 0;
    png_get_IHDR(png, info, &pictureWidth, &pictureHeight, &bitDepth, &colorType, &interlaceType, nullptr,
                 nullptr);
    if (pictureWidth == 0 || pictureHeight == 0 || pictureWidth > kMaxSide || pictureHeight > kMaxSide ||
        static_cast<size_t>(pictureWidth) * pictureHeight * 4 > kMaxBytes)
        png_error(png, "picture too large");

    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(png);
    else
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (bitDepth == 16)
        png_set_strip_16(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = static_cast<size_t>(pictureWidth) * 4;
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected pixel layout");
    if (!pixelMap.create(pictureWidth, pictureHeight))
        png_error(png, "no memory for the picture");

    // Interlaced pictures come in passes, each filling in more pixels of the same rows.
    for (int pass = 0; pass < passes; ++pass)
    {
        for (png_uint_32 y = 0; y < pictureHeight; ++y)
            png_read_row(png, pixelMap.buffer() + y * rowBytes, nullptr);
    }
    png_read_end(png, nullptr);

    // Premultiplied by alpha as the image blits expect; an opaque pixel keeps its colour exactly.
    uint8_t* pixel = pixelMap.buffer();
    const size_t count = static_cast<size_t>(pictureWidth) * pictureHeight;
    for (size_t i = 0; i < count; ++i, pixel += 4)
    {
        const unsigned alpha = pixel[3];
        if (alpha == 255)
            continue;
        if (alpha == 0)
        {
            std::memset(pixel, 0, 4);
            continue;
        }
        pixel[0] = static_cast<uint8_t>((pixel[0] * alpha) >> 8);
        pixel[1] = static_cast<uint8_t>((pixel[1] * alpha) >> 8);
        pixel[2] = static_cast<uint8_t>((pixel[2] * alpha) >> 8);
    }
    width = pictureWidth;
    height = pictureHeight;
}

} // namespace Tessim
