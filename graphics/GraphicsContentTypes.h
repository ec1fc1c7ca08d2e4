#pragma once
// Registration of the graphics and quality types (the quality levels record, the quality manager, the
// quality-dependent switch and the shader warm-up), called from app/ and tests.
#include "engine/core/RuntimeFwd.h"

namespace Orvel::GameGraphics {

void RegisterGraphicsContentTypes(engine::Runtime& runtime);

}  // namespace Orvel::GameGraphics
