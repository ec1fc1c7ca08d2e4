#pragma once
// The developer overlay's GUI (Dear ImGui): one ImGui context per runtime, owned by this module and made
// ImGui's current context only while the module works with it (ImGui's own current-context pointer is
// restored afterwards), so several runtimes, one after another or side by side in tests, never share GUI
// state.
//
// Panels (the debug console, the frame-rate display) register while they are shown. In every frame with at
// least one panel the module builds one ImGui frame in phase 2 (OnInputCapture), before anything else
// handles input: it feeds ImGui this frame's pointer events, lets each panel draw in registration order and
// ends the frame. When ImGui wants the mouse (the pointer is over a panel, or a press began on one) the
// frame's pointer events are taken from the game (InputState::CapturePointer), so a click on the console
// never reaches a button or the platform behind it; the release of a press that began on a panel is taken
// too, wherever it happens. Phase 9 hands the finished draw lists to the renderer
// (the window build's GL one); headless runs have none and build the same frames, so panels keep working and
// tests can click them with injected events.
//
// Without panels the module does nothing at all: no ImGui frame, no allocation. The context is made when
// the first panel shows and lives as long as the runtime.
//
// Decisions:
// - Input is ImGui's pointer only (mouse buttons 0 to 2 and the wheel, touches as the mouse), fed from the
//   engine's input events rather than raw SDL events, so the headless runtime drives panels exactly like the
//   window. Panels take no keyboard input (they have no text fields); the game keeps every key.
// - A press and release in the same frame reach ImGui as a press in that frame and a release in the next,
//   so quick clicks are not lost.
// - No ini or log file is written (io.IniFilename is null); window places are the panels' own.
// - Sizes scale with the screen: 1 for a screen up to 960 pixels high, proportionally above (up to 4).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/RuntimeFwd.h"
#include "engine/math/Vector.h"

struct ImGuiContext;
struct ImDrawData;

namespace engine::debug {

// Something drawn in the overlay's ImGui frame.
class DebugPanel {
public:
    virtual ~DebugPanel() = default;
    // Called inside the runtime's ImGui frame (its context current); Begin/End calls must pair up. A panel
    // may hide itself (or others) from here.
    virtual void DrawDebugGui(Runtime& runtime) = 0;
};

// Draws the overlay's draw lists; the window build's GL renderer. Every call comes with the runtime's
// ImGui context current.
class DebugGuiRenderer {
public:
    virtual ~DebugGuiRenderer() = default;
    // Once, right after the context is made.
    virtual void Attach() = 0;
    // Before each ImGui frame (uploads the font texture on first use).
    virtual void NewFrame() = 0;
    virtual void Render(ImDrawData& data) = 0;
    // Once, before the context is destroyed.
    virtual void Detach() = 0;
};

class DebugGuiModule final : public EngineModule {
public:
    explicit DebugGuiModule(std::unique_ptr<DebugGuiRenderer> renderer = nullptr);
    ~DebugGuiModule() override;
    DebugGuiModule(const DebugGuiModule&) = delete;
    DebugGuiModule& operator=(const DebugGuiModule&) = delete;

    // The runtime's module, added (without a renderer) when there is none yet; the window build adds its
    // own, with the GL renderer, after the render module so the overlay is drawn over the scene.
    static DebugGuiModule& Of(Runtime& runtime);

    std::string_view ModuleName() const override { return "debug-gui"; }
    void OnInputCapture(Runtime& runtime) override;
    void OnRender(Runtime& runtime) override;

    // Shows the panel from the next ImGui frame on (the one of this frame, when added before phase 2).
    // Adding a panel twice keeps one entry.
    void Add(DebugPanel& panel);
    // Safe from inside a panel's draw call.
    void Remove(DebugPanel& panel);
    std::size_t PanelCount() const;

    // Null until the first panel is shown.
    ImGuiContext* Context() const { return _context; }
    bool HasRenderer() const { return _renderer != nullptr; }
    // Whether this frame's ImGui frame took the pointer from the game.
    bool CapturedPointer() const { return _captured; }
    // ImGui frames built so far.
    std::uint64_t FramesBuilt() const { return _framesBuilt; }

private:
    struct PointerEdges {
        std::uint32_t pressed = 0;
        std::uint32_t released = 0;
    };
    void CreateContext(Runtime& runtime);
    PointerEdges FeedPointer(Runtime& runtime);
    void DrawPanels(Runtime& runtime);

    std::unique_ptr<DebugGuiRenderer> _renderer;
    ImGuiContext* _context = nullptr;
    std::vector<DebugPanel*> _panels;
    bool _drawing = false;
    bool _frameReady = false;
    bool _captured = false;
    bool _fedLastFrame = false;
    // The pointer as ImGui sees it (engine coordinates): the game's view may be frozen by a capture.
    Vec2 _pointer;
    std::uint32_t _held = 0;
    // Presses that began on a panel: their releases are the overlay's wherever they happen.
    std::uint32_t _owned = 0;
    std::uint64_t _framesBuilt = 0;
};

}  // namespace engine::debug
