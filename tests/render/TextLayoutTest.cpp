#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

namespace {

using namespace engine;
using namespace engine::render;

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
    ParseRichText("a<color=#FF0000>b<color=#00ff0080>c</color>d</color>e", Color::White(), true, chars);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[0].color, Color::White());
    EXPECT_EQ(chars[1].color, Color::Red());
    EXPECT_FLOAT_EQ(chars[2].color.g, 1.f);
    EXPECT_NEAR(chars[2].color.a, 128.f / 255, 1e-6f);
    EXPECT_EQ(chars[3].color, Color::Red());
    EXPECT_EQ(chars[4].color, Color::White());

    ParseRichText("x</color><color=#12>y<b>z</b>", Color::White(), true, chars);
    std::u32string text;
    for (const StyledChar& c : chars) {
        text += c.codepoint;
    }
    EXPECT_EQ(text, U"x</color><color=#12>yz");
    ParseRichText("caf\xC3\xA9 \xFF", Color::White(), true, chars);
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
    EXPECT_EQ(r.glyphs.size(), 20u);
}

}  // namespace
