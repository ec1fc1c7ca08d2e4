/*
 * Finds a runtime's main camera and turns a camera's settings into target sizes, matrices and
 * point conversions. Enabling a camera enters it in the render module, or in a per-runtime list
 * when there is no module, and the main camera lookup reads whichever one applies. The geometry is
 * recomputed on every call: target size gives the pixel rectangle, that gives the aspect, and the
 * aspect feeds the projection used by the screen and viewport conversions.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"

namespace engine::render {

namespace {

// The enabled cameras of a runtime that has no render module (the headless game, tools), so that Main
// does not search the whole scene on every call (the platform control asks on every drag event).
struct EnabledCameras {
    std::vector<Camera*> cameras;
};

}  // namespace

Camera* Camera::Main(Runtime& runtime) {
    if (RenderModule* module = RenderModule::Of(runtime)) {
        // No enabled check is needed here, because cameras register in OnEnabled and unregister in
        // OnDisabled.
        for (Camera* c : module->Cameras()) {
            if (c->main_) {
                return c;
            }
        }
        return nullptr;
    }
    // Without a render module: the one enabled main camera, when there is exactly one; with several, the
    // first in scene order, as the render module would have it.
    if (const EnabledCameras* enabled = runtime.FindHolder<EnabledCameras>()) {
        Camera* only = nullptr;
        int mains = 0;
        for (Camera* c : enabled->cameras) {
            if (c->main_) {
                only = c;
                ++mains;
            }
        }
        // The list is in order of enabling, which can differ from scene order, so it settles the
        // answer only for zero mains (null) or one. Two or more fall through to the scene search.
        if (mains <= 1)
            return only;
    }
    for (Camera* c : runtime.FindObjectsOfType<Camera>()) {
        if (c->main_ && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

void Camera::OnEnabled() {
    if (RenderModule* module = RenderModule::Of(GetRuntime())) {
        module->Register(*this);
    } else if (EnabledCameras* enabled = GetRuntime().Holder<EnabledCameras>()) {
        enabled->cameras.push_back(this);
    }
}

void Camera::OnDisabled() {
    if (RenderModule* module = RenderModule::Of(GetRuntime())) {
        module->Unregister(*this);
    }
    // Not an else branch: a camera enabled while there was no module sits in this list, and its
    // pointer must leave it even if a module exists by now.
    if (EnabledCameras* enabled = GetRuntime().FindHolder<EnabledCameras>()) {
        auto& list = enabled->cameras;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

Vec2 Camera::TargetSize() const {
    if (target_) {
        if (RenderModule* module = RenderModule::Of(GetRuntime())) {
            if (const TextureEntry* t = module->Assets().FindTexture(target_)) {
                return {static_cast<float>(t->width), static_cast<float>(t->height)};
            }
        }
    }
    // Also reached when the target is set but there is no module or the texture is not found.
    const ScreenSettings& s = GetRuntime().Screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Viewport Camera::PixelRect() const {
    const Vec2 size = TargetSize();
    // A viewport at (0.5, 0) of size (0.5, 1) on a 1920x1080 target gives x 960, y 0, width 960,
    // height 1080.
    return {viewportPosition_.x * size.x, viewportPosition_.y * size.y, viewportSize_.x * size.x,
            viewportSize_.y * size.y};
}

float Camera::Aspect() const {
    if (aspect_ > 0) {
        return aspect_;
    }
    const Viewport v = PixelRect();
    // A viewport without height yields 1 instead of a division by zero.
    return v.height > 0 ? v.width / v.height : 1.f;
}

TextureHandle Camera::DepthTexture() const {
    if (!target_ || depthMode_ == DepthTextureMode::None) {
        return {};
    }
    RenderModule* module = RenderModule::Of(GetRuntime());
    return module ? module->Assets().DepthOf(target_) : TextureHandle{};
}

TextureHandle Camera::DepthNormalsTexture() const {
    if (!target_ || depthMode_ != DepthTextureMode::DepthNormals) {
        return {};
    }
    RenderModule* module = RenderModule::Of(GetRuntime());
    return module ? module->Assets().EnsureNormalsOf(target_) : TextureHandle{};
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The object's scale is left out, so a scaled parent or object does not distort view-space
    // distances.
    return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(fieldOfView_, Aspect(), near_, far_);
}

Mat4 Camera::GpuProjectionMatrix(const Mat4& projection, bool /*renderIntoTexture*/) {
    return projection;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vec4 clip = ProjectionMatrix() * Vec4{view.x, view.y, view.z, 1};
    // A point in the camera's own plane has no projection; the viewport centre stands in for it.
    if (clip.w == 0) {
        return {0.5f, 0.5f, view.z};
    }
    // Clip x and y run from -1 to 1 after the divide, so 0.5 becomes 0.75. The z is the view-space
    // distance, negative behind the camera, where x and y are still filled in.
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Viewport r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    // The engine:: prefix is required, since the member of the same name hides the free function.
    return engine::ScreenToWorldPoint({screen.x, screen.y}, screen.z, WorldToCameraMatrix(),
                                      ProjectionMatrix(), PixelRect());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return engine::ScreenPointToRay(screen, WorldToCameraMatrix(), ProjectionMatrix(), PixelRect());
}

void Camera::DescribeFields(FieldTable<Camera>& f) {
    // A new setting needs an entry here as well, or whatever works through this table will miss
    // it.
    f.Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("backgroundColor", &Camera::background_)
        .Field("clearFlags", &Camera::clear_)
        .Field("depth", &Camera::depth_)
        .Field("main", &Camera::main_)
        .Field("cullingMask", &Camera::cullingMask_)
        .Field("viewportPosition", &Camera::viewportPosition_)
        .Field("viewportSize", &Camera::viewportSize_)
        .Field("aspect", &Camera::aspect_)
        .Field("targetTexture", &Camera::target_)
        .Field("depthTextureMode", &Camera::depthMode_);
}

}  // namespace engine::render
