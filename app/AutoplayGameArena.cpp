#include "app/AutoplayGameArena.h"

namespace app {

std::unique_ptr<AutoplayArena> MakeGameArena() {
    return nullptr;
}

}  // namespace app
