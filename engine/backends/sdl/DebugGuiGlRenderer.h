#pragma once
// The debug overlay's renderer in the window build: Dear ImGui's OpenGL 3 backend, as the Debian imgui
// package ships it, drawing the overlay's draw lists into the window's default framebuffer after the scene.
// The backend keeps its GL objects in the runtime's ImGui context and saves and restores the GL state it
// touches, so the engine's renderer finds its state as it left it. Needs the window's GL 3.3 context current.
#include "engine/debug/DebugGui.h"

namespace engine::sdl {

class DebugGuiGlRenderer final : public debug::DebugGuiRenderer {
public:
    void Attach() override;
    void NewFrame() override;
    void Render(ImDrawData& data) override;
    void Detach() override;

private:
    bool _attached = false;
};

}  // namespace engine::sdl
