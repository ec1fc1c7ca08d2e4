#pragma once
// The one working component of the loading scene. At its first frame it builds the start-up queue (load the
// production scene, then wait for the managers' contracts) and starts it; every frame it turns the queue's
// weights and the running task's progress into the fill of its bar and shows the task's text. Once the bar
// is full it asks the GUI manager to fade its cover in (1 s) and, when the cover is in place, broadcasts
// LoadingQueueFinished and unloads the loading scene (build index 0).
//
// The bar runs in equal steps per unit of weight: finished weight / total weight is where the current step
// begins, and within a step the bar follows the running task's own progress; a task that cannot tell its
// progress gets a linear animation across its step lasting _fakeProgressAnimationTotalTime × its share.
//
// Decisions:
// - The background's width is refitted to screen height / picture height × picture width, the picture
//   being the sprite of the background's image (its pixel size); the height stays as authored. A
//   background without a sprite (a plain-colour rectangle) takes the shape of its authored rectangle.
// - A failed task ends loading like success (fade-in, broadcast, unload) with whatever fill the bar had.
// - Without a registered CGUI the fade cannot run: the error is logged and loading finishes without the
//   fade rather than leaving the game on the loading scene for ever.
// - The queue is released only after its own callbacks have returned (it finishes loading from inside them).
#include <memory>
#include <string>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "startup/AsyncSceneLoad.h"
#include "startup/LoadingQueue.h"

namespace Orvel::HyperCasualTemplate::Initialization::Gui {

class LoadingScreen : public engine::Component {
    ENGINE_TYPE(LoadingScreen, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    std::string _prodSceneName;
    engine::Handle<engine::ui::RectTransform> _background;
    engine::Handle<engine::ui::Image> _progressValue;
    engine::Handle<engine::ui::Text> _loadingText;
    float _fakeProgressAnimationTotalTime = 40;

    // 1 once loading is complete; else the running tasks' progress (at least 0); 0 without a queue.
    float LoadingProgress() const;
    // The queue's text, or "" without a queue.
    std::string LoadingText() const;
    // Stops the queue at once and finishes loading.
    void StopQueue();
    bool IsLoadingComplete() const { return _isLoadingComplete; }

    // Where the production scene is loaded from; the runtime's engine loader unless replaced before the
    // first frame (`loader` must outlive the screen).
    void SetSceneLoader(ISceneLoader& loader) { _sceneLoader = &loader; }

    void Start() override;
    void Update() override;
    void OnDestroyed() override;

    static void DescribeFields(engine::FieldTable<LoadingScreen>& f);

private:
    void FitBackground();
    float Fill() const;
    void SetFill(float value);
    void FakeProgressAnimate(float from, float to, float time);
    engine::Routine FakeProgressRoutine(float from, float to, float time);
    void QueueComplete();
    void OnFadedIn();
    void ReleaseQueue();

    ISceneLoader* _sceneLoader = nullptr;
    std::unique_ptr<LoadingQueue> _queue;
    std::unique_ptr<LoadingQueue> _releasedQueue;
    Orvel::Common::CallbackList<LoadingQueue::TaskPtr>::Id _taskDoneId{};
    Orvel::Common::CallbackList<LoadingQueue::TaskPtr>::Id _completeId{};
    Orvel::Common::CallbackList<LoadingQueue::TaskPtr>::Id _errorId{};
    int _maxTaskWeight = 0;
    float _startAt = 0;
    float _queueProgress = 0;
    float _queueProgressNormalized = 0;
    float _progressCurrent = -1;
    float _progressNext = 0;
    std::string _loadingTextDefaultLocale;
    bool _isLoadingComplete = false;
    engine::RoutineHandle _fakeProgressAnimation;
};

}  // namespace Orvel::HyperCasualTemplate::Initialization::Gui
