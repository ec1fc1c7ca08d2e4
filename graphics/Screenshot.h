#pragma once
// A development aid: Space pauses and resumes the game (time scale 0 and 1); Return saves a screenshot
// "Screen<n>_<w>x<h>_<seconds>.png" (n counts from 2, seconds is the wall clock of the time utility) in the
// platform's screenshot folder, the one F12 uses, and logs "Screenshot <name> saved.". A platform that
// cannot save screenshots (a headless run) gets an error in the log saying so; the counter still moves on.
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::GameGraphics {

class Screenshot final : public engine::Component {
    ENGINE_TYPE(Screenshot, engine::Component)

public:
    int counter = 1;
    bool paused = false;

    void Update() override;
    // The file name of the next shot (counter already moved on).
    std::string FileName() const;
    static void DescribeFields(engine::FieldTable<Screenshot>&) {}

private:
    void Save();
};

}  // namespace Orvel::GameGraphics
