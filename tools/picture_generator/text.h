#pragma once
// Captions drawn with FreeType from a font file: grey anti-aliased glyphs, light hinting, pen
// positions on whole pixels so that small captions stay crisp.

#include "tools/picture_generator/canvas.h"

#include <string>

namespace pictures
{

class Font
{
public:
    // Opens the face; Ok() tells whether it could be read.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Ok() const { return face_ != nullptr; }
    const std::string& Path() const { return path_; }

    // Advance width of text at size px, with extra pixels between the letters.
    double Width(const std::string& text, double px, double tracking = 0) const;
    // Height of a capital letter at size px (for centring captions).
    double CapHeight(double px) const;
    // Draws text with its baseline at y, starting at x.
    void Draw(Canvas& canvas, const std::string& text, double px, double x, double y, Color c,
              double tracking = 0) const;

private:
    void SetSize(double px) const;

    std::string path_;
    void* library_ = nullptr; // FT_Library
    void* face_ = nullptr;    // FT_Face
};

// The two faces a picture set is drawn with.
struct Fonts
{
    const Font& regular;
    const Font& bold;
};

enum class Align
{
    Left,
    Centre,
    Right
};

// Draws text centred vertically (by its capitals) in box, aligned horizontally within it.
void DrawCaption(Canvas& canvas, const Font& font, const std::string& text, double px, const Rect& box,
                 Color c, Align align = Align::Centre, double tracking = 0);

} // namespace pictures
