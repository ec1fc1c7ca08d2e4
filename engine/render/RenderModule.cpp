/*
 * Keeps sorted lists of the enabled cameras, lights and mesh renderers and turns them into a
 * RenderFrame. OnRender builds the frame and gives it to the backend; BuildFrame makes one pass
 * per camera, lets the contributors add to it and plans it last. Primitive meshes and the font are
 * created on first use and kept. The lists hold plain pointers, so whatever registers must
 * unregister before it is destroyed.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveDetail.h"

namespace engine::render {
namespace {

// Keeps the list in scene (creation) order so frames are drawn the same way every run.
template <class T>
void InsertInOrder(std::vector<T*>& list, T& item) {
    // Registering twice has no effect, so an item is never drawn double.
    if (std::find(list.begin(), list.end(), &item) != list.end()) {
        return;
    }
    // With sequences 3, 7 and 9 in the list, an item of 8 goes in before 9. The search relies on
    // the list being sorted already, so a sequence must not change while its item is registered.
    const auto at = std::lower_bound(list.begin(), list.end(), item.Sequence(),
                                     [](const T* a, std::uint64_t seq) { return a->Sequence() < seq; });
    list.insert(at, &item);
}

template <class T>
void Erase(std::vector<T*>& list, T& item) {
    // Does nothing when the item is not in the list.
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>()) {
    cameras_.reserve(8);
    lights_.reserve(4);
    renderers_.reserve(256);
}

RenderModule::~RenderModule() = default;

RenderModule* RenderModule::Of(Runtime& runtime) {
    return runtime.FindModule<RenderModule>();
}

void RenderModule::OnAttached(Runtime&) {}

void RenderModule::OnRender(Runtime& runtime) {
    BuildFrame(runtime);
    backend_->Render(frame_, assets_);
}

MeshHandle RenderModule::PrimitiveMesh(PrimitiveType type, int level) {
    // Clamped because the level indexes the handle table below; a level past the last one gets the
    // last mesh.
    level = std::clamp(level, 0, kPrimitiveDetailLevels - 1);
    MeshHandle& h = primitives_[static_cast<size_t>(type)][static_cast<size_t>(level)];
    if (!h) {
        h = assets_.AddMesh(MakePrimitive(type, level));
    }
    return h;
}

const GlyphAtlas& RenderModule::Font() {
    if (!font_) {
        // If loading throws, font_ stays empty and the next call tries again.
        font_.emplace(GlyphAtlas::FromFile(GlyphAtlas::kDefaultFont));
    }
    return *font_;
}

TextureHandle RenderModule::FontTexture() {
    if (!fontTexture_) {
        fontTexture_ = assets_.AddImage(Font().AtlasImage());
    }
    return fontTexture_;
}

void RenderModule::Register(Camera& camera) {
    InsertInOrder(cameras_, camera);
}
void RenderModule::Unregister(Camera& camera) {
    Erase(cameras_, camera);
}
void RenderModule::Register(Light& light) {
    InsertInOrder(lights_, light);
}
void RenderModule::Unregister(Light& light) {
    Erase(lights_, light);
}
void RenderModule::Register(MeshRenderer& renderer) {
    InsertInOrder(renderers_, renderer);
}
void RenderModule::Unregister(MeshRenderer& renderer) {
    Erase(renderers_, renderer);
}
void RenderModule::AddContributor(FrameContributor& contributor) {
    // Contributors have no scene order: they run in the order they were added, each at most once
    // per frame.
    if (std::find(contributors_.begin(), contributors_.end(), &contributor) == contributors_.end()) {
        contributors_.push_back(&contributor);
    }
}
void RenderModule::RemoveContributor(FrameContributor& contributor) {
    Erase(contributors_, contributor);
}

void RenderModule::BuildFrame(Runtime& runtime) {
    frame_.Reset();
    const ScreenSettings& screen = runtime.Screen();
    frame_.screenSize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    for (const Camera* camera : cameras_) {
        FillPass(runtime, *camera, frame_.AddCamera());
    }
    // Runs after the camera loop, so a contributor finds all scene cameras' passes in the frame.
    for (FrameContributor* c : contributors_) {
        c->Contribute(runtime, *this, frame_);
    }
    // Has to come last, since adding a camera or canvas drops the plan.
    frame_.Plan(assets_);
}

void RenderModule::FillPass(Runtime&, const Camera& camera, CameraPass& pass) {
    pass.target = camera.TargetTexture();
    pass.normalsTarget = camera.DepthNormalsTexture();
    pass.depth = camera.Depth();
    pass.viewport = {camera.ViewportPosition().x, camera.ViewportPosition().y, camera.ViewportSize().x,
                     camera.ViewportSize().y};
    // SolidColor clears colour and depth, Nothing clears neither, and any other flag clears depth
    // only.
    pass.clearColor = camera.ClearFlags() == CameraClear::SolidColor;
    pass.clearDepth = camera.ClearFlags() != CameraClear::Nothing;
    pass.background = camera.BackgroundColor();
    pass.view = camera.WorldToCameraMatrix();
    pass.projection = camera.ProjectionMatrix();
    // Only the first light in scene order counts, for both direction and ambient; further lights
    // are ignored.
    if (!lights_.empty()) {
        pass.light = lights_.front()->AsDirectional();
        pass.ambient = lights_.front()->Ambient();
    } else {
        pass.light = DirectionalLight{};
        pass.ambient = CameraPass{}.ambient;
    }
    const Viewport pixels = camera.PixelRect();
    const PrimitiveDetail detail(pass.projection * pass.view, {pixels.width, pixels.height});
    for (const MeshRenderer* r : renderers_) {
        if (r->MaterialCount() == 0 || !camera.DrawsLayer(r->GetObject().Layer())) {
            continue;
        }
        MeshDraw& draw = pass.meshes.emplace_back();
        draw.model = r->GetTransform().LocalToWorldMatrix();
        // A custom mesh wins over the primitive. Otherwise the level is worked out from this
        // camera's matrices and pixel size, so one renderer may use different meshes in two
        // passes.
        draw.mesh = r->CustomMesh()
                        ? r->CustomMesh()
                        : PrimitiveMesh(r->Primitive(), detail.LevelOf(r->Primitive(), draw.model));
        draw.materialCount = 0;
        for (size_t i = 0; i < r->MaterialCount(); ++i) {
            // Empty slots are skipped and later materials move up: A, null, B is drawn as A, B.
            // AddMaterial drops those beyond kMaxMaterials.
            if (const Material* m = r->DrawnMaterial(i)) {
                draw.AddMaterial(m);
            }
        }
        // The draw was added before its materials were known, so it is taken back when none turned
        // up.
        if (draw.materialCount == 0) {
            pass.meshes.pop_back();
        }
    }
}

}  // namespace engine::render
