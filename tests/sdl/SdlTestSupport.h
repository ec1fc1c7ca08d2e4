#pragma once
// A hidden window for render tests; the test skips (with the reason) where no display is available. A
// WindowScene is a runtime on that window's platform with the GL render module.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/backends/sdl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"
#include "engine/render/UiRendering.h"

namespace wc_test {

inline std::unique_ptr<engine::sdl::SdlWindow> OpenTestWindow(int width, int height, std::string& why) {
    engine::sdl::WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    o.resizable = false;
    engine::sdl::WindowResult r = engine::sdl::SdlWindow::Open(o);
    why = r.error;
    return std::move(r.window);
}

#define WC_OPEN_WINDOW_OR_SKIP(var, w, h)                    \
    std::string var##Why;                                    \
    auto var = wc_test::OpenTestWindow(w, h, var##Why);      \
    if (!var) {                                              \
        GTEST_SKIP() << "no window available: " << var##Why; \
    }

struct WindowScene {
    std::unique_ptr<engine::sdl::SdlWindow> window;
    engine::sdl::SdlPlatform* platform = nullptr;
    std::unique_ptr<engine::Runtime> runtime;
    engine::render::RenderModule* module = nullptr;

    // withUi: the UI canvases are drawn too; portraitView: the screen is the game's 9 : 16 view.
    // screenshotFolder: where the platform saves screenshots (the profile folder when empty).
    void Open(std::unique_ptr<engine::sdl::SdlWindow> w, bool withUi = false, bool portraitView = false,
              std::filesystem::path screenshotFolder = {}) {
        window = std::move(w);
        auto gl = std::make_unique<engine::sdl::GlRenderBackend>();
        auto p =
            std::make_unique<engine::sdl::SdlPlatform>(*window, std::move(screenshotFolder), portraitView);
        platform = p.get();
        platform->SetRenderer(&gl->Renderer());
        engine::RuntimeOptions o;
        o.screen = platform->CurrentScreen();
        o.platform = std::move(p);
        runtime = std::make_unique<engine::Runtime>(std::move(o));
        module = &runtime->AddModule<engine::render::RenderModule>(std::move(gl));
        if (withUi)
            engine::render::InstallUiRendering(*runtime);
    }
    ~WindowScene() { runtime.reset(); }  // GL objects go before the context
};

inline bool Reddish(std::array<std::uint8_t, 4> p) {
    return p[0] > 120 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
}

}  // namespace wc_test
