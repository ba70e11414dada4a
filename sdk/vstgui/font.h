#pragma once
// CFontDesc: a font by name, size in pixels and face. The kit draws every name with Liberation
// Sans, metric-compatible with "Arial", embedded in the library (regular and bold, from
// Debian's fonts-liberation2; its licence is installed with the plug-in), so a text measures
// the same wherever the plug-in runs.
//
// The kit's three fonts are "Arial" of 12, 11 and 10 pixels; a control asks for the bold face
// of one through its own text face setting.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/kit_constants.h"
#include "sdk/vstgui/reference_counter.h"

#include <cstdint>
#include <string>

namespace VSTGUI
{

class CFontDesc : public CReferenceCounter
{
public:
    CFontDesc(const char* name = "Arial", int32_t size = 12, int32_t style = kNormalFace);

    const std::string& getName() const { return name_; }
    int32_t getSize() const { return size_; }
    int32_t getStyle() const { return style_; }
    void setSize(int32_t size) { size_ = size; }
    void setStyle(int32_t style) { style_ = style; }

private:
    std::string name_;
    int32_t size_;
    int32_t style_;
};

using CFontRef = CFontDesc*;

// They live as long as the library.
extern const CFontRef kNormalFont;        // 12 pixels
extern const CFontRef kNormalFontSmall;   // 11 pixels
extern const CFontRef kNormalFontSmaller; // 10 pixels

} // namespace VSTGUI
