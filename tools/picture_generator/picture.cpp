/*
 * Builds pictures out of other canvases, by stacking frames or by cutting out a rectangle.
 */
#include "tools/picture_generator/picture.h"

namespace pictures
{

Canvas FilmStrip(int width, int frameHeight, int frames, const std::function<void(Canvas&, int frame)>& draw)
{
    Canvas strip(width, frameHeight * frames);
    for (int i = 0; i < frames; ++i)
    {
        Canvas frame(width, frameHeight);
        draw(frame, i);
        strip.Draw(frame, 0, frameHeight * i);
    }
    return strip;
}

Canvas Crop(const Canvas& from, int left, int top, int right, int bottom)
{
    Canvas part(right - left, bottom - top);
    // The negative offset puts (left, top) at the origin: cutting 10, 20, 40, 60 gives a 30 by 40
    // canvas.
    part.Draw(from, -left, -top);
    return part;
}

} // namespace pictures
