#pragma once
// Registration of the UI layer's content: the RectTransform (the object block "rect"), every UI component
// type (canvases, groups, graphics, button, scrollbar, layout, event trigger), and through their own
// folders the animation and particle components and their record assets.
//
//   {"name": "Play", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [300, 120]},
//    "components": [{"type": "Image", "sprite": "sprites/button.json", "color": [0.2, 0.6, 1]},
//                   {"type": "Button", "onClick": [{"object": "Menu", "component": "Menu",
//                                                  "action": "Play"}]}]}
//
// Sprites and materials are asset references (paths under the content root), never bare names: a missing
// sprite is a content error of the file that names it. The rendering of all this is installed separately
// (engine/render/UiRendering.h), since headless tools load content without a renderer.
#include "engine/core/RuntimeFwd.h"

namespace engine::ui {

void RegisterUiContentTypes(Runtime& runtime);

}  // namespace engine::ui
