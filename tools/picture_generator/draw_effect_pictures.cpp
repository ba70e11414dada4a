// draw_effect_pictures <output folder> <regular font> <bold font>
//     draws the effect editor's pictures into the folder, each under its archive entry name

#include "effect/resources/editor_bitmaps.h"
#include "tools/picture_generator/effect_pictures.h"
#include "tools/picture_generator/picture_files.h"

int main(int argc, char** argv)
{
    std::vector<pictures::ExpectedPicture> expected;
    for (const Tovrik::EditorBitmapSpec& spec : Tovrik::kEditorBitmaps)
        expected.push_back({spec.name, spec.width, spec.height});
    return pictures::RunPictureProgram(argc, argv, pictures::EffectPictures, expected);
}
