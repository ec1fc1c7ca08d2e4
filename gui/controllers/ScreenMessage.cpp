/*
 * Builds toasts in a column and slides that column into place, and drives the connection indicator
 * through a count of open requests. The alert, message and warning calls meet in ShowText, which
 * adds the toast, hides surplus ones and starts the slide; a delayed warning gets there through a
 * routine first. Slides and delayed warnings are held by handle, so that StopOwnRoutines can end
 * them on disposal or destruction.
 */
#include "gui/controllers/ScreenMessage.h"

#include <algorithm>

#include "core/OrvelLog.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"
#include "gui/QualityGate.h"

namespace Orvel::Gui::Controllers {

void ScreenMessage::ShowWarning(const std::string& text, float delay) {
    if (delay <= 0) {
        ShowText(text, kYellow);
        return;
    }
    // Finished routines leave their handles behind, so they are dropped here before a new one is
    // added; otherwise the list would grow with each delayed warning.
    std::erase_if(_delayedWarnings,
                  [this](engine::RoutineHandle h) { return !GetRuntime().Routines().IsRoutineRunning(h); });
    _delayedWarnings.push_back(GetRuntime().Routines().Run(DelayedWarning(text, delay)));
}

// The text is taken by value because the routine outlives the call that started it, and a
// reference could dangle during the wait.
engine::Routine ScreenMessage::DelayedWarning(std::string text, float delay) {
    engine::Handle<ScreenMessage> self(this);
    co_await engine::WaitSeconds{delay};
    // The overlay may be destroyed during the wait, so the handle is tested before use. The delay
    // of -1 then takes the immediate branch of ShowWarning.
    if (self)
        self->ShowWarning(text, -1);
}

void ScreenMessage::ShowText(const std::string& text, std::optional<engine::Color> color) {
    auto* column = _layoutRoot.Get();
    if (!column || !_messageElemPrefab) {
        Orvel::Utils::OrvelLog::LogErrorFormat("[ScreenMessage] no {0} to show \"{1}\"",
                                               column ? "_messageElemPrefab" : "_layoutRoot", text);
        return;
    }
    engine::SceneObject& columnObject = column->GetObject();
    engine::SceneObject& toast = engine::Instantiate(GetRuntime(), *_messageElemPrefab, &columnObject);
    if (auto* element = toast.GetComponent<Elements::MessageElement>())
        element->Init(text, _showInfoDuration, color);
    else
        Orvel::Utils::OrvelLog::LogErrorFormat("[ScreenMessage] {0} has no MessageElement",
                                               _messageElemPrefab.Path());

    // The new toast is already counted. With 7 children and a limit of 5, children 0 and 1 are
    // told to hide; below the limit the signed result is negative and the loop does not run.
    const int overflow = static_cast<int>(columnObject.ChildCount()) - _maxMessages;
    for (int i = 0; i < overflow; ++i) {
        if (auto* old =
                columnObject.Child(static_cast<std::size_t>(i)).GetComponent<Elements::MessageElement>())
            old->Hide();
    }
    if (!AtLowestQuality(GetRuntime()))
        StartSlide();
}

// Relies on ShowText having checked the column and the prefab, as both are dereferenced here
// without a test.
void ScreenMessage::StartSlide() {
    auto& runner = GetRuntime().Routines();
    // Two slides running together would both write the column's position, so the earlier one ends
    // first.
    runner.Stop(_slideMessagesUp);
    auto* column = _layoutRoot.Get();
    const auto* prefabRect = engine::ui::RectOf(_messageElemPrefab->Root());
    const float height = prefabRect ? prefabRect->GetRect().height : 0.f;
    // The start is measured from where the column is now, not from its resting place. With a toast
    // height of 60, a column at rest at 440 starts from 380, but one caught mid-slide at 410
    // starts from 350, so the motion carries on without a jump back to rest.
    const engine::Vec2 from = column->AnchoredPosition() - engine::Vec2{0, height};
    _slideMessagesUp = runner.Run(Slide(from, _defaultMessagesPosition, _slideUpDuration));
}

bool ScreenMessage::IsSliding() const {
    // The handle is kept after the slide ends, so the runner has to be asked whether it still
    // runs.
    return _slideMessagesUp && GetRuntime().Routines().IsRoutineRunning(_slideMessagesUp);
}

engine::Routine ScreenMessage::Slide(engine::Vec2 from, engine::Vec2 to, float duration) {
    engine::Handle<engine::ui::RectTransform> column = _layoutRoot;
    // Taken before the first wait so that the loop runs on locals alone and does not touch this
    // object after resuming.
    engine::Runtime& runtime = GetRuntime();
    float elapsed = 0;
    while (column) {
        const float t = duration > 0 ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
        column->SetAnchoredPosition(from + (to - from) * t);
        // Tested after the position is written, so the last pass has t clamped to 1 and lands
        // exactly on the target. A duration of 0 or less gets there on the first pass.
        if (duration <= 0 || elapsed / duration > 1)
            break;
        co_await engine::NextFrame{};
        elapsed += static_cast<float>(runtime.Time().UnscaledDeltaTime());
    }
}

void ScreenMessage::ShowConnection(bool connecting, const std::string& text) {
    if (connecting) {
        ++_retainCount;
        AnimateOpen();
        if (auto* element = _connectionElement.Get())
            element->Show(_retainCount > 0, text);
        return;
    }
    _retainCount = std::max(0, _retainCount - 1);
    // Set before AnimateClose so that it is in place when closing ends. The count is read at that
    // moment, not captured, so a request opened during the animation keeps the indicator on.
    OnClose = engine::WeakCallback(this, [text](ScreenMessage& self) {
        if (auto* element = self._connectionElement.Get())
            element->Show(self._retainCount > 0, text);
        self.CanvasGroup().SetAlpha(1);
    });
    AnimateClose();
}

void ScreenMessage::StopOwnRoutines() {
    // During shutdown the runner is gone (its routines with it).
    if (GetRuntime().IsShuttingDown())
        return;
    auto& routines = GetRuntime().Routines();
    routines.Stop(_slideMessagesUp);
    for (auto& h : _delayedWarnings)
        routines.Stop(h);
    _delayedWarnings.clear();
}

void ScreenMessage::Dispose() {
    // This stops only the component's own routines; the slide and the warnings live on the
    // runtime's runner and need the next call.
    StopAllRoutines();
    StopOwnRoutines();
    GuiController::Dispose();
}

void ScreenMessage::OnDestroyed() {
    // Repeated here for an overlay that is destroyed without Dispose having been called.
    StopOwnRoutines();
    GuiController::OnDestroyed();
}

void ScreenMessage::DescribeFields(engine::FieldTable<ScreenMessage>& f) {
    f.Base<GuiController>()
        .Field("_maxMessages", &ScreenMessage::_maxMessages)
        .Field("_messageElemPrefab", &ScreenMessage::_messageElemPrefab)
        .Field("_layoutRoot", &ScreenMessage::_layoutRoot)
        .Field("_showInfoDuration", &ScreenMessage::_showInfoDuration)
        .Field("_slideUpDuration", &ScreenMessage::_slideUpDuration)
        .Field("_defaultMessagesPosition", &ScreenMessage::_defaultMessagesPosition)
        .Field("_connectionElement", &ScreenMessage::_connectionElement);
}

}  // namespace Orvel::Gui::Controllers
