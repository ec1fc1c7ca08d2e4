/*
 * Builds a showcase of the graphics components in code and lays two camera textures over it as
 * previews. Start needs a main camera; it makes the scene, then the canvas, then registers as a
 * contributor with the render module. Update spins the crate and toggles the border, and
 * Contribute adds the previews to a frame. These later steps reach the built objects through
 * handles, and OnDisabled ends the registration.
 */
#include "graphics/demo/GraphicsDemo.h"

#include <memory>

#include "core/OrvelLog.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "graphics/CameraDepth.h"
#include "graphics/CameraFraming.h"
#include "graphics/ImageEffects.h"
#include "graphics/ProjectorEffect.h"
#include "graphics/Screenshot.h"

namespace Orvel::GameGraphics::Demo {

namespace {
using engine::render::Camera;

constexpr int kNormalsSize = 256;

// Shared by the main, normals and depth cameras, so all three look from the same point.
const engine::Vec3 kEye{0, 2.5f, -8};

void LookAtOrigin(engine::SceneObject& o, engine::Vec3 from) {
    o.GetTransform().SetPosition(from);
    // The direction is target minus position: from (0, 2.5, -8) it is (0, -2.5, 8), forwards and
    // slightly down.
    o.GetTransform().SetRotation(engine::Quat::LookRotation(engine::Vec3{0, 0, 0} - from));
}

std::shared_ptr<engine::render::Material> Colour(const char* name, engine::Color c) {
    auto m = std::make_shared<engine::render::Material>(name, "Lit");
    m->SetColor("_Color", c);
    return m;
}

engine::SceneObject& Body(engine::Runtime& rt, const char* name, engine::render::PrimitiveType type,
                          engine::Vec3 at, engine::Vec3 scale, std::shared_ptr<engine::render::Material> m) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<engine::render::MeshRenderer>();
    r.SetPrimitive(type);
    r.SetSharedMaterial(std::move(m));
    return o;
}

engine::ui::Image& Box(engine::Runtime& rt, engine::SceneObject& parent, const char* name,
                       engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 at, engine::Color colour) {
    engine::SceneObject& o = rt.CreateObject<engine::ui::RectTransform>(name, &parent);
    auto* rect = engine::ui::RectOf(o);
    // Both anchors sit on one point of the parent, so the size delta is the full size of the box
    // and does not stretch with the parent.
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    auto& image = o.AddComponent<engine::ui::Image>();
    image.SetColor(colour);
    return image;
}
}  // namespace

void GraphicsDemo::Start() {
    Camera* main = Camera::Main(GetRuntime());
    // Without a main camera nothing is built. The handles stay empty, and Update and OnDisabled
    // then find nothing to act on.
    if (!main) {
        Utils::OrvelLog::LogError("[GraphicsDemo] the scene has no main camera", this);
        return;
    }
    BuildScene(*main);
    BuildCanvas();
    GetObject().AddComponent<Screenshot>();
    if (auto* module = engine::render::RenderModule::Of(GetRuntime())) {
        module->AddContributor(*this);
        // Remembered so that OnDisabled unregisters from the same module. Registration comes after
        // building, when the camera handles that Contribute reads are already set.
        _contributingTo = module;
    }
}

void GraphicsDemo::BuildScene(Camera& main) {
    engine::Runtime& rt = GetRuntime();
    LookAtOrigin(main.GetObject(), kEye);
    main.SetBackgroundColor({0.12f, 0.14f, 0.22f, 1});
    main.GetObject().AddComponent<CameraScaler>().height = _scalerHeight;

    engine::SceneObject& sun = rt.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::Quat::LookRotation({0.4f, -1, 0.6f}));
    sun.AddComponent<engine::render::Light>();
    using engine::render::PrimitiveType;
    Body(rt, "Ground", PrimitiveType::Cube, {0, -1.1f, 1}, {9, 0.2f, 7},
         Colour("Ground", {0.5f, 0.55f, 0.5f, 1}));
    Body(rt, "Ball", PrimitiveType::Sphere, {0, 0, 0}, {2, 2, 2}, Colour("Ball", {0.9f, 0.2f, 0.2f, 1}));
    _spinner = engine::Handle<engine::SceneObject>(&Body(rt, "Crate", PrimitiveType::Cube,
                                                         {-2.4f, -0.2f, 1.2f}, {1.4f, 1.4f, 1.4f},
                                                         Colour("Crate", {0.9f, 0.7f, 0.2f, 1})));
    Body(rt, "Pillar", PrimitiveType::Capsule, {2.4f, 0, 1.2f}, {1, 1, 1},
         Colour("Pillar", {0.2f, 0.5f, 0.9f, 1}));

    // The same view into a texture, with its normals.
    engine::SceneObject& normalsObject = rt.CreateObject("Normals Camera");
    // The object stays inactive while it is put together, so the helper starts with a camera that
    // already has its view and target.
    normalsObject.SetActive(false);
    LookAtOrigin(normalsObject, kEye);
    auto& normals = normalsObject.AddComponent<Camera>();
    normals.SetFieldOfView(40);
    normals.SetDepth(-2);
    normals.SetBackgroundColor(engine::Color::Clear());
    if (auto* module = engine::render::RenderModule::Of(rt))
        normals.SetTargetTexture(module->CreateRenderTexture(kNormalsSize, kNormalsSize));
    normalsObject.AddComponent<CameraDepthNormalHelper>();
    normalsObject.SetActive(true);
    _normals = engine::Handle<Camera>(&normals);

    // And into a depth-only texture.
    engine::SceneObject& depthObject = rt.CreateObject("Depth Camera");
    depthObject.SetActive(false);
    LookAtOrigin(depthObject, kEye);
    auto& depth = depthObject.AddComponent<Camera>();
    depth.SetFieldOfView(40);
    // With a unit cube as the base, the ground slab runs from z -2.5 to 4.5, which is roughly 6.3
    // to 13 units deep in this view. A range of 4 to 14 encloses it and leaves little depth
    // resolution unused.
    depth.SetNearClipPlane(4);
    depth.SetFarClipPlane(14);
    depth.SetDepth(-3);
    depthObject.AddComponent<DepthCamera>();
    depthObject.SetActive(true);
    _depth = engine::Handle<Camera>(&depth);

    // A projector above the scene, feeding its material (it draws nothing itself).
    engine::SceneObject& projector = rt.CreateObject("Projector");
    // ProjectorEffect makes its material instance in Awake, so the authored material has to be
    // assigned before the object becomes active. Otherwise the instance would stay null and Update
    // would skip every frame.
    projector.SetActive(false);
    LookAtOrigin(projector, {0, 6, -2});
    // The camera is disabled because only its matrices are wanted; ProjectorEffect reads them
    // without asking whether it is enabled.
    projector.AddComponent<Camera>().SetEnabled(false);
    auto& effect = projector.AddComponent<ProjectorEffect>();
    effect.projectorMaterial = engine::AssetRef<engine::render::Material>(
        {}, std::make_shared<engine::render::Material>("Projector", "Unlit"));
    projector.SetActive(true);

    // The quality camera of the game: idle here, as there is no quality manager.
    engine::SceneObject& effects = rt.CreateObject("Image Effects Camera");
    effects.AddComponent<Camera>().SetEnabled(false);
    effects.AddComponent<ImageEffects>();
}

