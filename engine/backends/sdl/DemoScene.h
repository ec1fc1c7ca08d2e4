#pragma once
// A small showcase scene built straight on the draw list, for the `--demo` mode and the renderer's tests:
// a red cube in the middle on a ground, lit spheres and capsules around it, a few particles, and a UI
// overlay (a rounded panel top left, a radially filled circle top right, the title text near the top).
#include <optional>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"

namespace engine::sdl {

class DemoScene {
public:
    // Throws std::runtime_error when the font cannot be loaded.
    explicit DemoScene(render::RenderAssets& assets);

    // Fills `frame` for a screen of the given pixel size at `time` seconds.
    void Fill(render::RenderFrame& frame, int width, int height, float time);

    // Where the UI pieces land on a screen of that size (pixels, bottom-left origin).
    static render::Rect PanelRect(int width, int height);
    static render::Rect DialRect(int width, int height);
    static render::Rect TitleRect(int width, int height);

private:
    struct Body {
        render::MeshHandle mesh;
        Vec3 position, scale;
        Vec3 spin;  // degrees per second about each axis
        const render::Material* material;
    };

    render::GlyphAtlas atlas_;
    render::TextureHandle atlasTexture_, panel_, dial_;
    render::MeshHandle cube_, sphere_, capsule_;
    std::vector<render::Material> materials_;
    std::vector<Body> bodies_;
    render::TextLayoutResult title_;
};

}  // namespace engine::sdl
