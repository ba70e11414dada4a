/*
 * Checks how a display turns its value or text into pixels and when it asks to be redrawn. Several
 * tests draw the control into one context and the expected result by hand into another, then
 * compare the two; the background and border tests read single pixels. Setters are checked through
 * the dirty flag, which a change raises and draw clears. Copies are checked for what they share,
 * such as the font, and what they hold for themselves, such as a label's text.
 */
#include "effect/gui/param_display.h"

#include "effect/gui/font_desc.h"
#include "effect/gui/startup_fonts.h"
#include "effect/gui/text_label.h"
#include "tests/effect/gui/control_rig.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace
{

using guitest::Bgra;
using Context = guitest::FrameRig::Context;
using Tessim::CColor;
using Tessim::CParamDisplay;
using Tessim::CRect;
using Tessim::CTextLabel;

// Bgra lists blue, green, red and alpha, while CColor starts with red: CColor(200, 0, 0, 255)
// reads back as {0, 0, 200, 255}.
constexpr Bgra kClear{0, 0, 0, 0};
const CRect kSize(20.5, 20.5, 120.5, 40.5);

// The text as a display draws it: its font, in its colour, centred in its rectangle.
void DrawReference(Context& c, const char* text, const CRect& rect = kSize,
                   CColor colour = Tessim::ColorWhite)
{
    // No clip is set here. A test whose reference could reach past the display's edge sets one on
    // the context first.
    c->setFont(&Tessim::StartupFont4(), 0);
    c->setFontColor(colour);
    c->drawString(text, rect, true, Tessim::TextAlignCenter);
}

// A transparent display draws its text and nothing else.
struct Display : CParamDisplay
{
    explicit Display(int32_t style = 0) : CParamDisplay(kSize, style) { setTransparency(true); }
};

struct LocaleGuard
{
    // setlocale changes the whole process. The destructor also runs when a skip leaves the test
    // early, so later tests get their decimal point back.
    ~LocaleGuard() { setlocale(LC_NUMERIC, "C"); }
};

TEST(ParamDisplay, ShowsItsValueWithTwoDecimalsInAnyLocale)
{
    LocaleGuard guard;
    // German numbers use a decimal comma, which the C library's formatting follows, but the
    // display must still show 0.50.
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        // For a missing locale setlocale returns null and keeps the old one, so going on would
        // only test C again. C comes first in the list, so its cases have run before a skip.
        if (setlocale(LC_NUMERIC, locale) == nullptr)
            GTEST_SKIP() << locale << " is not installed (the test command installs it)";
        struct Case
        {
            float value;
            const char* text;
        };
        for (const Case& c : {Case{0.5f, "0.50"}, Case{3.14159f, "3.14"}, Case{-12.0f, "-12.00"}})
        {
            Display display;
            display.setValue(c.value);
            Context drawn;
            display.draw(drawn);
            Context expected;
            DrawReference(expected, c.text);
            // Two empty pictures would compare equal too, so the reference must have drawn
            // something.
            EXPECT_GT(expected.changes().count, 0);
            EXPECT_TRUE(drawn.sameAs(expected)) << c.text << " in " << locale;
            EXPECT_FALSE(display.isDirty());
        }
    }
}

TEST(ParamDisplay, TheConverterWithDataWinsOverThePlainOne)
{
    // Static, because the converters are plain function pointers and a lambda that captured calls
    // would not convert to one. It outlives a single run of the test, hence the clear.
    static std::string calls;
    calls.clear();
    auto plain = [](float, char* text) { calls += "plain ", std::strcpy(text, "plain"); };
    auto withData = [](float value, char* text, void* data)
    {
        calls += "data ";
        // Writes data only if both the value and the pointer arrive as given, so comparing the
        // pictures checks the arguments too.
        std::strcpy(text, value == 0.25f && data == &calls ? "data" : "wrong");
    };
    Display display;
    display.setValue(0.25f);
    display.setStringConvert(plain);
    display.setStringConvertWithData(withData, &calls);
    Context drawn;
    display.draw(drawn);
    Context expected;
    DrawReference(expected, "data");
    EXPECT_TRUE(drawn.sameAs(expected));
    EXPECT_EQ(calls, "data ");

    // Taking away the converter with data brings back the plain one, which was not set again in
    // between.
    display.setStringConvertWithData(nullptr, nullptr);
    Context alone;
    display.draw(alone);
    Context expectedAlone;
    DrawReference(expectedAlone, "plain");
    EXPECT_TRUE(alone.sameAs(expectedAlone));
}

