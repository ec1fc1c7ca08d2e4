#pragma once
// Registration of the render layer's content: the Camera, Light and MeshRenderer component types, and the
// asset loaders for materials and sprites.
//
//   materials/*.json  {"shader": "Lit", "properties": {"_Color": [r, g, b, a], "_GlowStrength": 1.5}}
//                     numbers are float properties, arrays of 3 or 4 numbers colours (alpha 1 when left out);
//                     the shader must be one of the catalog's (ShaderCatalog.h). The material is named after
//                     the file ("materials/ball.json" -> "ball").
//   sprites/*.png     the image as it is.
//   sprites/*.json    a generated shape: {"shape": "roundedRect" | "circle" | "ring" | "icon", "icon":
//   "star",
//                     "width": 64, "height": 64, "radius": 8, "thickness": 6, "color": [r, g, b, a]}
// Any other member, a wrong type or an unknown name is an error naming the file and the member.
#include "engine/core/RuntimeFwd.h"

namespace engine::render {

void RegisterRenderContentTypes(Runtime& runtime);

}  // namespace engine::render
