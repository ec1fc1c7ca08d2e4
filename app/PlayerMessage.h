#pragma once
// A one-line screen message for the player from the application (where a screenshot went), through the
// GUI manager's screen-message overlay. Returns false (and the message is only in the diagnostics log)
// while no GUI manager is published yet.
#include <string>

namespace engine {
class Runtime;
}

namespace app {

bool ShowPlayerMessage(engine::Runtime& runtime, const std::string& text);

}  // namespace app
