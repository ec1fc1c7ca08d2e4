/*
 * Keeps a fixed table of layer names and turns names into indexes and bit masks. A slot without a
 * name holds an empty string, and Find refuses empty input, so such a slot is never reported as a
 * match. Access by index goes through CheckIndex first; Mask relies on Find.
 */
#include "engine/core/LayerTable.h"

#include <stdexcept>

namespace engine {

LayerTable::LayerTable() {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
}

void LayerTable::CheckIndex(int layer) {
    if (layer < 0 || layer >= kCount)
        throw std::out_of_range("layer must be in 0..31, got " + std::to_string(layer));
}

const std::string& LayerTable::Name(int layer) const {
    CheckIndex(layer);
    return _names[static_cast<std::size_t>(layer)];
}

void LayerTable::SetName(int layer, std::string name) {
    CheckIndex(layer);
    _names[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerTable::Find(std::string_view name) const {
    if (name.empty())
        return -1;
    for (int i = 0; i < kCount; ++i) {
        if (_names[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

std::uint32_t LayerTable::Mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = Find(name);
        if (layer < 0)
            throw std::invalid_argument("unknown layer \"" + std::string(name) + "\"");
        // With the names set by the constructor, "Default" gives 1 and "UI" gives 1u << 5 = 32, so
        // both together give 33.
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
