#pragma once
// An edit gesture that controls bound straight to a framework parameter send to the frame under
// the parameter's identifier instead of their tag, without telling their control listener: one
// end for each begin, under the identifier the begin used.
//
// Threads: GUI thread only.

#include "effect/framework/parameter.h"
#include "effect/gui/frame.h"

#include <cstdint>

namespace Tessim
{

class ParameterGesture
{
public:
    // Nothing while one is under way, or without a frame or a parameter.
    void begin(CFrame* frame, const Tovrik::CParameter* parameter)
    {
        if (open || frame == nullptr || parameter == nullptr)
            return;
        open = true;
        id = parameter->id;
        frame->beginEdit(id);
    }
    // Nothing without one under way.
    void end(CFrame* frame)
    {
        if (!open)
            return;
        open = false;
        if (frame != nullptr)
            frame->endEdit(id);
    }
    bool isOpen() const { return open; }

private:
    bool open = false;
    int32_t id = 0;
};

} // namespace Tessim