// Each setter dirties the display, or only when it changes what is stored.
TEST(ParamDisplay, SettersDirtyOnlyOnAChangeButTheFontAlways)
{
    struct Case
    {
        const char* name;
        void (*set)(CParamDisplay&);
        // Tells whether setting the same value a second time raises the flag again. That holds for
        // the font alone, even with the same pointer.
        bool dirtiesAgain;
    };
    const Case cases[] = {
        {"font colour", [](CParamDisplay& d) { d.setFontColor(CColor(1, 2, 3, 4)); }, false},
        {"back colour", [](CParamDisplay& d) { d.setBackColor(CColor(1, 2, 3, 4)); }, false},
        {"frame colour", [](CParamDisplay& d) { d.setFrameColor(CColor(1, 2, 3, 4)); }, false},
        {"shadow colour", [](CParamDisplay& d) { d.setShadowColor(CColor(1, 2, 3, 4)); }, false},
        {"alignment", [](CParamDisplay& d) { d.setHoriAlign(Tessim::TextAlignRight); }, false},
        {"style", [](CParamDisplay& d) { d.setStyle(Tessim::ShadowTextStyle); }, false},
        {"text mode", [](CParamDisplay& d) { d.setTextMode(2); }, false},
        {"font", [](CParamDisplay& d) { d.setFont(&Tessim::StartupFont4()); }, true},
    };
    for (const Case& c : cases)
    {
        CParamDisplay display(kSize);
        // Cleared before the call, or a setter that does nothing could pass on a flag left from
        // construction.
        display.setDirty(false);
        c.set(display);
        EXPECT_TRUE(display.isDirty()) << c.name;
        display.setDirty(false);
        c.set(display);
        EXPECT_EQ(display.isDirty(), c.dirtiesAgain) << c.name << " set again";
    }
    // A colour differing in alpha alone is another colour.
    CParamDisplay display(kSize);
    display.setFontColor(CColor(1, 2, 3, 4));
    display.setDirty(false);
    display.setFontColor(CColor(1, 2, 3, 5));
    EXPECT_TRUE(display.isDirty());
}

TEST(ParamDisplay, NoDrawStyleStartsCleanAndDrawsNothing)
{
    guitest::Bitmap picture = guitest::SolidBitmap(100, 20, 0, 255, 0, 255);
    CParamDisplay display(kSize, Tessim::NoDrawStyle);
    EXPECT_FALSE(display.isDirty());
    // The picture, the value and the text could each leave pixels if the style were ignored.
    // drawText is even handed the picture as its replacement.
    display.setBackground(picture.get());
    display.setValue(0.5f);
    Context c;
    display.draw(c);
    display.drawText(c, "text", picture.get());
    EXPECT_EQ(c.changes().count, 0);
}

