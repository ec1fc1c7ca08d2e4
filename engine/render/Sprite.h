#pragma once
// A sprite asset: an image (from a PNG, or generated from a shape description) that UI images draw. The UI
// renderer uploads it to a texture the first time it is drawn.
//
// The border marks the sprite's nine-slice grid in pixels of the image (left, bottom, right, top): a
// `Sliced` image keeps those edges at their pixel size (times the canvas scale) and stretches only the
// middle, so rounded corners stay round on wide buttons and bars. A zero border is a sprite without a grid.
#include <string>

#include "engine/render/Image.h"

namespace engine::render {

struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::string name;
    Image image;
    SpriteBorder border;
};

}  // namespace engine::render
