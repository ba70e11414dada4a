#pragma once
// A font of the GUI: the name of its file in the embedded font archive, its size in pixels, its
// glyph rendering mode (0 mono, 1 grey, 2 sub-pixel, 3 outline) and its own copy of the font
// file, which a render context's glyph engine reads for as long as it keeps the face open (faces
// are known by name: the first bytes given for a name are the ones used).
//
// Threads: GUI thread only; the start-up fonts are made while the library loads.

#include "effect/gui/base_object.h"

#include <cstdint>
#include <memory>

namespace Tessim
{

class CFontDesc : public CBaseObject
{
public:
    // The font file is copied from the font archive; an unknown name leaves no data.
    CFontDesc(const char* name, const double& size, int renderingMode);
    // Copies name, size and style, not the font data or the rendering mode.
    CFontDesc(const CFontDesc& other);
    CFontDesc& operator=(const CFontDesc& other);
    ~CFontDesc() override;

    // A null name leaves the font without one.
    void setName(const char* name);
    const char* getName() const { return name.get(); }
    void setSize(double size) { this->size = size; }
    double getSize() const { return size; }
    // Kept and compared; nothing draws by it.
    void setStyle(int style) { this->style = style; }
    int getStyle() const { return style; }
    int getRenderingMode() const { return renderingMode; }

    void getFontData(const uint8_t*& data, uint32_t& dataSize) const;
    void freeFontData();

    // Same name (byte for byte), size and style.
    bool operator==(const CFontDesc& other) const;
    bool operator!=(const CFontDesc& other) const { return !(*this == other); }

private:
    std::unique_ptr<char[]> name;
    double size = 0.0;
    int32_t style = 0;
    std::unique_ptr<uint8_t[]> fontData;
    uint32_t fontDataSize = 0;
    int32_t renderingMode = 0;
};

// A copy of the font file called name in the embedded font archive, with its size; null and 0
// for a null name or one the archive does not hold. The archive is unpacked once and kept for
// the whole run, so every font reads from the same unpacked entries; the process-wide resource
// archive is left as it is.
std::unique_ptr<uint8_t[]> LoadEmbeddedFont(const char* name, uint32_t& size);

} // namespace Tessim
