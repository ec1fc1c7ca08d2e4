#include "engine/backends/sdl/DebugGuiGlRenderer.h"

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
    if (_attached)
        ImGui_ImplOpenGL3_RenderDrawData(&data);
}

void DebugGuiGlRenderer::Detach() {
    if (_attached)
        ImGui_ImplOpenGL3_Shutdown();
    _attached = false;
}

}  // namespace engine::sdl
