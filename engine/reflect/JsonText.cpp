#include "engine/reflect/JsonText.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::string LineColumn(std::string_view text, std::size_t end) {
    end = std::min(end, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's text reads "[json.exception.parse_error.101] parse error at ...: <what>"; keep <what>.
std::string WhatOf(std::string what) {
    if (const auto close = what.find("] ");
        what.starts_with("[json.exception.") && close != std::string::npos)
        what = what.substr(close + 2);
    if (const auto colon = what.find(": "); what.starts_with("parse error") && colon != std::string::npos)
        what = what.substr(colon + 2);
    return what;
}

// The library's DOM builder, keeping where a parse error happened: a number too large for a double
// (1e400) is reported as out_of_range, which carries no position of its own.
template <class Json>
struct PositionedDomParser : nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit PositionedDomParser(Json& result) : Base(result, /*allow_exceptions=*/false) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        errorPosition = position;
        errorWhat = ex.what();
        return Base::parse_error(position, token, ex);
    }
    std::size_t errorPosition = 0;
    std::string errorWhat;
};

template <class Json>
std::optional<Json> Parse(std::string_view text, const JsonLimits& limits, std::string& error) {
    if (!CheckJsonLimits(text, limits, error))
        return std::nullopt;
    try {
        Json result;
        PositionedDomParser<Json> sax(result);
        if (Json::sax_parse(text.begin(), text.end(), &sax) && !sax.is_errored())
            return result;
        // The position is 1-based and points just past the offending character.
        const std::size_t at = sax.errorPosition == 0 ? 0 : sax.errorPosition - 1;
        error = LineColumn(text, at) + ": JSON syntax error: " + CutForMessage(WhatOf(sax.errorWhat), 200);
    } catch (const std::exception& e) {
        error = std::string("cannot read JSON: ") + CutForMessage(e.what(), 200);
    }
    return std::nullopt;
}

}  // namespace

bool CheckJsonLimits(std::string_view text, const JsonLimits& limits, std::string& error) {
    // One pass over the characters, skipping strings: the open brackets and, for arrays, their elements.
    struct Open {
        bool array;
        std::size_t elements;  // commas seen so far
    };
    std::vector<Open> open;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                open.push_back({c == '[', 0});
                if (open.size() > limits.maxDepth) {
                    error = LineColumn(text, i) + ": values are nested more than " +
                            std::to_string(limits.maxDepth) + " levels deep";
                    return false;
                }
                break;
            case ']':
            case '}':
                if (!open.empty())
                    open.pop_back();
                break;
            case ',':
                if (!open.empty() && open.back().array && limits.maxArrayLength &&
                    ++open.back().elements + 1 > limits.maxArrayLength) {
                    error = LineColumn(text, i) + ": an array has more than " +
                            std::to_string(limits.maxArrayLength) + " elements";
                    return false;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, const JsonLimits& limits,
                                            std::string& error) {
    return Parse<nlohmann::json>(text, limits, error);
}

std::optional<nlohmann::ordered_json> ParseOrderedJsonText(std::string_view text, const JsonLimits& limits,
                                                           std::string& error) {
    return Parse<nlohmann::ordered_json>(text, limits, error);
}

std::string CutForMessage(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars)
        return std::string(text);
    // The cut never splits a UTF-8 sequence: a message holding half a character could not be written into
    // a JSON report (the library refuses invalid UTF-8).
    std::size_t keep = maxChars > 3 ? maxChars - 3 : 0;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return std::string(text.substr(0, keep)) + "...";
}

}  // namespace engine
