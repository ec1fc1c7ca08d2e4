/*
 * Measures, parses and lays out text with a real font atlas and checks the results by their
 * geometry instead of exact glyph positions. Expected values are mostly derived from MeasureText
 * with the same atlas, so the checks do not depend on the metrics of one font. Parsing turns a
 * string into characters with colours, layout places glyphs and reports line widths, and shrinking
 * to fit repeats the layout at smaller sizes.
 */
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

namespace {

using namespace engine;
using namespace engine::render;

// Holds one glyph atlas for the whole suite: it is created before the first test and deleted after
// the last. The tests reach it through a const reference, so none can disturb another through it.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas_ = new GlyphAtlas(GlyphAtlas::FromFile(GlyphAtlas::kDefaultFont, 32));
    }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }
    static GlyphAtlas* atlas_;
};
// A static data member that is not inline needs this definition outside the class.
GlyphAtlas* TextLayoutTest::atlas_ = nullptr;

TEST_F(TextLayoutTest, WidthsScaleAndIgnoreTags) {
    const GlyphAtlas& a = *atlas_;
    const float w = MeasureText(a, "Wobblecrash", 32);
    EXPECT_GT(w, 32 * 4);
    EXPECT_NEAR(MeasureText(a, "Wobblecrash", 64), 2 * w, 0.01f);
    EXPECT_FLOAT_EQ(MeasureText(a, "Wobble<color=#ff0000>crash</color>", 32), w);
    EXPECT_GT(MeasureText(a, "Wobble<color=#ff0000>crash</color>", 32, false), w) << "tags shown as text";
    EXPECT_FLOAT_EQ(MeasureText(a, "ab\nWobblecrash\nc", 32), w) << "the widest line";
    EXPECT_LT(MeasureText(a, "iii", 32), MeasureText(a, "WWW", 32));
}

TEST_F(TextLayoutTest, RichTextColourSpansNestAndBadTagsStayText) {
    std::vector<StyledChar> chars;
    // Colours nest like a stack: b is red, c is green at half alpha, the first closing tag brings
    // back red for d and the second white for e.
    ParseRichText("a<color=#FF0000>b<color=#00ff0080>c</color>d</color>e", Color::White(), true, chars);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[0].color, Color::White());
    EXPECT_EQ(chars[1].color, Color::Red());
    EXPECT_FLOAT_EQ(chars[2].color.g, 1.f);
    EXPECT_NEAR(chars[2].color.a, 128.f / 255, 1e-6f);
    EXPECT_EQ(chars[3].color, Color::Red());
    EXPECT_EQ(chars[4].color, Color::White());

    // The output vector still holds the previous characters, and parsing replaces them. A closing
    // tag with nothing open and a colour with two digits stay as text, while the bold tags are
    // recognised and removed.
    ParseRichText("x</color><color=#12>y<b>z</b>", Color::White(), true, chars);
    std::u32string text;
    for (const StyledChar& c : chars) {
        text += c.codepoint;
    }
    EXPECT_EQ(text, U"x</color><color=#12>yz");
    ParseRichText("caf\xC3\xA9 \xFF", Color::White(), true, chars);
    // The two bytes of the accented letter decode to one character, and the invalid byte 0xFF
    // becomes the replacement character U+FFFD. With the space that makes six.
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_EQ(chars[3].codepoint, U'\u00E9');
    EXPECT_EQ(chars[5].codepoint, 0xFFFDu);
}

TEST_F(TextLayoutTest, AlignmentAndWrapping) {
    const GlyphAtlas& a = *atlas_;
    TextLayoutResult r;
    TextStyle style;
    style.fontSize = 32;
    const render::Rect box{100, 200, 400, 300};  // engine::Rect is in scope too
    const float w = MeasureText(a, "Hello", 32);
    // The box runs from x 100 to 500. Centring leaves (400 - w) / 2 free on the left, and right
    // alignment starts the text at 500 - w.
    for (auto [h, expectedLeft] :
         {std::pair{HAlign::Left, 100.f}, {HAlign::Center, 100 + (400 - w) / 2}, {HAlign::Right, 500 - w}}) {
        style.horizontal = h;
        LayoutText(a, "Hello", box, style, r);
        ASSERT_EQ(r.glyphs.size(), 5u);
        EXPECT_NEAR(r.glyphs[0].rect.x, expectedLeft, 4.f);  // less the glyph's own side bearing
    }
    style.horizontal = HAlign::Left;
    style.vertical = VAlign::Top;
    LayoutText(a, "Hello", box, style, r);
    // The y axis points up, so the top of the box is at 500, and the first line has to lie within
    // one font size below it.
    EXPECT_LE(r.glyphs[0].rect.Top(), box.Top());
    EXPECT_GT(r.glyphs[0].rect.Top(), box.Top() - 32);
    style.vertical = VAlign::Bottom;
    LayoutText(a, "Hello", box, style, r);
    EXPECT_GE(r.glyphs[0].rect.y, box.y - 1);
    EXPECT_LT(r.glyphs[0].rect.y, box.y + 32);

    style.wrap = true;
    LayoutText(a, "one two three four five six seven", {0, 0, 150, 500}, style, r);
    EXPECT_GT(r.lineWidths.size(), 2u);
    for (float lw : r.lineWidths) {
        EXPECT_LE(lw, 150.f);
    }
    LayoutText(a, "Supercalifragilistic", {0, 0, 60, 500}, style, r);
    EXPECT_GT(r.lineWidths.size(), 2u) << "a word longer than the box breaks inside";
    // All 20 letters are still there after the breaks: none is lost and no hyphen is added.
    EXPECT_EQ(r.glyphs.size(), 20u);
}

