/*
 * Photographs the ball skins in a hidden window and saves the pictures as PNG files. The setup
 * callback gathers the skins from the pages the production scene lists, builds a scene with one
 * ball for each and starts the shooter's routine. The shots come back later through the shot
 * writer, which reads the texture, shrinks it and saves it. The writer shares its counters and
 * failure flag with RunRenderPreviews, which works out the exit code from them once the run is
 * over.
 */
#include "app/RenderPreviews.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ExitCode.h"
#include "app/Registration.h"
#include "engine/backends/sdl/GlRenderBackend.h"
#include "engine/backends/sdl/WindowRun.h"
#include "engine/content/Assets.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "gameplay/BallSkin.h"
#include "graphics/RenderToTexture.h"
#include "managers/CollectionItem.h"
#include "managers/CollectionPageConfig.h"

namespace app {
namespace {

using Orvel::HyperCasualTemplate::Configs::CollectionPageConfig;
using Orvel::HyperCasualTemplate::Managers::CollectionItem;

// Shots are rendered at twice the preview size and averaged down, which smooths the ball's outline.
constexpr int kSupersample = 2;

// The page records the production scene's MConfig lists, in order.
std::vector<std::string> PagePaths(const std::filesystem::path& contentDir) {
    const std::filesystem::path scene = contentDir / "scenes" / "Production.json";
    std::ifstream in(scene);
    if (!in)
        throw std::runtime_error(scene.string() + ": cannot be read");
    const nlohmann::json root = nlohmann::json::parse(in);
    // Searches the whole tree with an explicit stack. The pointers lead into root, which therefore
    // must stay unchanged until the search ends.
    std::vector<const nlohmann::json*> pending{&root};
    while (!pending.empty()) {
        const nlohmann::json& node = *pending.back();
        pending.pop_back();
        // The object test has to come first, because value() throws on arrays and plain values.
        if (node.is_object() && node.value("type", "") == "MConfig" && node.contains("collectionPagesConfig"))
            return node.at("collectionPagesConfig").get<std::vector<std::string>>();
        // Children are taken from the back, so the last one is visited first: of two matching
        // siblings the later one would be returned.
        if (node.is_object() || node.is_array())
            for (const auto& child : node)
                pending.push_back(&child);
    }
    throw std::runtime_error(scene.string() + ": no MConfig with collectionPagesConfig");
}

// Averages kSupersample x kSupersample blocks, colour weighted by alpha (straight alpha stays straight).
engine::render::Image Downsample(const engine::render::Image& big) {
    // Integer division would drop a last odd row or column. Shots are sized as a multiple of
    // kSupersample, so nothing is lost.
    engine::render::Image small(big.width / kSupersample, big.height / kSupersample);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            float rgb[3] = {0, 0, 0};
            float alpha = 0;
            for (int dy = 0; dy < kSupersample; ++dy) {
                for (int dx = 0; dx < kSupersample; ++dx) {
                    const auto p = big.Pixel(x * kSupersample + dx, y * kSupersample + dy);
                    const float a = static_cast<float>(p[3]) / 255.f;
                    // Take a block of two opaque pixels with red 200 and two fully transparent
                    // ones. The weighted red sum is 400 and the alpha sum 2, so red stays 200, and
                    // alpha becomes 2 / 4 * 255 = 127.5, stored as 128. A plain average could
                    // halve the red and darken the outline.
                    for (int c = 0; c < 3; ++c)
                        rgb[c] += static_cast<float>(p[static_cast<std::size_t>(c)]) * a;
                    alpha += a;
                }
            }
            const auto byte = [](float v) {
                // The cast cuts off the fraction, so adding a half first rounds to the nearest
                // value.
                return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f));
            };
            const float n = static_cast<float>(kSupersample * kSupersample);
            // A fully transparent block has an alpha sum of zero; it is written as black to avoid
            // dividing by it.
            small.SetPixel(x, y,
                           {alpha > 0 ? byte(rgb[0] / alpha) : std::uint8_t{0},
                            alpha > 0 ? byte(rgb[1] / alpha) : std::uint8_t{0},
                            alpha > 0 ? byte(rgb[2] / alpha) : std::uint8_t{0}, byte(alpha / n * 255.f)});
        }
    }
    return small;
}

// Builds the photo scene: a camera and a light like the arena's, and one dressed ball per skin under the
// shooter's collection.
void BuildPhotoScene(engine::Runtime& rt, const std::vector<CollectionItem>& skins,
                     Orvel::GameGraphics::RenderToTexture& shooter) {
    engine::SceneObject& light = rt.CreateObject("Directional Light");
    light.GetTransform().SetEulerAngles({50, -30, 0});
    light.AddComponent<engine::render::Light>().SetColor(engine::Color{1, 0.96f, 0.9f});
    engine::SceneObject& cameraObject = rt.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -9});
    auto& camera = cameraObject.AddComponent<engine::render::Camera>();
    camera.SetFieldOfView(18);
    engine::SceneObject& collection = rt.CreateObject("Collection");
    const auto ball = rt.Holder<engine::Assets>()->Load<engine::Template>("templates/units/Ball.json");
    for (const CollectionItem& skin : skins) {
        engine::SceneObject& dressed = engine::Instantiate(rt, *ball, &collection);
        dressed.SetName(skin.Name);
        // The balls all share the collection's origin, so one camera placement frames each of
        // them.
        dressed.GetTransform().SetLocalPosition({});
        // A kinematic body is not moved by gravity or contacts, so the overlapping balls stay in
        // place while frames run.
        if (auto* body = dressed.GetComponent<engine::Rigidbody>())
            body->SetKinematic(true);
        if (auto* look = dressed.GetComponent<Orvel::Wobblecrash::Components::BallSkin>())
            look->Apply(&skin);
    }
    shooter._targetCamera = engine::Handle<engine::render::Camera>(&camera);
    shooter._collection = engine::Handle<engine::SceneObject>(&collection);
    // Enlarged by the factor Downsample divides by, so the saved picture is kPreviewSize on each
    // side.
    shooter._textureSize = {static_cast<float>(kPreviewSize * kSupersample),
                            static_cast<float>(kPreviewSize * kSupersample)};
    // Called once the camera, collection and size are set on the shooter, and before the source
    // camera is switched off.
    shooter.CreatePhotoCam();
    camera.SetEnabled(false);  // only the photo camera draws
}

}  // namespace

