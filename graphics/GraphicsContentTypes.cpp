/*
 * Enters the graphics types in the runtime's content registries, so that authored content can use
 * them. Records, components and text-resource checks each have a registry of their own, and the
 * code relies on the runtime handing out all three. A component added to this folder needs a line
 * here before content can refer to it.
 */
#include "graphics/GraphicsContentTypes.h"

#include "graphics/demo/GraphicsDemo.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Runtime.h"
#include "engine/services/QualityLevels.h"
#include "graphics/CameraDepth.h"
#include "graphics/CameraFraming.h"
#include "graphics/CanvasHelpers.h"
#include "graphics/GraphicsSettings.h"
#include "graphics/MShadersWarmUpHelper.h"
#include "graphics/ProjectorEffect.h"
#include "graphics/QualityDependent.h"
#include "graphics/QualityManager.h"
#include "graphics/RenderToTexture.h"
#include "graphics/Screenshot.h"

namespace Orvel::GameGraphics {

void RegisterGraphicsContentTypes(engine::Runtime& runtime) {
    runtime.Holder<engine::RecordTypes>()->Register<engine::QualityLevels>();
    engine::ComponentTypes& components = *runtime.Holder<engine::ComponentTypes>();
    components.Register<QualityManager>();
    components.Register<QualityDependent>();
    components.Register<MShadersWarmUpHelper>();
    components.Register<ScreenSizeController>();
    components.Register<CameraScaler>();
    components.Register<DepthCamera>();
    components.Register<CameraDepthNormalHelper>();
    components.Register<ProjectorEffect>();
    components.Register<RenderToTexture>();
    components.Register<CanvasMoveAtTarget>();
    // The action name is the string that authored buttons refer to, so it has to stay the same
    // even if the method is renamed.
    components.Register<BorderHider>().Action("HideBoard", &BorderHider::HideBoard);
    components.Register<Screenshot>();
    Demo::RegisterGraphicsDemoTypes(components);
    // The resource is parsed by this code, not the record loader: loading it (and `validate`) runs the same
    // parse, so a resource the game would refuse never passes.
    runtime.Holder<engine::TextAssetChecks>()->Register(QualityManager::SettingsResourcePath,
                                                        [](const std::string& text, engine::AssetLoad& load) {
                                                            try {
                                                                // The parsed settings are thrown away; only whether
                                                                // the parse throws matters here. The file name
                                                                // becomes the start of the error message.
                                                                GraphicsSettings::Parse(text, load.File());
                                                            } catch (const GraphicsSettingsError& e) {
                                                                // Parsing stops at its first fault, so one load adds
                                                                // at most one error from here. Exceptions of other
                                                                // types are not caught and pass on to the caller.
                                                                load.Errors().Add(e.what());
                                                            }
                                                        });
}

}  // namespace Orvel::GameGraphics
