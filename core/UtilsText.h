#pragma once
// Text conversions: decimal numbers written with either separator, random codes, a Cyrillic check.
#include <string>
#include <string_view>

namespace Tarnwick::Common::Misc::Utils {

// Every comma becomes a full stop, then the text is read as a number in the invariant format: surrounding
// blanks, a leading or trailing sign or enclosing parentheses (negative), digits with a decimal point and an
// exponent. Throws std::invalid_argument quoting the text when it is not a number or does not fit a float.
float StringToFloat(std::string_view text);

namespace String {
inline constexpr std::string_view kRandomStringAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// `length` characters, each drawn uniformly from kRandomStringAlphabet on the runtime's generator.
std::string RandomString(int length);
// Whether the UTF-8 text holds a Russian letter: А..я (U+0410..U+044F), Ё (U+0401) or ё (U+0451). The
// class as first written, "[а-яА-ЯеЁ]", repeats е (already inside а-я) where ё was meant, which would let a
// lone "ё" read as not Cyrillic; ё is included. Bytes that are not valid UTF-8 are skipped.
bool DoesContainCyrillicSymbols(std::string_view text);
}  // namespace String

}  // namespace Tarnwick::Common::Misc::Utils
