#pragma once
// The project's 32 named layers (physics layers and cameras' culling). Index 0 is "Default".
#include <array>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
public:
    static constexpr int kCount = 32;
    LayerTable();

    // Throws std::out_of_range naming the index for a layer outside 0..31.
    const std::string& Name(int layer) const;
    void SetName(int layer, std::string name);
    // The layer with that name, or -1.
    int Find(std::string_view name) const;
    // Bit mask of the named layers; throws std::invalid_argument naming an unknown layer.
    std::uint32_t Mask(std::initializer_list<std::string_view> names) const;

    static void CheckIndex(int layer);

private:
    std::array<std::string, kCount> _names;
};

}  // namespace engine
