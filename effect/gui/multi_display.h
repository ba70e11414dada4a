#pragma once
// The large display of the effect editor. So far it carries only its frame-ready flag: set when
// a full frame of captured samples has been stored, cleared when that frame has been drawn.
//
// Threads: the audio thread stores a frame only while the flag is clear and then sets it; the
// editor's idle reads the frame only once it sees the flag set, and clears it when drawn. The
// flag is atomic, every write releases and every read acquires, so the frame's samples are seen
// with the flag and the next frame is not stored while the editor still reads the last one.

#include <atomic>

namespace Tessim
{

class CMultiDisplay
{
public:
    bool isFrameReady() const { return frameReady.load(std::memory_order_acquire); }

private:
    friend void SetFrameReady(CMultiDisplay& display, bool ready);

    std::atomic<bool> frameReady{false};
};

// Writes the display's frame-ready flag and touches nothing else.
void SetFrameReady(CMultiDisplay& display, bool ready);

} // namespace Tessim
