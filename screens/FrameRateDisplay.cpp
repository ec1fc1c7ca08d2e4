/*
 * Shows the frame rate and the renderer's counters in a small ImGui window. The component is
 * registered with the debug GUI module while enabled, and reads its figures afresh on each draw.
 */
#include "screens/FrameRateDisplay.h"

#include <imgui.h>

#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"

namespace Orvel::HyperCasualTemplate::Screens {

void FrameRateDisplay::OnEnabled() {
    engine::debug::DebugGuiModule::Of(GetRuntime()).Add(*this);
}

void FrameRateDisplay::OnDisabled() {
    if (auto* module = GetRuntime().FindModule<engine::debug::DebugGuiModule>())
        module->Remove(*this);
}

double FrameRateDisplay::FramesPerSecond() const {
    const double delta = GetRuntime().Time().SmoothDeltaTime();
    // A smoothed frame time of 0.02 s gives 50 fps; the check avoids dividing by zero.
    return delta > 0 ? 1.0 / delta : 0.0;
}

engine::render::RenderStats FrameRateDisplay::RenderCounters() const {
    if (auto* module = engine::render::RenderModule::Of(GetRuntime()))
        return module->Backend().LastFrameStats();
    return {};
}

void FrameRateDisplay::DrawDebugGui(engine::Runtime&) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float margin = ImGui::GetStyle().WindowPadding.x;
    // The pivot (1, 0) places the window's top right corner at this point, so it grows left and
    // down as the text widens.
    ImGui::SetNextWindowPos(ImVec2(display.x - margin, margin), ImGuiCond_Always, ImVec2(1, 0));
    ImGui::SetNextWindowBgAlpha(0.5f);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("Frame rate", nullptr, kFlags)) {
        const engine::render::RenderStats counters = RenderCounters();
        ImGui::Text("%.0f fps", FramesPerSecond());
        ImGui::Text("%d draws", counters.draws);
        ImGui::Text("%d state changes", counters.stateChanges);
        ImGui::Text("%lld triangles", static_cast<long long>(counters.triangles));
    }
    // Called whatever Begin() returned, as ImGui requires.
    ImGui::End();
}

}  // namespace Orvel::HyperCasualTemplate::Screens