// Every wrapped line stays within the box, whatever the words: short ones, one longer than the box after
// other words, text that starts with one, and explicit line breaks.
TEST_F(TextLayoutTest, WrappedLinesNeverExceedTheBox) {
    const GlyphAtlas& a = *atlas_;
    TextLayoutResult r;
    TextStyle style;
    style.fontSize = 32;
    style.wrap = true;
    for (const char* text : {"Play events are recorded on this computer only. The analytics switch in the "
                             "settings menu turns that off.",
                             "a Supercalifragilisticexpialidocious b", "Supercalifragilistic and more words",
                             "two\nlines, the second one long enough to wrap"}) {
        // From a box narrower than many single words to one that holds several, so breaks inside
        // words and between them both occur.
        for (float width : {60.f, 150.f, 400.f}) {
            LayoutText(a, text, {0, 0, width, 1000}, style, r);
            for (float lw : r.lineWidths)
                EXPECT_LE(lw, width) << '"' << text << "\" at " << width;
            // Line widths must fit exactly, whereas a glyph's rectangle may reach up to 2 past the
            // edge.
            for (const GlyphQuad& g : r.glyphs)
                EXPECT_LE(g.rect.Right(), width + 2) << '"' << text << "\" at " << width;
        }
    }
}

// Shrinking to fit: a text too long for its box at its size is laid out smaller until its wrapped lines fit
// both ways; one that fits keeps its size; the smallest size is a floor even when nothing fits.
TEST_F(TextLayoutTest, ShrinkToFitKeepsTheTextInsideItsBox) {
    const GlyphAtlas& a = *atlas_;
    TextLayoutResult r;
    TextStyle style;
    style.fontSize = 48;
    style.wrap = true;
    const char* notice =
        "Play events are recorded on this computer only. The analytics switch in the settings menu turns "
        "that off.";
    const render::Rect box{0, 0, 500, 120};
    // The return value is the size that was chosen, and r holds the layout made at that size.
    const float size = LayoutTextToFit(a, notice, box, style, 12, r);
    EXPECT_LT(size, 48.f);
    EXPECT_LE(r.size.y, box.height + 0.5f);
    for (float lw : r.lineWidths)
        EXPECT_LE(lw, box.width);
    EXPECT_GT(r.lineWidths.size(), 1u);
    TextStyle larger = style;  // one step larger would not have fitted
    // Undoes one shrinking step of factor 0.9. If the result is 43.2, for example, this gives 48
    // again, and that size must overflow in height or width.
    larger.fontSize = size / 0.9f;
    LayoutText(a, notice, box, larger, r);
    EXPECT_TRUE(r.size.y > box.height || r.size.x > box.width) << "shrunk further than it needed to";

    EXPECT_FLOAT_EQ(LayoutTextToFit(a, "OK", box, style, 12, r), 48.f);
    // No size down to the minimum fits this notice into 100 x 20, so the minimum itself is
    // returned.
    EXPECT_FLOAT_EQ(LayoutTextToFit(a, notice, {0, 0, 100, 20}, style, 12, r), 12.f);

    style.wrap = false;  // one line: only the width decides
    const float oneLine = LayoutTextToFit(a, notice, {0, 0, 760, 1000}, style, 8, r);
    EXPECT_LE(r.size.x, 760.5f);
    // Each step multiplies by 0.9, so stopping at the first size that fits leaves the line at
    // roughly 684 or more of the 760. The bound of 646 leaves some slack but catches an extra
    // step.
    EXPECT_GT(r.size.x, 760 * 0.85f) << "one step too many at " << oneLine;
}

}  // namespace
