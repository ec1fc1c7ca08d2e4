#pragma once
// Texts the screens share. Numbers shown to the player are the level number plus one.
#include <string>

#include "engine/content/ObjectReference.h"
#include "engine/ui/Text.h"

namespace Orvel::HyperCasualTemplate::Screens {

inline std::string LevelLabel(int levelNumber) {
    return "LEVEL " + std::to_string(levelNumber + 1);
}

// A missing (unauthored or destroyed) label is skipped.
inline void SetText(const engine::Handle<engine::ui::Text>& label, std::string text) {
    if (auto* t = label.Get())
        t->SetText(std::move(text));
}

}  // namespace Orvel::HyperCasualTemplate::Screens
