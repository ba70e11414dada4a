#include "effect/gui/font_desc.h"

#include "effect/framework/resource_archive.h"
#include "effect/resources/font_archive.h"

#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

std::unique_ptr<char[]> CopyName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
    if (copy)
        std::memcpy(copy.get(), name, length + 1);
    return copy;
}

} // namespace

std::unique_ptr<uint8_t[]> LoadEmbeddedFont(const char* name, uint32_t& size)
{
    size = 0;
    if (name == nullptr)
        return nullptr;
    // Unpacked once, apart from the process-wide archive: making a font (the start-up fonts are
    // made on first use, which may fall between the editor's loading of its picture archive and
    // the loads from it) never changes which archive the process-wide lookups answer from.
    static const struct UnpackedFonts
    {
        UnpackedFonts()
        {
            archive.Read(Tovrik::kFontArchive, static_cast<int32_t>(Tovrik::kFontArchiveSize));
        }
        Tovrik::ResourceArchive archive;
    } fonts;
    int32_t entrySize = 0;
    const void* entry = fonts.archive.Find(name, &entrySize);
    if (entry == nullptr || entrySize <= 0)
        return nullptr;
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[static_cast<size_t>(entrySize)]);
    if (!copy)
        return nullptr;
    std::memcpy(copy.get(), entry, static_cast<size_t>(entrySize));
    size = static_cast<uint32_t>(entrySize);
    return copy;
}

CFontDesc::CFontDesc(const char* name, const double& size, int renderingMode)
    : name(CopyName(name)), size(size), renderingMode(renderingMode)
{
    fontData = LoadEmbeddedFont(name, fontDataSize);
}

CFontDesc::CFontDesc(const CFontDesc& other)
    : CBaseObject(other), name(CopyName(other.name.get())), size(other.size), style(other.style)
{
}

CFontDesc& CFontDesc::operator=(const CFontDesc& other)
{
    if (this != &other)
    {
        name = CopyName(other.name.get());
        size = other.size;
        style = other.style;
    }
    return *this;
}

CFontDesc::~CFontDesc() = default;

void CFontDesc::setName(const char* newName)
{
    name = CopyName(newName);
}

void CFontDesc::getFontData(const uint8_t*& data, uint32_t& dataSize) const
{
    data = fontData.get();
    dataSize = fontDataSize;
}

void CFontDesc::freeFontData()
{
    fontData.reset();
    fontDataSize = 0;
}

bool CFontDesc::operator==(const CFontDesc& other) const
{
    const char* mine = name.get();
    const char* theirs = other.name.get();
    const bool sameName =
        (mine == nullptr || theirs == nullptr) ? mine == theirs : std::strcmp(mine, theirs) == 0;
    return sameName && size == other.size && style == other.style;
}

} // namespace Tessim
