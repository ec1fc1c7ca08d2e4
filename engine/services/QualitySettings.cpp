/*
 * Keeps the quality level names, the current index and the vertical-sync count, and tells
 * subscribers when SetLevel changes the index. The setters defined here check their input before
 * storing it, so a rejected call leaves the old state. Subscriptions sit in a shared list that
 * their Disposables reach through weak pointers.
 */
#include "engine/services/QualitySettings.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <fmt/core.h>

namespace engine {

namespace {
void CheckNames(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            throw std::invalid_argument(fmt::format("quality level {} has an empty name", i));
        // Compares with the earlier names, so for Low, High, Low the error comes at index 2.
        for (std::size_t j = 0; j < i; ++j) {
            if (names[j] == names[i])
                throw std::invalid_argument(fmt::format("quality level name \"{}\" appears twice", names[i]));
        }
    }
}
// LevelName returns a reference, so the case without levels needs an object that outlives the
// call.
const std::string kNoName;
}  // namespace

QualitySettings::QualitySettings(std::vector<std::string> levelNames) {
    SetLevelNames(std::move(levelNames));
}

void QualitySettings::SetLevelNames(std::vector<std::string> levelNames) {
    CheckNames(levelNames);
    _names = std::move(levelNames);
    // Level 3 with a new list of two names falls back to 0. Listeners are not told of this reset.
    if (_level >= static_cast<int>(_names.size()))
        _level = 0;
}

int QualitySettings::IndexOf(std::string_view name) const {
    const auto it = std::find(_names.begin(), _names.end(), name);
    return it == _names.end() ? -1 : static_cast<int>(it - _names.begin());
}

const std::string& QualitySettings::LevelName() const {
    return _level < static_cast<int>(_names.size()) ? _names[static_cast<std::size_t>(_level)] : kNoName;
}

void QualitySettings::SetLevel(int index) {
    if (index < 0 || index >= static_cast<int>(_names.size()))
        throw std::out_of_range(fmt::format("quality level index {} is out of range: {} levels are defined",
                                            index, _names.size()));
    if (index == _level)
        return;
    // Stored before the calls so that a listener reading Level() sees the new index.
    _level = index;
    // A snapshot: a listener may subscribe or unsubscribe while it is told.
    const Listeners listeners = *_listeners;
    // A listener removed during this loop is still called from the copy; one added now waits for a
    // later change.
    for (const auto& [id, listener] : listeners)
        listener(index);
}

void QualitySettings::SetVSyncCount(int count) {
    if (count < 0 || count > 4)
        throw std::invalid_argument(fmt::format("vertical sync count must be 0..4, got {}", count));
    _vSyncCount = count;
}

rx::Disposable QualitySettings::OnLevelChanged(std::function<void(int)> listener) {
    // std::function objects cannot be compared with each other, so the id marks the entry to
    // erase.
    const int id = _nextListener++;
    _listeners->emplace_back(id, std::move(listener));
    std::weak_ptr<Listeners> weak = _listeners;
    return rx::Disposable::FromAction([weak, id] {
        if (auto listeners = weak.lock())
            std::erase_if(*listeners, [id](const auto& entry) { return entry.first == id; });
    });
}

}  // namespace engine
