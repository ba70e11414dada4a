/*
 * Runs a picture program from its command line to its files. The caller supplies the drawing
 * function and the expected list; the fonts are loaded first, then everything is drawn, and only
 * then are the pictures compared, encoded and written one after another. The first failure ends
 * the run with a message and status 1, and files already written remain.
 */
#include "tools/picture_generator/picture_files.h"

#include "os/files.h"
#include "tools/picture_generator/png_file.h"

#include <cstdio>

namespace pictures
{

namespace
{

int Fail(const char* program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return 1;
}

} // namespace

int RunPictureProgram(int argc, char** argv, const std::function<std::vector<Picture>(const Fonts&)>& draw,
                      const std::vector<ExpectedPicture>& expected)
{
    const char* program = argc > 0 ? argv[0] : "pictures";
    // argc counts the program name too, so three arguments make four.
    if (argc != 4)
        return Fail(program, "usage: <output folder> <regular font> <bold font>");
    const std::string folder = argv[1];
    const Font regular(argv[2]);
    const Font bold(argv[3]);
    if (!regular.Ok() || !bold.Ok())
        return Fail(program, std::string("cannot read the fonts ") + argv[2] + " and " + argv[3]);

    const std::vector<Picture> drawn = draw({regular, bold});
    // The two lists are matched by position, so draw must return its pictures in the order of
    // expected.
    if (drawn.size() != expected.size())
        return Fail(program, "drew " + std::to_string(drawn.size()) + " pictures for " +
                                 std::to_string(expected.size()) + " names");
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        const Picture& picture = drawn[i];
        const ExpectedPicture& want = expected[i];
        if (picture.name != want.name || picture.canvas.Width() != want.width ||
            picture.canvas.Height() != want.height)
            return Fail(program, "picture " + picture.name + " does not match " + want.name);
        std::vector<uint8_t> png;
        std::string error;
        if (!EncodePng(picture.canvas, !picture.opaque, png, error))
            return Fail(program, picture.name + ": " + error);
        const std::string path = folder + "/" + picture.name;
        if (!os::WriteFileAtomically(path, png.data(), png.size()))
            return Fail(program, "cannot write " + path);
    }
    return 0;
}

} // namespace pictures
