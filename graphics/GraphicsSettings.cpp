/*
 * Turns the settings text into per-level records and back into JSON. Parse walks root, level and
 * member, passing a growing path down to the readers so that an error can name the exact spot; the
 * first fault throws and no partial result gets out. The current level is separate state, not set
 * by parsing: SetQualityLevel chooses it, and CurrentSettings and ToJson then look it up in the
 * same map.
 */
#include "graphics/GraphicsSettings.h"

#include <limits>
#include <optional>

#include <fmt/core.h>

#include "engine/reflect/JsonText.h"
#include "engine/reflect/ReadContext.h"
#include "graphics/Quality.h"

namespace Orvel::GameGraphics {

namespace {
// The path holds the text's own member names: a long one is cut, not copied whole into the message.
[[noreturn]] void Fail(std::string_view source, const std::string& path, const std::string& what) {
    throw GraphicsSettingsError(fmt::format("{}: {}: {}", source, engine::CutForMessage(path, 100), what));
}

std::int32_t ReadInt(const nlohmann::json& j, std::string_view source, const std::string& path) {
    // A number written as 30.0 is stored as a float and is refused here too.
    if (!j.is_number_integer())
        Fail(source, path, fmt::format("expected an integer, got {}", engine::DescribeJson(j)));
    // Checked before narrowing: 4294967297 must not become 1 and pass as a valid enum value.
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The JSON library keeps non-negative parsed integers as unsigned. Reading
    // 18446744073709551615 as signed would give -1 and slip through the range test, so each kind
    // is compared in its own type.
    const bool outOfRange = j.is_number_unsigned()
                                ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)
                                : j.get<std::int64_t>() < kMin || j.get<std::int64_t>() > kMax;
    if (outOfRange)
        Fail(source, path, fmt::format("integer {} is out of range", engine::DescribeJson(j)));
    return static_cast<std::int32_t>(j.get<std::int64_t>());
}

// `allowed` decides and `allowedText` only words the error, so a new enum value has to be added to
// both at the call.
template <class E>
E ReadEnum(const nlohmann::json& j, std::string_view source, const std::string& path,
           std::initializer_list<std::int32_t> allowed, std::string_view allowedText) {
    const std::int32_t value = ReadInt(j, source, path);
    for (const std::int32_t a : allowed) {
        if (a == value)
            return static_cast<E>(value);
    }
    Fail(source, path, fmt::format("expected one of {}, got {}", allowedText, value));
}

// The member names must match those Parse accepts, since an unknown name inside a level is an
// error when the text is read back.
nlohmann::json DataJson(const GraphicsSettings::Data& d) {
    return {{"GeneralDownsample", static_cast<std::int32_t>(d.GeneralDownsample)},
            {"GeneralAntiAliasing", static_cast<std::int32_t>(d.GeneralAntiAliasing)},
            {"GeneralTargetFps", static_cast<std::int32_t>(d.GeneralTargetFps)},
            {"PostProcessEnabled", d.PostProcessEnabled}};
}
}  // namespace

// A value outside the name table comes back as its number, so -1 gives "-1" instead of indexing
// out of bounds.
std::string QualityName(Quality quality) {
    const auto index = static_cast<std::int32_t>(quality);
    if (index >= 0 && index < static_cast<std::int32_t>(kQualityNames.size()))
        return std::string(kQualityNames[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}

// Every value other than Fps60 reads as "Fps30".
std::string_view TargetFpsName(TargetFps fps) {
    return fps == TargetFps::Fps60 ? "Fps60" : "Fps30";
}

GraphicsSettings GraphicsSettings::Parse(std::string_view jsonText, std::string_view source) {
    std::string error;
    const std::optional<nlohmann::json> parsed = engine::ParseJsonText(jsonText, engine::JsonLimits{}, error);
    if (!parsed)
        Fail(source, "(root)", "not valid JSON: " + error);
    const nlohmann::json& root = *parsed;
    if (!root.is_object())
        Fail(source, "(root)", "expected an object");
    GraphicsSettings settings;
    const auto levels = root.find("SettingLevels");
    // A missing member is valid and gives settings with no levels. Other root members are not
    // looked at, which is why the CurrentSettings that ToJson writes does not fail here.
    if (levels == root.end())
        return settings;
    if (!levels->is_object())
        Fail(source, "SettingLevels", "expected an object with one member per quality level");
    for (const auto& [name, value] : levels->items()) {
        const std::string path = "SettingLevels." + name;
        if (!value.is_object())
            Fail(source, path, "expected an object");
        // Made anew for each level, so a member left out takes the default and not the previous
        // level's value.
        Data data;
        for (const auto& [member, field] : value.items()) {
            const std::string fieldPath = path + "." + member;
            if (member == "GeneralDownsample")
                data.GeneralDownsample =
                    ReadEnum<GeneralDownsample>(field, source, fieldPath, {0, 1, 2}, "0 (Native), 1, 2");
            else if (member == "GeneralAntiAliasing")
                data.GeneralAntiAliasing =
                    ReadEnum<AntiAliasing>(field, source, fieldPath, {1, 2, 4, 8}, "1, 2, 4, 8");
            else if (member == "GeneralTargetFps")
                data.GeneralTargetFps = ReadEnum<TargetFps>(field, source, fieldPath, {30, 60}, "30, 60");
            else if (member == "PostProcessEnabled") {
                if (!field.is_boolean())
                    Fail(source, fieldPath,
                         fmt::format("expected true or false, got {}", engine::DescribeJson(field)));
                data.PostProcessEnabled = field.get<bool>();
            } else
                Fail(source, fieldPath, "unknown member");
        }
        // The level name is stored as written; it is not checked against the known quality names.
        settings.SettingLevels[name] = data;
    }
    return settings;
}

nlohmann::json GraphicsSettings::ToJson() const {
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [name, data] : SettingLevels)
        levels[name] = DataJson(data);
    nlohmann::json root = {{"SettingLevels", levels}};
    // Written only when the current level has a record.
    if (const Data* current = CurrentSettings())
        root["CurrentSettings"] = DataJson(*current);
    return root;
}

// The pointer refers to the record inside the map, so edits through it change the stored settings.
// It stays valid when other levels are added, but not once its own record is erased.
GraphicsSettings::Data* GraphicsSettings::CurrentSettings() {
    const auto it = SettingLevels.find(_currentLevel);
    return it == SettingLevels.end() ? nullptr : &it->second;
}

const GraphicsSettings::Data* GraphicsSettings::CurrentSettings() const {
    const auto it = SettingLevels.find(_currentLevel);
    return it == SettingLevels.end() ? nullptr : &it->second;
}

void GraphicsSettings::SetQualityLevel(const std::string& level) {
    _currentLevel = level;
    // Leaves an existing record untouched. After this CurrentSettings() is not null until that
    // record is removed.
    SettingLevels.try_emplace(level);
}

}  // namespace Orvel::GameGraphics