void GraphicsDemo::BuildCanvas() {
    engine::Runtime& rt = GetRuntime();
    engine::SceneObject& canvas = rt.CreateObject<engine::ui::RectTransform>("Showcase Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto* rect = engine::ui::RectOf(canvas);
    rect->SetAnchors({0, 0}, {1, 1});
    engine::ui::Image& border =
        Box(rt, canvas, "Border", {0.5f, 1}, {420, 18}, {0, -40}, {1, 0.85f, 0.3f, 1});
    _border = engine::Handle<BorderHider>(&border.GetObject().AddComponent<BorderHider>());
    engine::ui::Image& panel =
        Box(rt, canvas, "Panel", {0.5f, 0.5f}, {300, 40}, {0, 0}, {0.3f, 0.9f, 0.6f, 0.9f});
    panel.GetObject().AddComponent<CanvasMoveAtTarget>().yUp = _panelHeight;
}

void GraphicsDemo::Update() {
    const double dt = GetRuntime().Time().DeltaTime();
    // The angle is computed from the total game time instead of adding a step per frame, so the
    // frame rate does not affect it: 40 degrees a second, a full turn in 9 seconds.
    if (auto* spinner = _spinner.Get())
        spinner->GetTransform().SetEulerAngles(
            {0, static_cast<float>(GetRuntime().Time().GameTime()) * 40, 0});
    _sinceToggle += dt;
    // A period of zero or less switches the toggling off. The timer restarts at 0 and drops any
    // excess, so with a period of 2 a reading of 2.01 does not shorten the next wait.
    if (_borderPeriod > 0 && _sinceToggle >= _borderPeriod) {
        _sinceToggle = 0;
        if (auto* border = _border.Get()) {
            border->HideBoard();
            ++_borderToggles;
        }
    }
}

void GraphicsDemo::OnDisabled() {
    if (_contributingTo) {
        _contributingTo->RemoveContributor(*this);
        // Cleared so that a second disable does not unregister again.
        _contributingTo = nullptr;
    }
}

void GraphicsDemo::Contribute(engine::Runtime& runtime, engine::render::RenderModule&,
                              engine::render::RenderFrame& frame) {
    const Camera* normals = _normals.Get();
    const Camera* depth = _depth.Get();
    const float w = static_cast<float>(runtime.Screen().width);
    // Sizes follow the screen width. At 1000 pixels the side is 420 and the margin 50, so the
    // previews span 50 to 470 and 530 to 950 with a gap of 60 between them.
    const float side = w * 0.42f, margin = w * 0.05f;
    engine::render::Canvas& previews = frame.AddCanvas(100);
    if (normals && normals->DepthNormalsTexture())
        previews.quads.push_back(
            {.rect = {margin, margin, side, side}, .texture = normals->DepthNormalsTexture()});
    // BuildScene gives this camera no target itself, so its preview appears only once a target has
    // been set.
    if (depth && depth->TargetTexture())
        previews.quads.push_back(
            {.rect = {w - margin - side, margin, side, side}, .texture = depth->TargetTexture()});
}

void RegisterGraphicsDemoTypes(engine::ComponentTypes& types) {
    types.Register<GraphicsDemo>();
}

}  // namespace Orvel::GameGraphics::Demo
