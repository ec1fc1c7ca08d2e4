#pragma once
// The debug overlay's renderer in the window build: Dear ImGui's OpenGL 3 backend, as the Debian imgui
// package ships it, drawing the overlay's draw lists into the window's default framebuffer after the scene.
// The backend keeps its GL objects in the runtime's ImGui context and saves and restores the GL state it
// touches, so the engine's renderer finds its state as it left it. Needs the window's GL 3.3 context current.
//
// The overlay is laid out in the game's screen (pointer positions arrive in its coordinates). In a boxed
// window (the game's portrait view inside a wider or taller drawable) the screen is the renderer's window
// view, so the draw lists are placed there too: what a panel shows is where a click on it lands.
#include "engine/debug/DebugGui.h"

namespace engine::sdl {

class GlRenderer;

class DebugGuiGlRenderer final : public debug::DebugGuiRenderer {
public:
    // `window` (may be null: the screen is the whole drawable) tells where the screen sits in the drawable.
    explicit DebugGuiGlRenderer(const GlRenderer* window = nullptr) : _window(window) {}
    void Attach() override;
    void NewFrame() override;
    void Render(ImDrawData& data) override;
    void Detach() override;

private:
    const GlRenderer* _window;
    bool _attached = false;
};

}  // namespace engine::sdl
