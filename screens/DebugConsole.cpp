/*
 * Draws an ImGui window over the game that lists logged messages and offers a few debug controls.
 * Enabling the component registers it with the debug GUI module and disabling it takes it out
 * again. Clicks on the two buttons are held in local flags while the window is built, then carried
 * out through the shared DebugOptions record. Closing comes full circle, because that record
 * deactivates the console's own object.
 */
#include "screens/DebugConsole.h"

#include <imgui.h>

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "screens/DebugOptions.h"

namespace Orvel::HyperCasualTemplate::Screens {

using Orvel::Utils::OrvelLog;

namespace {

// The facade's colours by kind: red errors and exceptions, yellow warnings, the rest grey.
ImVec4 ColorOf(engine::LogKind kind) {
    switch (kind) {
        case engine::LogKind::Error:
        case engine::LogKind::Exception:
            return {1.0f, 0.35f, 0.35f, 1.0f};
        case engine::LogKind::Warning:
            return {1.0f, 0.9f, 0.3f, 1.0f};
        default:
            return {0.7f, 0.7f, 0.7f, 1.0f};
    }
}

void Text(std::string_view text) {
    // Passing the end pointer means the view needs no terminating null, and percent signs in a
    // message are not treated as format codes.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

}  // namespace

void DebugConsole::OnEnabled() {
    engine::debug::DebugGuiModule::Of(GetRuntime()).Add(*this);
}

void DebugConsole::OnDisabled() {
    // Uses a lookup that may find nothing, so disabling the console without a debug GUI module
    // does nothing.
    if (auto* module = GetRuntime().FindModule<engine::debug::DebugGuiModule>())
        module->Remove(*this);
}

std::vector<DebugConsole::Line> DebugConsole::Lines() const {
    std::vector<Line> lines;
    if (const auto* messages = OrvelLog::CurrentMessages()) {
        for (const OrvelLog::Message& m : *messages)
            lines.push_back({m.Type, m.Condition, showStackTraces ? m.StackTrace : std::string()});
    }
    return lines;
}

void DebugConsole::DrawDebugGui(engine::Runtime&) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x, display.y * 0.5f), ImGuiCond_FirstUseEver);
    // ImGui sets this to false when the title bar's close button is clicked, which leads to the
    // same Close() as the panel's button.
    bool open = true;
    bool close = false;
    bool clear = false;
    if (ImGui::Begin(kWindowTitle, &open, ImGuiWindowFlags_NoCollapse)) {
        close = ImGui::Button("Close");
        // Reads the rectangle of the last submitted item, so the call must come before the next
        // widget.
        RememberControlRect(Control::Close);
        ImGui::SameLine();
        clear = ImGui::Button("Clear saved settings");
        RememberControlRect(Control::ClearSavedSettings);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Erases the whole settings store and quits the game");
        ImGui::Checkbox("Stack traces", &showStackTraces);
        RememberControlRect(Control::StackTraces);
        if (engine::SceneObject* fps = frameRateRoot.Get()) {
            ImGui::SameLine();
            // The switch works on a copy of the object's own active flag, and SetActive runs only
            // in a frame where it was clicked.
            bool shown = fps->ActiveSelf();
            if (ImGui::Checkbox("Frame rate", &shown))
                fps->SetActive(shown);
            RememberControlRect(Control::FrameRate);
        }
        if (!_status.empty())
            Text(_status);
        ImGui::Separator();
        ImGui::BeginChild("Messages");
        if (const auto* messages = OrvelLog::CurrentMessages()) {
            for (const OrvelLog::Message& m : *messages) {
                ImGui::PushStyleColor(ImGuiCol_Text, ColorOf(m.Type));
                const std::string_view kind = engine::ToString(m.Type);
                ImGui::Text("[%.*s]", static_cast<int>(kind.size()), kind.data());
                ImGui::SameLine();
                ImGui::PushTextWrapPos(0.0f);
                Text(m.Condition);
                ImGui::PopTextWrapPos();
                ImGui::PopStyleColor();
                if (m.StackTrace.empty())
                    continue;
                // The hover test refers to the message text, the last item submitted above. Both
                // style stacks are already popped here, so the continue leaves nothing pushed.
                if (showStackTraces) {
                    ImGui::Indent();
                    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
                    ImGui::PushTextWrapPos(0.0f);
                    Text(m.StackTrace);
                    ImGui::PopTextWrapPos();
                    ImGui::PopStyleColor();
                    ImGui::Unindent();
                } else if (ImGui::IsItemHovered()) {
                    ImGui::BeginTooltip();
                    Text(m.StackTrace);
                    ImGui::EndTooltip();
                }
            }
        }
        ImGui::EndChild();
    }
    // ImGui requires End() even when Begin() returned false, so it stays outside the if.
    ImGui::End();
    if (clear)
        ClearSavedSettings();
    if (close || !open)
        Close();
}

void DebugConsole::RememberControlRect(Control control) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // ImGui measures y downwards from the top, so the rectangle is flipped: on a 1080 pixel high
    // display, an item from y 40 to 60 is stored with y 1020 and height 20.
    const float height = ImGui::GetIO().DisplaySize.y;
    _controlRects[static_cast<int>(control)] =
        engine::Rect(min.x, height - max.y, max.x - min.x, max.y - min.y);
}

void DebugConsole::Close() {
    if (auto* options = DebugOptions::Current())
        options->Close();
}

void DebugConsole::ClearSavedSettings() {
    auto* options = DebugOptions::Current();
    if (!options)
        return;
    _status = options->ClearSavedSettings() ? "Saved settings erased; the game quits"
                                            : "The player data is not loaded yet; nothing was erased";
}

void DebugConsoleHotkey::Update() {
    if (!GetRuntime().Input().GetKeyDown(engine::Key::F1))
        return;
    if (auto* root = consoleRoot.Get())
        root->SetActive(!root->ActiveSelf());
}

}  // namespace Orvel::HyperCasualTemplate::Screens
