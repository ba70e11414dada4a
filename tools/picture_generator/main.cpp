// picture_generator effect|synth <output folder> <regular font> <bold font>
//     draws every picture of the effect's or the synthesizer's editor into the folder as PNG
//     files, each under its entry name, and checks each against the size its editor expects.

#include "effect/resources/editor_bitmaps.h"
#include "synth/resources/synth_picture_table.h"
#include "tools/picture_generator/effect_pictures.h"
#include "tools/picture_generator/png_file.h"
#include "tools/picture_generator/synth_pictures.h"
#include "tools/resource_packer/resource_packing.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Returns 1 so that a check in main can print its reason and end the program in a single return
// statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "picture_generator: %s\n", message.c_str());
    return 1;
}

struct Expected
{
    std::string name;
    int width;
    int height;
};

// The order of the table is kept, because main pairs these entries with the drawn pictures by
// index.
std::vector<Expected> EffectExpected()
{
    std::vector<Expected> list;
    for (const Tovrik::EditorBitmapSpec& spec : Tovrik::kEditorBitmaps)
        list.push_back({spec.name, spec.width, spec.height});
    return list;
}

// The synthesizer's table has ids instead of names, so the file name is built from the id: 12
// becomes 12.png.
std::vector<Expected> SynthExpected()
{
    std::vector<Expected> list;
    for (const OSVEL::SynthPictureSpec& spec : OSVEL::kSynthPictures)
        list.push_back({std::to_string(spec.id) + ".png", spec.width, spec.height});
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's own name is skipped, so the four arguments sit at indexes 0 to 3.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() != 4 || (arguments[0] != "effect" && arguments[0] != "synth"))
        return Fail("usage: picture_generator effect|synth <output folder> <regular font> <bold font>");
    const pictures::Font regular(arguments[2]);
    const pictures::Font bold(arguments[3]);
    if (!regular.Ok() || !bold.Ok())
        return Fail("cannot read the fonts " + arguments[2] + " and " + arguments[3]);

    const bool effect = arguments[0] == "effect";
    const std::vector<pictures::Picture> drawn =
        effect ? pictures::EffectPictures({regular, bold}) : pictures::SynthPictures({regular, bold});
    const std::vector<Expected> expected = effect ? EffectExpected() : SynthExpected();
    // Equal counts are needed before the loop, which uses one index for both lists.
    if (drawn.size() != expected.size())
        return Fail("drew " + std::to_string(drawn.size()) + " pictures for " +
                    std::to_string(expected.size()) + " names");
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        const pictures::Picture& picture = drawn[i];
        const Expected& want = expected[i];
        // A picture out of order fails here as well as one of the wrong size. The program stops at
        // the first failure, and files written before it stay in the folder.
        if (picture.name != want.name || picture.canvas.Width() != want.width ||
            picture.canvas.Height() != want.height)
            return Fail("picture " + picture.name + " does not match " + want.name);
        std::vector<uint8_t> png;
        std::string error;
        // Writing is tried only when encoding succeeded, and both steps share error, so one return
        // covers either failure. An opaque picture is encoded without alpha.
        if (!pictures::EncodePng(picture.canvas, !picture.opaque, png, error) ||
            !tools::WriteBytes(arguments[1] + "/" + picture.name, png.data(), png.size(), error))
            return Fail(picture.name + ": " + error);
    }
    return 0;
}
