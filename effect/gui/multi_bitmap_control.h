#pragma once
// What controls drawn from a film strip (one picture of equal frames stacked downwards) know
// of it: the height of one frame and how many frames there are.
//
// Threads: GUI thread only.

#include <cstdint>

namespace Tessim
{

class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() = default;
    virtual void setHeightOfOneImage(const double& height) { heightOfOneImage = height; }
    virtual double getHeightOfOneImage() const { return heightOfOneImage; }
    // One frame as high as the control, for a control that is a view.
    virtual void autoComputeHeightOfOneImage();

protected:
    double heightOfOneImage = 0.0;
    int32_t subPixmaps = 0;
};

} // namespace Tessim
