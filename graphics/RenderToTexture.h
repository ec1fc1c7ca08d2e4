#pragma once
// A development aid that takes preview shots: a copy of `_targetCamera` renders into a render texture of
// `_textureSize` pixels on a fully transparent background, and each shot is that texture written as a PNG
// named after the shot, under `_filePath` ("Folder1/Folder2/").
//
// TakeCollectionShots deactivates every child of `_collection`, then shows them one at a time: activate,
// wait a frame (the photo camera draws it), shoot it, deactivate, wait a frame. Shots are named after the
// children or, without `_nameFilesAccordingToObjectsNames`, `_customCollectionShotNameWithIterator`
// followed by "(i)", i counting from 1.
//
// Writing needs the renderer's pixels, which only a tool that owns the GL renderer can read: it installs a
// ShotWriter (`wobblecrash render-previews` does). Without one — in the game — TakePhoto does nothing, and
// nothing in the game calls CreatePhotoCam. An existing file is kept when `_overrideExistingFiles` is off.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Camera.h"
#include "engine/render/Handles.h"

namespace Orvel::GameGraphics {

class RenderToTexture final : public engine::Component {
    ENGINE_TYPE(RenderToTexture, engine::Component)

public:
    // Writes the render texture `target` to `file` (a PNG); throws on failure.
    using ShotWriter =
        std::function<void(engine::render::TextureHandle target, const std::filesystem::path& file)>;

    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::render::Camera> _targetCamera;
    engine::Vec2 _textureSize{256, 256};
    std::string _filePath;
    std::string _fileName;
    engine::Handle<engine::SceneObject> _collection;
    bool _nameFilesAccordingToObjectsNames = true;
    std::string _customCollectionShotNameWithIterator;
    bool _overrideExistingFiles = true;

    // --- run time -----------------------------------------------------------------------------------------
    engine::Handle<engine::render::Camera> _photoCam;
    engine::Handle<engine::SceneObject> _camObject;
    engine::render::TextureHandle _renderTexture;

    static void DescribeFields(engine::FieldTable<RenderToTexture>& f);

    void SetShotWriter(ShotWriter writer) { _writer = std::move(writer); }

    // Replaces an earlier photo camera and render texture by new ones.
    void CreatePhotoCam();
    // Shoots what the photo camera drew last as `_fileName` (or `fileName` when given).
    void TakePhoto();
    void TakePhoto(const std::string& fileName);
    engine::Routine TakeCollectionShots();
    // Files written so far.
    int ShotsWritten() const { return _shotsWritten; }
    // True once TakeCollectionShots has shot every child.
    bool CollectionDone() const { return _collectionDone; }

    void OnDestroyed() override;

private:
    void ReleaseTexture();

    ShotWriter _writer;
    int _shotsWritten = 0;
    bool _collectionDone = false;
};

}  // namespace Orvel::GameGraphics
