// draw_synth_pictures <output folder> <regular font> <bold font>
//     draws the synthesizer editor's pictures into the folder, each as "<resource id>.png"

#include "synth/resources/synth_picture_table.h"
#include "tools/picture_generator/picture_files.h"
#include "tools/picture_generator/synth_pictures.h"

#include <string>

int main(int argc, char** argv)
{
    std::vector<pictures::ExpectedPicture> expected;
    for (const OSVEL::SynthPictureSpec& spec : OSVEL::kSynthPictures)
        expected.push_back({std::to_string(spec.id) + ".png", spec.width, spec.height});
    return pictures::RunPictureProgram(argc, argv, pictures::SynthPictures, expected);
}
