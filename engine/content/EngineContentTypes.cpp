#include "engine/content/EngineContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Runtime.h"

namespace engine {

void RegisterEngineContentTypes(Runtime& runtime) {
    Assets& assets = *runtime.Holder<Assets>();
    assets.RegisterLoader(ContentKind::Template, LoadTemplate);
    assets.RegisterLoader(ContentKind::Level, LoadTemplate);
    assets.RegisterLoader(ContentKind::Text, LoadTextAsset);
    RecordTypes* records = runtime.Holder<RecordTypes>();
    assets.RegisterLoader(ContentKind::Record, [records](AssetLoad& load) { return records->Load(load); });
    // Engine components with authored fields register here as they appear (the plain Transform is built into
    // ComponentTypes; it is authored through the object's "transform" block).
    runtime.Holder<ComponentTypes>();
}

}  // namespace engine
