#pragma once
// Which of the 32 physics layers collide with which: a symmetric 32 x 32 table, all pairs on by default.
#include <array>
#include <cstdint>

namespace engine {

class LayerCollisionTable {
public:
    static constexpr int kLayers = 32;

    LayerCollisionTable() { rows_.fill(0xffffffffu); }

    // Throws std::out_of_range naming the layer when a or b is outside 0..31.
    void SetCollide(int a, int b, bool collide);
    bool Collide(int a, int b) const;
    // Bit i set = layer `layer` collides with layer i.
    std::uint32_t MaskOf(int layer) const;

private:
    std::array<std::uint32_t, kLayers> rows_{};
};

}  // namespace engine
