/*
 * Stores the text's fields and derives its colour runs on demand. Setters only assign; Runs()
 * compares the current inputs with copies saved at the last parse and parses again when one
 * differs.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

void Text::SetText(std::string text) {
    _text = std::move(text);
}

void Text::SetRichText(bool v) {
    _richText = v;
}

const std::vector<TextRun>& Text::Runs() const {
    // Content writes the fields directly, so the cache checks its inputs instead of relying on setters.
    const Color c = GetColor();
    // The flag forces the first parse, when the default copies could already equal the inputs. The
    // returned reference is to this cache, so a later rebuild changes what it shows.
    if (!_runsValid || _runsText != _text || !(_runsColor == c) || _runsRich != _richText) {
        ParseColorRuns(_text, c, _richText, _runs);
        _runsText = _text;
        _runsColor = c;
        _runsRich = _richText;
        _runsValid = true;
    }
    return _runs;
}

void Text::DescribeFields(FieldTable<Text>& f) {
    f.Base<Graphic>()
        .Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Field("alignment", &Text::_alignment)
        .Field("richText", &Text::_richText)
        .Field("font", &Text::_font)
        .Field("wrap", &Text::_wrap)
        .Field("shrinkToFit", &Text::_shrinkToFit)
        .Field("minFontSize", &Text::_minFontSize);
}

}  // namespace engine::ui
