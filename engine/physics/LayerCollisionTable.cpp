/*
 * Keeps the layer pairs as one 32-bit mask per layer and refuses a layer outside the range before
 * touching a row.
 */
#include "engine/physics/LayerCollisionTable.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

void CheckLayer(int layer) {
    if (layer < 0 || layer >= LayerCollisionTable::kLayers)
        throw std::out_of_range("physics layer " + std::to_string(layer) + " is outside 0..31");
}

}  // namespace

void LayerCollisionTable::SetCollide(int a, int b, bool collide) {
    CheckLayer(a);
    CheckLayer(b);
    if (collide) {
        // Both rows change together to keep the table symmetric: for layers 3 and 5, bit 5 of row
        // 3 and bit 3 of row 5.
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

bool LayerCollisionTable::Collide(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return (rows_[a] >> b) & 1u;
}

std::uint32_t LayerCollisionTable::MaskOf(int layer) const {
    CheckLayer(layer);
    return rows_[layer];
}

}  // namespace engine
