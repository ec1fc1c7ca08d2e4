/*
 * Reads a two-part version number out of free text, and keeps a yes/no consent as an integer in
 * the current runtime's settings store. ParseVersion filters the text, cuts it at full stops and
 * converts the pieces strictly, throwing rather than guessing. The two consent functions share one
 * key and look the store up again at each call, so a runtime must be current when they run.
 */
#include "core/UtilsApp.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/SettingsStoreHolder.h"
#include "engine/core/Runtime.h"

namespace Tarnwick::Common::Misc::Utils::App {

namespace {

bool IsLetterOrBlank(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
}

int ParsePart(std::string_view part, std::string_view version, const char* which) {
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses a
    // part like "2-3" instead of reading it as 2.
    if (part.empty() || error != std::errc() || end != part.data() + part.size())
        throw std::invalid_argument("ParseVersion: \"" + std::string(version) + "\" has no integer " + which +
                                    " number (got \"" + std::string(part) + "\")");
    return value;
}

engine::SettingsStore& Store() {
    return Orvel::HyperCasualTemplate::Managers::SettingsStoreHolder::Of(engine::Runtime::Current());
}

}  // namespace

VersionNumber ParseVersion(std::string_view version) {
    std::string cleaned;
    for (char c : version) {
        if (!IsLetterOrBlank(c))
            cleaned.push_back(c);
    }
    const std::string_view text(cleaned);
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        throw std::invalid_argument("ParseVersion: \"" + std::string(version) +
                                    "\" has no second number (expected \"major.minor\")");
    // For "1.2.3" dot is 1 and next is 3, so the second part is 3 - 1 - 1 = 1 character long;
    // without another stop it runs to the end.
    const std::size_t next = text.find('.', dot + 1);
    const std::string_view second =
        text.substr(dot + 1, next == std::string_view::npos ? std::string_view::npos : next - dot - 1);
    return {ParsePart(text.substr(0, dot), version, "first"), ParsePart(second, version, "second"), 0};
}

bool GdprConsent() {
    const engine::SettingsStore& store = Store();
    return store.HasKey(kGdprConsentKey) && store.GetInt(kGdprConsentKey) == 1;
}

void SetGdprConsent(bool consent) {
    Store().SetInt(kGdprConsentKey, consent ? 1 : 0);
}

}  // namespace Tarnwick::Common::Misc::Utils::App
