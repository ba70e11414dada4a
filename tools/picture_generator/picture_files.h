#pragma once
// The command both picture programs run: draw one editor's pictures with the fonts it is given
// and write each into a folder as a PNG file under its entry name, checked against the name and
// size its editor expects.

#include "tools/picture_generator/picture.h"
#include "tools/picture_generator/text.h"

#include <functional>
#include <string>
#include <vector>

namespace pictures
{

struct ExpectedPicture
{
    std::string name;
    int width;
    int height;
};

// program <output folder> <regular font> <bold font>; returns the exit status.
int RunPictureProgram(int argc, char** argv, const std::function<std::vector<Picture>(const Fonts&)>& draw,
                      const std::vector<ExpectedPicture>& expected);

} // namespace pictures