// Backgrounds: the replacement picture, else the view's, else (unless transparent) the back
// colour with a one-pixel frame unless a frame style says otherwise.
TEST(ParamDisplay, BackgroundsAndFrames)
{
    const CRect box(10, 10, 30, 20);
    guitest::Bitmap green = guitest::SolidBitmap(20, 10, 0, 255, 0, 255);
    guitest::Bitmap blue = guitest::SolidBitmap(20, 10, 0, 0, 255, 255);
    struct Case
    {
        const char* name;
        int32_t style;
        bool transparent;
        bool picture;
        bool replacement;
        Bgra inside, edge;
    };
    const Bgra back{0, 0, 200, 255};
    // The one-pixel frame lies on the edge, over half of the edge row: half frame, half fill.
    const Bgra frameColour{100, 0, 100, 255};
    // Where frame and fill share the edge row, the frame's blue 200 and the fill's red 200 are
    // halved to 100 each. With a picture the edge shows the picture and no frame. The last row
    // also sets transparency and a view picture, so the replacement has to win over both.
    const Case cases[] = {
        {"filled and framed", 0, false, false, false, back, frameColour},
        {"no frame", Tessim::NoFrameStyle, false, false, false, back, back},
        {"transparent", 0, true, false, false, kClear, kClear},
        {"the view's picture", 0, false, true, false, Bgra{0, 255, 0, 255}, Bgra{0, 255, 0, 255}},
        {"the replacement", 0, true, true, true, Bgra{255, 0, 0, 255}, Bgra{255, 0, 0, 255}},
    };
    for (const Case& c : cases)
    {
        // The text is switched off because it could cover the pixel read at (20, 15).
        CParamDisplay display(box, c.style | Tessim::NoTextStyle);
        display.setTransparency(c.transparent);
        display.setBackColor(CColor(200, 0, 0, 255));
        display.setFrameColor(CColor(0, 0, 200, 255));
        if (c.picture)
            display.setBackground(green.get());
        Context ctx;
        display.drawText(ctx, "ignored", c.replacement ? blue.get() : nullptr);
        EXPECT_EQ(ctx.at(20, 15), c.inside) << c.name;
        EXPECT_EQ(ctx.at(20, 10), c.edge) << c.name << " top edge";
    }
}

// The 3D border: inset lights the right and bottom edges in the frame colour, outset the left
// and top. A transparent display without picture draws only that border and its text.
TEST(ParamDisplay, BordersColourTheirEdges)
{
    // Pixel n has its centre at n + 0.5. The left edge 10.5 and the bottom edge 30.5 are centres
    // already, of column 10 and row 30. The top and right borders lie one unit inside the box, at
    // 10.5 and 79.5. Lines there cover whole pixels, so their colours read back unmixed.
    const CRect box(10.5, 9.5, 80.5, 30.5);
    for (int32_t style : {int32_t(Tessim::InsetFrameStyle), int32_t(Tessim::OutsetFrameStyle)})
    {
        CParamDisplay display(box, style);
        display.setTransparency(true);
        display.setBackColor(CColor(255, 0, 0, 255));
        display.setFrameColor(CColor(0, 0, 255, 255));
        Context c;
        display.drawText(c, "0.50");
        const bool inset = style == Tessim::InsetFrameStyle;
        // red is the back colour set above and blue the frame colour, both in BGRA order. The two
        // swap edges between the styles.
        const Bgra red{0, 0, 255, 255};
        const Bgra blue{255, 0, 0, 255};
        // The border runs through the pixel centres of column 10, row 10, column 79 and row 30.
        EXPECT_EQ(c.at(10, 20), inset ? red : blue) << style << " left";
        EXPECT_EQ(c.at(40, 10), inset ? red : blue) << style << " top";
        EXPECT_EQ(c.at(79, 20), inset ? blue : red) << style << " right";
        EXPECT_EQ(c.at(40, 30), inset ? blue : red) << style << " bottom";
        EXPECT_EQ(c.at(15, 20), kClear) << "no fill";
        // Between the borders only the text.
        Context expected;
        // The display clips its text to its rectangle, so the reference has to be clipped as well
        // to match.
        expected->setClipRect(box);
        DrawReference(expected, "0.50", box);
        // Leaves out rows 10 and 30 and columns 10 and 79, where the border lies and the reference
        // has nothing.
        for (int y = 11; y < 30; ++y)
            for (int x = 11; x < 79; ++x)
                ASSERT_EQ(c.at(x, y), expected.at(x, y)) << x << "," << y;
        EXPECT_GT(expected.changes().count, 20);
    }
}

