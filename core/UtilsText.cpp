/*
 * Reads a float from loosely written text, draws random codes, and looks for Russian letters in
 * UTF-8 bytes. StringToFloat peels the text in steps (commas, blanks, one sign mark), hands the
 * bare digits to from_chars and puts the sign back last. Its refusals go through NotANumber, which
 * throws, so callers get no failure value.
 */
#include "core/UtilsText.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "engine/core/Runtime.h"

namespace Tarnwick::Common::Misc::Utils {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the caller's characters, which must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void NotANumber(std::string_view original, const char* why) {
    throw std::invalid_argument("StringToFloat: \"" + std::string(original) + "\" " + why);
}

}  // namespace

float StringToFloat(std::string_view text) {
    // body views this copy, so it must live until parsing ends; text stays unchanged for the error
    // messages.
    std::string normalised(text);
    for (char& c : normalised) {
        if (c == ',')
            c = '.';
    }
    std::string_view body = Trim(normalised);
    bool negative = false;
    // "(1,5)" arrives here as "(1.5)" and gives -1.5, and "5-" gives -5. Only one of the three
    // branches runs, so one sign mark at most is taken off.
    if (body.size() >= 2 && body.front() == '(' && body.back() == ')') {
        negative = true;
        body = Trim(body.substr(1, body.size() - 2));
    } else if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body = Trim(body.substr(1));
    } else if (!body.empty() && (body.back() == '+' || body.back() == '-')) {
        negative = body.back() == '-';
        body = Trim(body.substr(0, body.size() - 1));
    }
    // A second sign ("--1", "(-1)") is not a number; from_chars would accept a leading '-'.
    if (body.empty() || body.front() == '-' || body.front() == '+')
        NotANumber(text, "is not a number");
    float value = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error == std::errc::result_out_of_range)
        NotANumber(text, "does not fit a float");
    // "1,234.5" has become "1.234.5" by now; from_chars stops at the second full stop, and the end
    // check refuses the text rather than returning 1.234.
    if (error != std::errc() || end != body.data() + body.size())
        NotANumber(text, "is not a number");
    return negative ? -value : value;
}

// A length of zero or less returns before the generator is touched, so its sequence does not move
// on.
std::string String::RandomString(int length) {
    std::string out;
    if (length <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(length));
    engine::Random& random = engine::Runtime::Current().Random();
    const auto size = static_cast<std::int32_t>(kRandomStringAlphabet.size());
    // The drawn value is used directly as an index, so it must stay within 0..35 for the 36
    // characters.
    for (int i = 0; i < length; ++i)
        out.push_back(kRandomStringAlphabet[static_cast<std::size_t>(random.Range(0, size))]);
    return out;
}

bool String::DoesContainCyrillicSymbols(std::string_view text) {
    // Every code point of the class is two bytes in UTF-8: 0xD0 0x81 (Ё), 0xD0 0x90..0xBF (А..п),
    // 0xD1 0x80..0x8F (р..я) and 0xD1 0x91 (ё).
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Where char is signed, 0xD0 would compare as a negative number without these casts.
        // Stepping by single bytes is enough, since 0xD0 and 0xD1 are never continuation bytes in
        // UTF-8.
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xD0 && (next == 0x81 || (next >= 0x90 && next <= 0xBF)))
            return true;
        if (lead == 0xD1 && ((next >= 0x80 && next <= 0x8F) || next == 0x91))
            return true;
    }
    return false;
}

}  // namespace Tarnwick::Common::Misc::Utils
