/*
 * Drives start-up from the first frame to the unloading of the loading scene. Start fills a queue
 * and runs it; Update then polls its weights and progress, writes the bar, and takes a fill of
 * exactly 1 as the sign to finish. A queue error and StopQueue lead to the same QueueComplete,
 * which does its work once, sets the queue aside and requests the fade whose callback broadcasts
 * and unloads. The polling and the fake animation share the bar's fill as their state.
 */
#include "startup/LoadingScreen.h"

#include <algorithm>

#include "core/Broadcaster.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/TypeName.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "gameplay/MDamagePopupInfo.h"
#include "graphics/CShadersWarmUpHelper.h"
#include "gui/CGUI.h"
#include "input/CInput.h"
#include "managers/CRateUs.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "startup/EngineSceneLoader.h"
#include "startup/RegisterManagersTask.h"
#include "startup/SceneLoadingTask.h"

namespace Orvel::HyperCasualTemplate::Initialization::Gui {

namespace {

constexpr float kFadeInDuration = 1.0f;
constexpr int kLoadingSceneBuildIndex = 0;

}  // namespace

using Orvel::Utils::OrvelLog;

float LoadingScreen::LoadingProgress() const {
    if (_isLoadingComplete)
        return 1;
    // ProgressCurrentTasks gives -1 when no running task can tell its progress; the clamp turns
    // that into 0.
    return _queue ? std::max(0.0f, _queue->ProgressCurrentTasks()) : 0.0f;
}

std::string LoadingScreen::LoadingText() const {
    if (!_queue)
        return "";
    return _queue->LoadingText().value_or("");
}

void LoadingScreen::StopQueue() {
    if (!_queue)
        return;
    // The stop and the clear need the queue still in `_queue`; QueueComplete moves it out, so it
    // comes last.
    _queue->StopImmediately();
    _queue->Clear();
    QueueComplete();
}

void LoadingScreen::Start() {
    FitBackground();
    _loadingTextDefaultLocale = "Loading...";
    if (!_sceneLoader)
        _sceneLoader = GetRuntime().Holder<EngineSceneLoader>();

    _queue = std::make_unique<LoadingQueue>(1, Orvel::Common::TaskQueueMode::StopOnError);
    _taskDoneId = _queue->TaskDone.Add([](const LoadingQueue::TaskPtr& task) {
        const auto& done = *task;  // typeid of a named object: dereferencing inside it reads as a side effect
        const std::string name = Orvel::Common::DottedName(typeid(done));
        // Logs the part after the last dot. Without a dot, rfind gives npos and adding 1 wraps to
        // 0, so the whole name is logged.
        OrvelLog::Log("QueueOnTaskDone " + name.substr(name.rfind('.') + 1));
    });
    _queue->Add(std::make_shared<SceneLoadingTask>(_prodSceneName, *_sceneLoader, GetRuntime().Scheduler()));
    using namespace Orvel::HyperCasualTemplate::Managers;
    _queue->Add(MakeRegisterManagersTask(
        FromModules<Tarnwick::Common::Modules::Input::CInput, Orvel::Gui::CGUI,
                    Tarnwick::Common::Modules::Vibrations::CVibrationsManager,
                    Orvel::GameGraphics::CShadersWarmUpHelper>{},
        FromCommon<CConfig, CData, CCollection, CSound, CRateUs, ::CDamagePopupInfo>{}));
    _completeId =
        _queue->Complete.Add([](const LoadingQueue::TaskPtr&) { OrvelLog::Log("OnQueueComplete"); });
    // Of these three subscriptions only the error ends loading; Complete just logs, and a normal
    // finish is noticed by Update through the bar.
    _errorId = _queue->Error.Add([this](const LoadingQueue::TaskPtr&) { QueueComplete(); });

    _startAt = 0;
    // Taken before the queue starts, so it is the full weight against which Update measures what
    // has finished.
    _maxTaskWeight = _queue->WeightRunning() + _queue->WeightQueued();
    SetFill(_startAt);
    _queue->Start();
}

void LoadingScreen::Update() {
    // Stands before the null check because a finished screen has no `_queue` but may still hold
    // the released one.
    _releasedQueue.reset();
    if (!_queue)
        return;
    if (Fill() == 1.0f) {
        if (!_isLoadingComplete)
            QueueComplete();
        return;
    }
    const float p = _queue->ProgressCurrentTasks();
    const int running = _queue->WeightRunning();
    const int waiting = _queue->WeightQueued();
    const float maxWeight = static_cast<float>(std::max(1, _maxTaskWeight));

    // With a total weight of 4, a finished task of 1 and a running one of 3, the step starts at (4
    // - 3) / 4 = 0.25 and ends at (4 - 0) / 4 = 1. A task progress of 0.5 then fills the bar to
    // 0.25 + 0.5 x 0.75 = 0.625.
    _queueProgress = static_cast<float>(_maxTaskWeight - (running + waiting)) / maxWeight;
    _queueProgressNormalized = (1 - _startAt) * _queueProgress;
    const float target = _startAt + _queueProgressNormalized;

    // When progress is unknown and no new step begins, the present fill is written back, which
    // leaves the fake animation's value as it is.
    float fallback = Fill();
    // True once per step, when finished weight has raised the target. `_progressCurrent` starts at
    // -1, so the first step, whose target is 0, gets in as well.
    if (target > _progressCurrent) {
        _progressCurrent = target;
        _queueProgress = static_cast<float>(_maxTaskWeight - waiting) / maxWeight;
        _queueProgressNormalized = (1 - _startAt) * _queueProgress;
        _progressNext = _startAt + _queueProgressNormalized;
        // The duration follows the running weight: a weight of 1 out of 4 with a total time of 40
        // takes 10 seconds.
        if (p < 0)
            FakeProgressAnimate(_progressCurrent, _progressNext,
                                _fakeProgressAnimationTotalTime * (static_cast<float>(running) / maxWeight));
        fallback = _progressCurrent;
    }
    SetFill(p >= 0 ? _progressCurrent + p * (_progressNext - _progressCurrent) : fallback);

    if (auto* text = _loadingText.Get())
        text->SetText(_queue->LoadingText().value_or(_loadingTextDefaultLocale));
}

void LoadingScreen::OnDestroyed() {
    // ReleaseQueue also removes the subscriptions, one of which captures this screen, before the
    // queue is freed.
    if (_queue)
        ReleaseQueue();
    _releasedQueue.reset();
}

void LoadingScreen::FitBackground() {
    auto* background = _background.Get();
    if (!background)
        return;
    // The picture's pixel size; a background without a picture (a plain-colour rectangle) has the shape of
    // its authored rectangle.
    engine::Vec2 picture = background->SizeDelta();
    const auto* image = background->GetObject().GetComponent<engine::ui::Image>();
    if (const engine::render::Sprite* sprite = image ? image->Sprite() : nullptr;
        sprite && !sprite->image.Empty())
        picture = {static_cast<float>(sprite->image.width), static_cast<float>(sprite->image.height)};
    const float height = background->SizeDelta().y;
    // The height is a divisor below, so zero or less leaves the authored size alone.
    if (picture.y <= 0) {
        OrvelLog::LogWarning("[LoadingScreen] the background has no height; it keeps its size", this);
        return;
    }
    // The screen's height in the canvas's units: pixels under a constant-pixel canvas, reference units
    // under a scaling one (the loading screen is authored at 1080 x 1920 and scales with the screen).
    float screenHeight = static_cast<float>(GetRuntime().Screen().height);
    if (auto* canvas = background->GetObject().GetComponentInParent<engine::ui::Canvas>(true)) {
        const float scale = canvas->ScaleFactor();
        if (scale > 0)
            screenHeight /= scale;
    }
    // For example, a 1000 x 2000 picture on a screen 1920 units high becomes 1920 / 2000 x 1000 =
    // 960 wide.
    background->SetSizeDelta({screenHeight / picture.y * picture.x, height});
}

float LoadingScreen::Fill() const {
    auto* bar = _progressValue.Get();
    return bar ? bar->FillAmount() : 0.0f;
}

void LoadingScreen::SetFill(float value) {
    if (auto* bar = _progressValue.Get())
        bar->SetFillAmount(value);
}

void LoadingScreen::FakeProgressAnimate(float from, float to, float time) {
    // Stops the previous step's animation first, so that two routines never write the bar in turn.
    StopRoutine(_fakeProgressAnimation);
    _fakeProgressAnimation = StartRoutine(FakeProgressRoutine(from, to, time));
}

engine::Routine LoadingScreen::FakeProgressRoutine(float from, float to, float time) {
    float elapsed = 0;
    while (elapsed < time) {
        SetFill(from + (to - from) * (elapsed / time));
        co_await engine::NextFrame{};
        elapsed += static_cast<float>(GetRuntime().Time().DeltaTime());
    }
    // The loop ends without having written the end value, so it is set here exactly; a time of 0
    // skips the loop and jumps straight to it.
    SetFill(to);
}

void LoadingScreen::QueueComplete() {
    if (_isLoadingComplete)
        return;
    // Set before anything else happens, so a second call from Update, the error callback or
    // StopQueue returns early and the fade is requested once.
    _isLoadingComplete = true;
    StopRoutine(_fakeProgressAnimation);
    if (_queue)
        ReleaseQueue();

    auto gui = Tarnwick::Common::Modules::Modules::All().Resolve<Orvel::Gui::CGUI>();
    if (!gui) {
        OrvelLog::LogError("[LoadingScreen] CGUI is not registered: loading finishes without the fade-in",
                           this);
        OnFadedIn();
        return;
    }
    gui->DoFadeIn.Execute(
        Orvel::Gui::FadeRequest{kFadeInDuration, engine::WeakCallback(this, &LoadingScreen::OnFadedIn)});
}

void LoadingScreen::OnFadedIn() {
    // The runtime is fetched before the broadcast, so the unload uses nothing of this object even
    // if a listener destroys it.
    engine::Runtime& runtime = GetRuntime();
    if (auto* broadcaster = Orvel::Utils::Broadcaster::Instance())
        broadcaster->Invoke(Orvel::Utils::BroadcasterEventCodes::LoadingQueueFinished, {});
    engine::SceneLoading::Of(runtime).UnloadScene(kLoadingSceneBuildIndex);
}

// The queue may be inside one of its own callbacks: it is kept until the next frame.
void LoadingScreen::ReleaseQueue() {
    // Unsubscribing first keeps the set-aside queue from calling back into this screen. The move
    // leaves `_queue` null, which the other methods read as having no queue.
    _queue->TaskDone.Remove(_taskDoneId);
    _queue->Complete.Remove(_completeId);
    _queue->Error.Remove(_errorId);
    _releasedQueue = std::move(_queue);
}

void LoadingScreen::DescribeFields(engine::FieldTable<LoadingScreen>& f) {
    f.Field("_prodSceneName", &LoadingScreen::_prodSceneName)
        .Field("_background", &LoadingScreen::_background)
        .Field("_progressValue", &LoadingScreen::_progressValue)
        .Field("_loadingText", &LoadingScreen::_loadingText)
        .Field("_fakeProgressAnimationTotalTime", &LoadingScreen::_fakeProgressAnimationTotalTime);
}

}  // namespace Orvel::HyperCasualTemplate::Initialization::Gui
