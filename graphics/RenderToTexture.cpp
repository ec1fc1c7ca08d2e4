/*
 * Renders a copy of a camera into a texture and hands that texture to an installed writer, one
 * file per shot. CreatePhotoCam has to succeed before TakePhoto can do anything, since the texture
 * handle doubles as the sign that a photo camera was set up. TakeCollectionShots is a routine
 * spread over frames that calls TakePhoto for each child. The texture is owned here and is
 * released on replacement and on destruction.
 */
#include "graphics/RenderToTexture.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/OrvelLog.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderModule.h"

namespace Orvel::GameGraphics {

using Utils::OrvelLog;

void RenderToTexture::DescribeFields(engine::FieldTable<RenderToTexture>& f) {
    f.Field("_targetCamera", &RenderToTexture::_targetCamera)
        .Field("_textureSize", &RenderToTexture::_textureSize)
        .Field("_filePath", &RenderToTexture::_filePath)
        .Field("_fileName", &RenderToTexture::_fileName)
        .Field("_collection", &RenderToTexture::_collection)
        .Field("_nameFilesAccordingToObjectsNames", &RenderToTexture::_nameFilesAccordingToObjectsNames)
        .Field("_customCollectionShotNameWithIterator",
               &RenderToTexture::_customCollectionShotNameWithIterator)
        .Field("_overrideExistingFiles", &RenderToTexture::_overrideExistingFiles);
}

void RenderToTexture::ReleaseTexture() {
    if (!_renderTexture)
        return;
    // Without a render module there is nobody to release the texture to, so just the handle is
    // dropped. Clearing it makes a second call return at once.
    if (auto* renderer = engine::render::RenderModule::Of(GetRuntime()))
        renderer->Assets().ReleaseTexture(_renderTexture);
    _renderTexture = {};
}

void RenderToTexture::CreatePhotoCam() {
    if (engine::SceneObject* old = _camObject.Get())
        GetRuntime().Destroy(*old);
    // The old state is cleared before the checks below, so a failed call leaves no texture behind
    // and TakePhoto returns early.
    _camObject = {};
    _photoCam = {};
    ReleaseTexture();
    engine::render::Camera* target = _targetCamera.Get();
    engine::render::RenderModule* renderer = engine::render::RenderModule::Of(GetRuntime());
    if (!target || !renderer) {
        OrvelLog::LogError(target ? "[RenderToTexture] no render module: no photo camera"
                                  : "[RenderToTexture] no target camera to copy",
                           this);
        return;
    }
    // This copies the target's whole object, not just its camera component, with this component's
    // object as the parent.
    engine::SceneObject& copy = engine::Instantiate(GetRuntime(), target->GetObject(), &GetObject());
    copy.SetName(std::string(target->GetObject().Name()) + " (Photo)");
    auto* camera = copy.GetComponent<engine::render::Camera>();
    // Sizes are rounded to whole pixels and kept at 1 or more: 255.6 becomes 256, while 0.3 rounds
    // to 0 and is raised to 1.
    const int width = std::max(1, static_cast<int>(std::lround(_textureSize.x)));
    const int height = std::max(1, static_cast<int>(std::lround(_textureSize.y)));
    _renderTexture = renderer->CreateRenderTexture(width, height);
    camera->SetTargetTexture(_renderTexture);
    camera->SetClearFlags(engine::render::CameraClear::SolidColor);
    camera->SetBackgroundColor(engine::Color::Clear());
    // A copy of the main camera must not compete with the original for that role.
    camera->SetMain(false);
    _camObject = engine::Handle<engine::SceneObject>(&copy);
    _photoCam = engine::Handle<engine::render::Camera>(camera);
}

void RenderToTexture::TakePhoto() {
    TakePhoto(_fileName);
}

void RenderToTexture::TakePhoto(const std::string& fileName) {
    if (!_writer || !_renderTexture)
        return;
    const std::filesystem::path file = std::filesystem::path(_filePath) / (fileName + ".png");
    if (!_overrideExistingFiles && std::filesystem::exists(file))
        return;
    _writer(_renderTexture, file);
    // Counted only after the writer returns, so neither a skipped file nor a writer that throws
    // adds to the total.
    ++_shotsWritten;
}

engine::Routine RenderToTexture::TakeCollectionShots() {
    // Reset first, so a run that ends early for want of a collection reads as not done, even after
    // an earlier complete run.
    _collectionDone = false;
    engine::SceneObject* collection = _collection.Get();
    if (!collection) {
        OrvelLog::Log("Collection object not set.", this);
        co_return;
    }
    for (std::size_t c = 0; c < collection->ChildCount(); ++c)
        collection->Child(c).SetActive(false);
    OrvelLog::Log("[RenderToTexture]: Starting to take shots of collection items.", this);
    // A render target made in this frame is first drawn at its end: the first shot waits for that.
    co_await engine::NextFrame{};
    int i = 0;
    // Each child takes two frames, one shown and one hidden, so ten children need 20 frames on top
    // of the first wait.
    for (std::size_t c = 0; c < collection->ChildCount(); ++c) {
        engine::SceneObject& child = collection->Child(c);
        ++i;
        child.SetActive(true);
        co_await engine::NextFrame{};
        TakePhoto(_nameFilesAccordingToObjectsNames
                      ? std::string(child.Name())
                      : _customCollectionShotNameWithIterator + "(" + std::to_string(i) + ")");
        child.SetActive(false);
        co_await engine::NextFrame{};
    }
    OrvelLog::Log("[RenderToTexture]: All collection items were shot.", this);
    _collectionDone = true;
}

void RenderToTexture::OnDestroyed() {
    ReleaseTexture();
}

}  // namespace Orvel::GameGraphics
