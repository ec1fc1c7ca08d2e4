#pragma once
// The project's layer names and which layers collide, authored as content (content/physics/layers.json):
//   {
//     "layers": {"8": "Platform", "9": "Enemy"},        index (0..31) -> name; unnamed layers stay as they
//     are "ignoreCollisions": [["Platform", "Walls"]]       pairs of layer names (or indices) that do not
//     collide
//   }
// Every pair not listed collides. Applying sets the runtime's layer table and the physics world's
// collision table (reset to "all collide" first, so applying twice gives the same table).
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/RuntimeFwd.h"

namespace engine {

// Throws std::runtime_error naming `source` and the bad field or value.
void ApplyPhysicsLayers(Runtime& runtime, const nlohmann::json& document, std::string_view source);
void LoadPhysicsLayers(Runtime& runtime, const std::filesystem::path& file);

}  // namespace engine
