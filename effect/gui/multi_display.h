#pragma once
// The large display of the effect editor. So far it carries only its frame-ready flag: set when
// a full frame of captured samples has been stored, cleared when that frame has been drawn.

namespace Tessim
{

class CMultiDisplay
{
public:
    bool isFrameReady() const { return frameReady; }

private:
    friend void SetFrameReady(CMultiDisplay& display, bool ready);

    bool frameReady = false;
};

// Writes the display's frame-ready flag and touches nothing else.
void SetFrameReady(CMultiDisplay& display, bool ready);

} // namespace Tessim
