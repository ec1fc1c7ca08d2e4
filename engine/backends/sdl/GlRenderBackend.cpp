/*
 * Hands each frame to the GL renderer, with the frame's float screen size truncated to whole
 * pixels.
 */
#include "engine/backends/sdl/GlRenderBackend.h"

namespace engine::sdl {

void GlRenderBackend::Render(const render::RenderFrame& frame, render::RenderAssets& assets) {
    renderer_.Render(frame, assets, static_cast<int>(frame.screenSize.x),
                     static_cast<int>(frame.screenSize.y));
}

}  // namespace engine::sdl