TEST(ParamDisplay, TheShadowIsOnePixelRightAndDownInItsColour)
{
    Display display(Tessim::ShadowTextStyle);
    display.setShadowColor(CColor(255, 0, 0, 255));
    display.setValue(0.5f);
    Context drawn;
    display.draw(drawn);
    Context expected;
    // The shadow is clipped to the display, as the text is.
    expected->setClipRect(kSize);
    // The moved rectangle reaches 121.5 and 41.5, one past the display on the right and below,
    // which is where the clip matters. The shadow is drawn before the text, so the text covers it
    // where they overlap.
    CRect shadow = kSize;
    shadow.offset(1, 1);
    DrawReference(expected, "0.50", shadow, CColor(255, 0, 0, 255));
    DrawReference(expected, "0.50");
    EXPECT_TRUE(drawn.sameAs(expected));
    EXPECT_GT(drawn.changes().count, 0);
}

TEST(ParamDisplay, CopiesKeepTheSettingsAndTheFont)
{
    // new gives one reference and setFont takes another. The forget below drops the maker's and
    // leaves the display as the only holder.
    Tessim::CFontDesc* font = new Tessim::CFontDesc("libFont.ttf", 20.0, 1);
    CParamDisplay display(kSize, Tessim::ShadowTextStyle);
    display.setFont(font);
    display.setShadowColor(CColor(1, 2, 3, 4));
    display.setHoriAlign(Tessim::TextAlignLeft);
    font->forget();
    CParamDisplay* copy = static_cast<CParamDisplay*>(display.newCopy());
    EXPECT_EQ(copy->getFont(), font);
    // The copy uses the same font object and adds a reference, which its own release takes back to
    // 1.
    EXPECT_EQ(font->getNbReference(), 2);
    EXPECT_EQ(copy->getStyle(), Tessim::ShadowTextStyle);
    EXPECT_EQ(copy->getShadowColor().alpha, 4);
    EXPECT_EQ(copy->getHoriAlign(), Tessim::TextAlignLeft);
    EXPECT_STREQ(copy->getClassName(), "CParamDisplay");
    copy->forget();
    EXPECT_EQ(font->getNbReference(), 1);
}

TEST(TextLabel, HoldsACopyOfItsTextAndIsDirtiedOnlyByAChange)
{
    CTextLabel label(kSize);
    ASSERT_NE(label.getText(), nullptr);
    EXPECT_STREQ(label.getText(), "");
    char text[] = "Cutoff";
    label.setText(text);
    // Changing the caller's buffer must not reach the label, or it would now read Xutoff.
    text[0] = 'X';
    EXPECT_STREQ(label.getText(), "Cutoff");
    label.setDirty(false);
    label.setText("Cutoff");
    EXPECT_FALSE(label.isDirty()) << "the same text";
    // Here the label is handed its own stored text. It must not release that text before it has
    // compared or copied it, or it would read freed memory.
    label.setText(label.getText());
    EXPECT_FALSE(label.isDirty());
    // Null is kept as null and differs from the empty string of a new label. It counts as a change
    // the first time and not the second.
    label.setText(nullptr);
    EXPECT_EQ(label.getText(), nullptr);
    EXPECT_TRUE(label.isDirty());
    label.setDirty(false);
    label.setText(nullptr);
    EXPECT_FALSE(label.isDirty());

    label.setText("Resonance");
    label.setTransparency(true);
    CTextLabel* copy = static_cast<CTextLabel*>(label.newCopy());
    // The texts are equal but lie in separate buffers, so neither label depends on the other's
    // lifetime.
    EXPECT_NE(copy->getText(), label.getText());
    EXPECT_STREQ(copy->getText(), "Resonance");
    EXPECT_TRUE(copy->isTypeOf("CParamDisplay"));
    Context drawn;
    copy->draw(drawn);
    EXPECT_FALSE(copy->isDirty());
    Context expected;
    DrawReference(expected, "Resonance");
    EXPECT_TRUE(drawn.sameAs(expected));
    copy->forget();
}

} // namespace
