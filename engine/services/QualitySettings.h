#pragma once
// The engine's quality settings: a list of named quality levels (authored content, in order; the game's are
// "Low", "Medium", "High", "Ultra"), the current level, the target frame rate and the vertical-sync count.
// The window loop reads TargetFrameRate()/VSyncCount() every frame to pace itself: a sync count > 0 waits for
// that many vertical blanks per frame and ignores the target frame rate; with 0 the loop sleeps to the
// target frame rate (<= 0: as fast as possible). The renderer may read the level to pick its effects.
// Screen density is part of the runtime's ScreenSettings, not of this service.
//
// Main thread only. Listeners hear level changes (SetLevel with a different index) in subscription order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reactive/Disposable.h"

namespace engine {

class QualitySettings {
public:
    static constexpr int kDefaultFrameRate = -1;  // the platform's default: as fast as possible
    static constexpr int kDefaultVSyncCount = 1;

    QualitySettings() = default;
    // Throws std::invalid_argument for an empty or duplicated name.
    explicit QualitySettings(std::vector<std::string> levelNames);

    const std::vector<std::string>& LevelNames() const { return _names; }
    void SetLevelNames(std::vector<std::string> levelNames);
    // The index of `name` among the level names, or -1.
    int IndexOf(std::string_view name) const;

    int Level() const { return _level; }
    const std::string& LevelName() const;
    // Throws std::out_of_range naming the index and the number of levels.
    void SetLevel(int index);

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    int VSyncCount() const { return _vSyncCount; }
    // Throws std::invalid_argument for a count outside 0..4.
    void SetVSyncCount(int count);

    rx::Disposable OnLevelChanged(std::function<void(int)> listener);

private:
    std::vector<std::string> _names;
    int _level = 0;
    int _targetFrameRate = kDefaultFrameRate;
    int _vSyncCount = kDefaultVSyncCount;
    using Listeners = std::vector<std::pair<int, std::function<void(int)>>>;
    // Shared so that a subscription disposed after the service is gone finds nothing to remove.
    std::shared_ptr<Listeners> _listeners = std::make_shared<Listeners>();
    int _nextListener = 0;
};

}  // namespace engine
