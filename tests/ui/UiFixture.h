/*
 * Gives UI tests a running engine without a window, along with the few steps they share: build a
 * canvas, put boxes under it, step or tap, and then read rectangles or ask what lies at a point.
 * Objects are created in the fixture's own runtime, so tests do not share a tree.
 */
#pragma once
// A headless runtime with a 1080x1920 screen and helpers to build UI trees in pixels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

inline HeadlessOptions Options(std::ostream* log) {
    HeadlessOptions o;
    o.screen = ScreenSettings::Make(1080, 1920, 420);
    o.logOutput = log;
    o.diagnosticsOutput = log;
    return o;
}

class UiFixture : public ::testing::Test {
protected:
    std::ostringstream log;
    // Declared after log because it is given the stream's address; in this order the stream also
    // outlives the runtime.
    HeadlessRuntime rt{Options(&log)};

    SceneObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        SceneObject& o = rt.CreateObject<RectTransform>(name);
        auto& canvas = o.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        o.AddComponent<GraphicRaycaster>();
        return o;
    }
    // An element with its lower-left corner at (x, y) in its parent's rectangle, of size (w, h).
    SceneObject& MakeBox(const std::string& name, SceneObject& parent, float x, float y, float w, float h,
                         bool image = true) {
        SceneObject& o = rt.CreateObject<RectTransform>(name, &parent);
        auto* rect = RectOf(o);
        // Zero anchors and a zero pivot turn the anchored position into the lower-left corner. A
        // test that changes the pivot later moves the rectangle around that point.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        if (image)
            o.AddComponent<Image>();
        return o;
    }
    void Tap(Vec2 p) {
        // Both events wait for the one step below, so a tap takes a single frame.
        rt.InjectPointer({PointerPhase::Down, 0, p, {}});
        rt.InjectPointer({PointerPhase::Up, 0, p, {}});
        rt.Step();
    }
    SceneObject* HitAt(Vec2 p) { return UiModule::Of(rt).Events().Raycast(p); }
};

}  // namespace uitest
