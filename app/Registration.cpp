#include "app/Registration.h"

#include "engine/audio/AudioContentTypes.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/pool/PoolContentTypes.h"
#include "engine/render/RenderContentTypes.h"

namespace app {

void RegisterAllTypes(engine::Runtime& runtime) {
    engine::RegisterEngineContentTypes(runtime);
    engine::render::RegisterRenderContentTypes(runtime);
    engine::audio::RegisterAudioContentTypes(runtime);
    engine::RegisterPoolContentTypes(runtime);
}

}  // namespace app
