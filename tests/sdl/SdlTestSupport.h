#pragma once
// A hidden window for render tests; the test skips (with the reason) where no display is available.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backends/sdl/SdlWindow.h"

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

}  // namespace wc_test
