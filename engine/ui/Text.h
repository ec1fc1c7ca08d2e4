#pragma once
// A text element: string, font size (pixels at scale 1), colour, alignment inside the rectangle and
// rich-text colour tags. `wrap` breaks lines at spaces (inside a word only when one word is wider than
// the rectangle) to keep them within the rectangle's width; `shrinkToFit` draws the text smaller, down to
// `minFontSize`, when it would not fit the rectangle at its own size. Layout groups still measure the
// unwrapped text at its own size. The renderer reads Runs() (visible byte ranges with their colours; rebuilt
// only when the text or colour changes) and lays the glyphs out itself. There are no sub-mesh children.
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Column 0..2 (left, centre, right) and row 0..2 (upper, middle, lower) of an anchor.
constexpr int AnchorColumn(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
constexpr int AnchorRow(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

class Text : public Graphic {
    ENGINE_TYPE(Text, Graphic)

public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool RichText() const { return _richText; }
    void SetRichText(bool v);
    const std::string& Font() const { return _font; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool v) { _wrap = v; }
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool v) { _shrinkToFit = v; }
    float MinFontSize() const { return _minFontSize; }
    void SetMinFontSize(float size) { _minFontSize = size; }
    void SetFont(std::string name) { _font = std::move(name); }

    // Colour runs of the visible text (tags removed), in the text's own colour where no tag applies.
    const std::vector<TextRun>& Runs() const;
    std::string VisibleText() const { return ui::VisibleText(_text, Runs()); }

    static void DescribeFields(FieldTable<Text>& f);

private:
    std::string _text;
    float _fontSize = 32;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    std::string _font;
    bool _wrap = false;
    bool _shrinkToFit = false;
    float _minFontSize = 12;
    mutable std::vector<TextRun> _runs;
    mutable std::string _runsText;
    mutable Color _runsColor;
    mutable bool _runsRich = false;
    mutable bool _runsValid = false;
};

}  // namespace engine::ui

WC_ENUM_NAMES(engine::ui::TextAnchor, {engine::ui::TextAnchor::UpperLeft, "UpperLeft"},
              {engine::ui::TextAnchor::UpperCenter, "UpperCenter"},
              {engine::ui::TextAnchor::UpperRight, "UpperRight"},
              {engine::ui::TextAnchor::MiddleLeft, "MiddleLeft"},
              {engine::ui::TextAnchor::MiddleCenter, "MiddleCenter"},
              {engine::ui::TextAnchor::MiddleRight, "MiddleRight"},
              {engine::ui::TextAnchor::LowerLeft, "LowerLeft"},
              {engine::ui::TextAnchor::LowerCenter, "LowerCenter"},
              {engine::ui::TextAnchor::LowerRight, "LowerRight"});
