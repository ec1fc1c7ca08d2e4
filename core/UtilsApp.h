#pragma once
// Application version checks and the stored privacy consent.
#include <string_view>

namespace Tarnwick::Common::Misc::Utils::App {

struct VersionNumber {
    int x = 0;
    int y = 0;
    int z = 0;
    bool operator==(const VersionNumber&) const = default;
};

inline constexpr std::string_view kGdprConsentKey = "GDPRConsent";

// Letters and blanks removed, split at full stops: (first number, second number, 0); "v1.2 beta" is (1, 2,
// 0), parts after the second are ignored. Throws std::invalid_argument quoting the version when the first
// two parts are missing or not integers.
VersionNumber ParseVersion(std::string_view version);
// Each component of `app` at least the same component of `needed` (compared one by one, not in order).
constexpr bool IsVersionPlayable(VersionNumber needed, VersionNumber app) {
    return app.x >= needed.x && app.y >= needed.y && app.z >= needed.z;
}

// The settings-store integer "GDPRConsent": true when present and 1; setting writes 1 or 0. Uses the
// current runtime's store (SettingsStoreHolder), which must be open.
bool GdprConsent();
void SetGdprConsent(bool consent);

}  // namespace Tarnwick::Common::Misc::Utils::App
