/*
 * Reads layer names and ignored layer pairs from JSON and applies them to the runtime and its
 * physics world. LoadPhysicsLayers reads and parses a file, then hands it to ApplyPhysicsLayers,
 * which also accepts a document parsed elsewhere. Names are handled before pairs, so a pair may
 * use a name that the same document introduces. Rejected input is thrown as std::runtime_error
 * with the source at the front.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/content/ContentLimits.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/ReadContext.h"

namespace engine {
namespace {

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
    // Names and keys come from the file: a long one is cut, not copied whole into the message.
    throw std::runtime_error(std::string(source) + ": " + CutForMessage(what, 300));
}

// Object keys are text, so the index is parsed here. std::stoi stops at the first character that
// does not fit: "3x" yields 3 with used = 1, and comparing used with the length rejects it.
int LayerIndex(const std::string& text, std::string_view source, const std::string& field) {
    std::size_t used = 0;
    int index = -1;
    try {
        index = std::stoi(text, &used);
    } catch (const std::exception&) {
        // An empty key also has length 0, so there it is index staying at -1 that causes the
        // rejection.
        used = 0;
    }
    if (used != text.size() || index < 0 || index >= LayerTable::kCount)
        Fail(source, field + ": layer index \"" + text + "\" is not a number from 0 to 31");
    return index;
}

int LayerOf(const nlohmann::json& j, const LayerTable& names, std::string_view source,
            const std::string& field) {
    if (j.is_number_integer()) {
        // Read as 64 bits so that the range check comes before narrowing to int; 4294967299 could
        // otherwise come out as 3.
        const auto v = j.get<long long>();
        if (v < 0 || v >= LayerTable::kCount)
            Fail(source, field + ": layer index " + DescribeJson(j) + " is not from 0 to 31");
        return static_cast<int>(v);
    }
    if (!j.is_string())
        Fail(source, field + ": expected a layer name or index, got " + DescribeJson(j));
    const int found = names.Find(j.get<std::string>());
    if (found < 0)
        Fail(source, field + ": unknown layer \"" + j.get<std::string>() + "\"");
    return found;
}

}  // namespace

void ApplyPhysicsLayers(Runtime& runtime, const nlohmann::json& doc, std::string_view source) {
    if (!doc.is_object())
        Fail(source, "expected an object with \"layers\" and \"ignoreCollisions\"");
    // Unknown fields are errors, so a misspelt key does not pass unnoticed.
    for (const auto& [key, value] : doc.items()) {
        if (key != "layers" && key != "ignoreCollisions")
            Fail(source, "unknown field \"" + key + "\"");
    }
    // Names and pairs are checked on a copy of the table; the runtime's table and the world change only
    // once the whole file is known to be good, so a bad file leaves both as they were.
    LayerTable names = runtime.Layers();
    if (doc.contains("layers")) {
        const nlohmann::json& layers = doc["layers"];
        if (!layers.is_object())
            Fail(source, "layers: expected an object of index -> name");
        for (const auto& [key, value] : layers.items()) {
            const int index = LayerIndex(key, source, "layers");
            if (!value.is_string() || value.get<std::string>().empty())
                Fail(source, "layers.\"" + key + "\": expected a non-empty name, got " + DescribeJson(value));
            // The key comparison is textual; it keeps an entry from matching itself and reports a
            // clash once. If "10" and "9" share a name, "10" sorts before "9", so the error is
            // raised for layer 9.
            for (const auto& [otherKey, otherValue] : layers.items()) {
                if (otherKey < key && otherValue == value)
                    Fail(source, "layers.\"" + key + "\": the name " + DescribeJson(value) +
                                     " is also layer " + otherKey);
            }
            names.SetName(index, value.get<std::string>());
        }
    }
    // Collected now and applied at the end, because a later pair may still be rejected.
    std::vector<std::pair<int, int>> ignored;
    if (doc.contains("ignoreCollisions")) {
        const nlohmann::json& pairs = doc["ignoreCollisions"];
        if (!pairs.is_array())
            Fail(source, "ignoreCollisions: expected an array of [layer, layer] pairs");
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string field = "ignoreCollisions[" + std::to_string(i) + "]";
            if (!pairs[i].is_array() || pairs[i].size() != 2)
                Fail(source, field + ": expected a pair [layer, layer], got " + DescribeJson(pairs[i]));
            ignored.emplace_back(LayerOf(pairs[i][0], names, source, field),
                                 LayerOf(pairs[i][1], names, source, field));
        }
    }
    // Layers the document does not name keep their earlier names, since names began as a copy of
    // this table.
    runtime.Layers() = names;
    PhysicsWorld& world = PhysicsModule::Of(runtime).World();
    // Turns every pair back on so that ignores from an earlier document do not linger. b starts at
    // a, which visits each unordered pair once, a layer with itself included: 528 pairs for 32
    // layers.
    for (int a = 0; a < LayerTable::kCount; ++a) {
        for (int b = a; b < LayerTable::kCount; ++b) {
            if (!world.LayersCollide(a, b))
                world.SetLayersCollide(a, b, true);
        }
    }
    // Must follow the reset above, which would otherwise switch these pairs back on.
    for (const auto& [a, b] : ignored)
        world.SetLayersCollide(a, b, false);
}

void LoadPhysicsLayers(Runtime& runtime, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot open the physics layer file");
    // Read within the content limits like every content file, in chunks as ContentRoot::ReadText does.
    std::string text;
    char chunk[16 * 1024];
    // The last, partial read marks the stream as failed yet still delivers bytes, so gcount is
    // checked too: a file of 20000 bytes arrives as 16384, then 3616, and a third read gives 0 and
    // ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so reading an oversized file stops at most one chunk past the
        // limit.
        if (text.size() > ContentLimits::kMaxFileBytes)
            throw std::runtime_error(file.string() + ": the file has more than " +
                                     std::to_string(ContentLimits::kMaxFileBytes) + " bytes");
    }
    std::string error;
    const std::optional<nlohmann::json> doc = ParseJsonText(text, ContentLimits::Json(), error);
    if (!doc)
        throw std::runtime_error(file.string() + ": not valid JSON: " + error);
    ApplyPhysicsLayers(runtime, *doc, file.string());
}

}  // namespace engine
