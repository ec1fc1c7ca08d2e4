#include "engine/backends/sdl/DebugGuiGlRenderer.h"

#include "engine/backends/sdl/GlRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <stdexcept>

namespace engine::sdl {

void DebugGuiGlRenderer::Attach() {
    // The shader dialect of the window's GL 3.3 core context.
    if (!ImGui_ImplOpenGL3_Init("#version 330 core"))
        throw std::runtime_error("the debug overlay's GL renderer could not start");
    _attached = true;
}

void DebugGuiGlRenderer::NewFrame() {
    if (_attached)
        ImGui_ImplOpenGL3_NewFrame();
}

void DebugGuiGlRenderer::Render(ImDrawData& data) {
    if (!_attached)
        return;
    if (_window && _window->DrawableWidth() > 0 && _window->DrawableHeight() > 0) {
        // The backend draws DisplayPos .. DisplayPos + DisplaySize over the whole drawable (origin top left):
        // widening the display to the drawable and moving its origin by the view's offset puts the screen's
        // draw lists (and their clip rectangles) into the view.
        const auto drawableWidth = static_cast<float>(_window->DrawableWidth());
        const auto drawableHeight = static_cast<float>(_window->DrawableHeight());
        const float top = drawableHeight - static_cast<float>(_window->ViewY()) - data.DisplaySize.y;
        data.DisplayPos =
            ImVec2(data.DisplayPos.x - static_cast<float>(_window->ViewX()), data.DisplayPos.y - top);
        data.DisplaySize = ImVec2(drawableWidth, drawableHeight);
        data.FramebufferScale = ImVec2(1, 1);
    }
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

void DebugGuiGlRenderer::Detach() {
    if (_attached)
        ImGui_ImplOpenGL3_Shutdown();
    _attached = false;
}

}  // namespace engine::sdl
