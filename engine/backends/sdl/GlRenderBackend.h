#pragma once
// The render module's backend in the window build: the GL renderer drawing into the window's default
// framebuffer at the frame's screen size (the runtime's screen settings, which the SDL platform keeps equal
// to the drawable size). Create it with the window's GL context current.
#include "engine/backends/sdl/GlRenderer.h"
#include "engine/render/RenderBackend.h"

namespace engine::sdl {

class GlRenderBackend final : public render::RenderBackend {
public:
    std::string_view Name() const override { return "gl"; }
    void Render(const render::RenderFrame& frame, render::RenderAssets& assets) override;
    int WarmUp(const render::ShaderVariantCollection& collection) override {
        return renderer_.WarmUp(collection);
    }

    const render::RenderStats& LastFrameStats() const override { return renderer_.Stats(); }

    GlRenderer& Renderer() { return renderer_; }

private:
    GlRenderer renderer_;
};

}  // namespace engine::sdl
