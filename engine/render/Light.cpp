/*
 * Keeps a light registered with the runtime's render module while it is enabled, if there is such
 * a module, and turns its transform and fields into the renderer's light value.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"

namespace engine::render {

void Light::OnEnabled() {
    if (RenderModule* module = RenderModule::Of(GetRuntime())) {
        module->Register(*this);
    }
}

void Light::OnDisabled() {
    if (RenderModule* module = RenderModule::Of(GetRuntime())) {
        module->Unregister(*this);
    }
}

// A snapshot: later changes to the transform or fields need another call.
DirectionalLight Light::AsDirectional() const {
    DirectionalLight d;
    d.direction = GetTransform().Forward().Normalized();
    d.color = color_;
    d.intensity = intensity_;
    return d;
}

void Light::DescribeFields(FieldTable<Light>& f) {
    f.Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_)
        .Field("ambientColor", &Light::ambient_);
}

}  // namespace engine::render