int RunRenderPreviews(const std::filesystem::path& contentDir, const std::filesystem::path& outDir,
                      std::ostream& out, std::ostream& errors) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // A folder that already exists is no error; the second test catches a path that is something
    // else.
    if (ec || !std::filesystem::is_directory(outDir)) {
        errors << "wobblecrash: render-previews: " << outDir.string()
               << " is not a folder that can be written\n";
        return kExitRefused;
    }
    int written = 0;
    std::size_t expected = 0;
    bool failed = false;
    engine::sdl::WindowRunOptions run;
    run.window.width = kPreviewSize;
    run.window.height = kPreviewSize;
    run.window.hidden = true;
    run.audio = false;
    // A fixed seed gives the runtime's random numbers the same start in each run.
    run.seed = 1;
    run.frames = 600;  // a cap: the shots quit the run as soon as the last one is written
    run.diagnosticsOutput = &errors;
    Orvel::GameGraphics::RenderToTexture* shooter = nullptr;
    const int code = engine::sdl::RunWindow(run, [&](engine::Runtime& rt) {
        // The types come before any load, because the loaders for pages and templates are
        // registered with them.
        RegisterAllTypes(rt);
        rt.Holder<engine::Assets>()->SetRoot(contentDir);
        engine::ApplyAuthoredPhysicsLayers(rt);
        std::vector<CollectionItem> skins;
        for (const std::string& path : PagePaths(contentDir)) {
            const auto page = rt.Holder<engine::Assets>()->Load<CollectionPageConfig>(path);
            for (const auto& config : page->skinItemConfigs) {
                CollectionItem item;
                // Ids count on across pages: if the first page has 3 skins, the second page's
                // first skin gets id 3. The error below reports this running id, not the position
                // within the page.
                item.Id = static_cast<int>(skins.size());
                item.Name = config.name;
                item.Material = config.material;
                item.Color = config.color;
                if (item.Name.empty())
                    throw std::runtime_error(path + ": skin " + std::to_string(item.Id) + " has no name");
                skins.push_back(std::move(item));
            }
        }
        // Has to be set before the first shot, since the writer compares its count with it to
        // decide when to quit.
        expected = skins.size();
        auto* renderer = engine::render::RenderModule::Of(rt);
        // Reading a texture back goes through the GL backend's own renderer, so a missing render
        // module and a different backend both end in the error below.
        auto* gl = renderer ? dynamic_cast<engine::sdl::GlRenderBackend*>(&renderer->Backend()) : nullptr;
        if (!gl)
            throw std::runtime_error("render-previews needs the GL renderer");
        engine::SceneObject& holder = rt.CreateObject("RenderToTexture");
        shooter = &holder.AddComponent<Orvel::GameGraphics::RenderToTexture>();
        shooter->_filePath = outDir.string();
        // The writer is called after this callback has returned. It therefore copies gl and
        // renderer, which are local to the callback, while what it holds by reference belongs to
        // the outer function and lives until RunWindow returns.
        shooter->SetShotWriter(
            [&, gl, renderer](engine::render::TextureHandle target, const std::filesystem::path& file) {
                // An exception is turned into the failed flag here instead of passing into the
                // routine that asked for the shot.
                try {
                    engine::render::SavePng(
                        file.string(), Downsample(gl->Renderer().ReadTarget(target, renderer->Assets())));
                    out << file.string() << "\n";
                    ++written;
                } catch (const std::exception& error) {
                    errors << "wobblecrash: render-previews: " << error.what() << "\n";
                    failed = true;
                }
                // The first failure ends the run too: if the third of 7 shots fails, the final
                // message says 2 of 7 were written.
                if (static_cast<std::size_t>(written) == expected || failed)
                    shooter->GetRuntime().Quit();
            });
        BuildPhotoScene(rt, skins, *shooter);
        // Started last, when the balls and the photo camera it works with exist.
        shooter->StartRoutine(shooter->TakeCollectionShots());
    });
    if (code != kExitOk)
        return code;
    // The count is compared as well as the flag, because a run stopped by the frame cap can fall
    // short without any shot having failed.
    if (failed || static_cast<std::size_t>(written) != expected) {
        errors << "wobblecrash: render-previews: wrote " << written << " of " << expected << " previews\n";
        return kExitContentErrors;
    }
    return kExitOk;
}

}  // namespace app
