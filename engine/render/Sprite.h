#pragma once
// A sprite asset: an image (from a PNG, or generated from a shape description) that UI images draw. The UI
// renderer uploads it to a texture the first time it is drawn.
#include <string>

#include "engine/render/Image.h"

namespace engine::render {

struct Sprite {
    std::string name;
    Image image;
};

}  // namespace engine::render
