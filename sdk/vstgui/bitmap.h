#pragma once
// CBitmap: a picture of the library, looked up by its resource number and decoded from PNG into
// premultiplied 32-bit pixels (blue, green, red, alpha in memory order, top row first). The kit
// knows no pictures of its own: the library that uses it installs the lookup of its resources
// once, before the first bitmap is made.
//
// Threads: the host's GUI thread (bitmaps belong to views). The lookup is installed while the
// library starts, before any editor opens.

#include "sdk/vstgui/geometry.h"
#include "sdk/vstgui/reference_counter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VSTGUI
{

class CDrawContext;

// The PNG bytes of resource id, which stay valid while the library is loaded; false when the
// library holds no such resource.
using BitmapResourceLookup = bool (*)(int32_t id, const uint8_t** data, size_t* size);
void SetBitmapResourceLookup(BitmapResourceLookup lookup);

class CBitmap : public CReferenceCounter
{
public:
    // The picture of resource id; without such a resource, or when it does not decode, the
    // bitmap is empty (0 x 0, isLoaded false) and draws nothing.
    explicit CBitmap(int32_t resourceId);
    // A picture decoded from PNG bytes in memory (empty when they do not decode).
    CBitmap(const uint8_t* png, size_t size);

    int32_t getResourceId() const { return resourceId_; }
    CCoord getWidth() const { return width_; }
    CCoord getHeight() const { return height_; }
    bool isLoaded() const { return width_ > 0 && height_ > 0; }

    // Draws the part of the picture from offset on into rect of the context (as much as both
    // hold), blended by the picture's alpha: a picture without transparent pixels is copied.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint()) const;

    // Premultiplied pixels, top row first, getWidth() * 4 bytes a row.
    const uint8_t* pixels() const { return pixels_.data(); }

private:
    void decode(const uint8_t* png, size_t size);

    int32_t resourceId_ = -1;
    CCoord width_ = 0;
    CCoord height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace VSTGUI
