#pragma once
// A block of 32-bit pixels (blue, green, red, alpha in memory order), width × 4 bytes a row,
// zero-filled when made. The block itself has no row order: a draw context's back buffer keeps
// its rows bottom-up and attaches its render context with a negative stride, so row 0 is the top
// of the picture; a bitmap keeps its rows top first.
//
// Threads: GUI thread only.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tessim
{

class PixelMap
{
public:
    // Pictures larger than this either way are refused, so that the byte count cannot overflow.
    static constexpr uint32_t kMaxSide = 1u << 15;

    PixelMap() = default;
    PixelMap(const PixelMap&) = delete;
    PixelMap& operator=(const PixelMap&) = delete;

    // Replaces the pixels by width × height transparent black ones; false, with no pixels, for an
    // empty or too large size or when the memory is not there.
    bool create(uint32_t width, uint32_t height);
    void destroy();

    bool empty() const { return pixels == nullptr; }
    uint8_t* buffer() { return pixels.get(); }
    const uint8_t* buffer() const { return pixels.get(); }
    uint32_t width() const { return widthValue; }
    uint32_t height() const { return heightValue; }
    int32_t rowBytes() const { return static_cast<int32_t>(widthValue * 4); }
    size_t byteCount() const { return static_cast<size_t>(widthValue) * heightValue * 4; }

private:
    std::unique_ptr<uint8_t[]> pixels;
    uint32_t widthValue = 0;
    uint32_t heightValue = 0;
};

} // namespace Tessim
