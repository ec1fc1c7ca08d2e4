/*
 * Takes scene files from disk to live scenes, a slice per frame. LoadSceneAsync queues an
 * operation with its own TreeLoader, and OnFrameStart advances the queued operations in order,
 * drawing on one object budget. Each operation moves through Read, Build and Ready, then ends in
 * Complete or Fail, which both mark it completed before running its callbacks. The loader refers
 * to the operation's error list and points into its parsed JSON, so the JSON must stay in place
 * until the loader is gone.
 */
#include "engine/content/SceneLoading.h"

#include "engine/content/Assets.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TreeLoader.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/JsonText.h"

namespace engine {

namespace {
std::string SceneAssetPath(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}

// Queues the roots of a parsed scene file; false (with errors) when its shape is wrong.
bool QueueRoots(const nlohmann::json& json, TreeLoader& loader, ContentErrors& errors,
                const std::string& file) {
    ReadContext ctx(file, errors);
    if (!json.is_object()) {
        ctx.Expected("a scene object {\"roots\": [...]}", json);
        return false;
    }
    // An unknown key makes the result false, but the roots are still queued. CheckSceneFile
    // ignores the result and builds them anyway, so one run reports the errors inside the objects
    // too.
    bool ok = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "roots") {
            const std::string shown = CutForMessage(it.key());
            ReadContext::Scope s(ctx, shown);
            ctx.Error("unknown key \"" + shown + "\"");
            ok = false;
        }
    }
    const auto roots = json.find("roots");
    if (roots == json.end() || !roots->is_array()) {
        ReadContext::Scope s(ctx, "roots");
        // A missing key has no value to show, and the end iterator must not be dereferenced, so a
        // null JSON value takes its place.
        ctx.Expected("an array of root objects", roots == json.end() ? nlohmann::json() : *roots);
        return false;
    }
    // The loader keeps pointers to these array elements rather than copies, so the caller's JSON
    // must outlive its use.
    for (std::size_t i = 0; i < roots->size(); ++i)
        loader.AddRoot((*roots)[i], "/roots/" + std::to_string(i));
    return ok;
}
}  // namespace

// The asking frame counts as the frame activation was allowed, and AdvanceStage needs a later one:
// a load asked for in frame 10 activates in frame 11 at the earliest, however small it is.
SceneLoadOperation::SceneLoadOperation(std::string sceneName, std::int64_t frameAsked)
    : _name(std::move(sceneName)), _allowedFrame(frameAsked) {}

// Defaulted here because the header only forward-declares TreeLoader, and destroying the
// unique_ptr needs the complete type.
SceneLoadOperation::~SceneLoadOperation() = default;

void SceneLoadOperation::SetAllowSceneActivation(bool allow) {
    // Only a change from held to allowed restarts the wait, so repeating the call with true does
    // not postpone activation. After completion the loader is gone and the frame no longer
    // matters.
    if (allow && !_allow && _loader)
        _allowedFrame = _loader->GetRuntime().Time().FrameCount();
    _allow = allow;
}

void SceneLoadOperation::OnCompleted(std::function<void(SceneLoadOperation&)> callback) {
    if (_completed)
        callback(*this);
    else
        _callbacks.push_back(std::move(callback));
}

SceneLoading& SceneLoading::Of(Runtime& runtime) {
    if (auto* existing = runtime.FindModule<SceneLoading>())
        return *existing;
    return runtime.AddModule<SceneLoading>();
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name), _runtime->Time().FrameCount());
    // No file is read yet, so a missing scene shows up when the operation is first advanced. The
    // loader gets a reference to the error list inside the operation, which the shared_ptr keeps
    // at a fixed address.
    op->_loader = std::make_unique<TreeLoader>(
        *_runtime, _runtime->Holder<Assets>()->Root().DisplayPath(SceneAssetPath(name)), op->_errors);
    _pending.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSceneAsync(int buildIndex) {
    const auto& list = BuildList();
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size()) {
        // Built by appending: g++ 12 -O2 warns (-Wrestrict, a false positive) on "#" + std::string.
        std::string name = "#";
        name += std::to_string(buildIndex);
        // This operation gets no loader and does not enter _pending, so its frame number is
        // unused. It fails before the caller sees it, and a callback added afterwards runs at
        // once.
        auto op = std::make_shared<SceneLoadOperation>(std::move(name), 0);
        op->_errors.Add("no scene has build index " + std::to_string(buildIndex) +
                        " (scenes/index.json lists " + std::to_string(list.size()) + ")");
        Fail(*op);
        return op;
    }
    return LoadSceneAsync(list[static_cast<std::size_t>(buildIndex)]);
}

bool SceneLoading::UnloadScene(std::string_view name) {
    for (std::size_t i = 0; i < _runtime->SceneCount(); ++i) {
        Scene& s = _runtime->GetScene(i);
        // Loading is additive, so several scenes may share a name; one call unloads just the first
        // match. Persistent scenes are passed over.
        if (s.Name() == name && s.IsLoaded() && !s.IsPersistent()) {
            _runtime->UnloadScene(s);
            return true;
        }
    }
    return false;
}

bool SceneLoading::UnloadScene(int buildIndex) {
    const auto& list = BuildList();
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size())
        return false;
    return UnloadScene(list[static_cast<std::size_t>(buildIndex)]);
}

const std::vector<std::string>& SceneLoading::BuildList() {
    // The optional tells "not read yet" from "read and empty". A broken index is therefore cached
    // as an empty list and its errors are reported once, not on each call.
    if (!_buildList) {
        ContentErrors errors;
        _buildList = ReadSceneIndex(*_runtime, errors);
        for (const std::string& e : errors.Messages())
            _runtime->Diagnostics().Report("content", e);
    }
    return *_buildList;
}

// A name listed twice gives its first position; a name not in the list gives -1.
int SceneLoading::BuildIndexOf(std::string_view name) {
    const auto& list = BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

void SceneLoading::OnFrameStart(Runtime&) {
    // A working copy for this frame, shared by the operations in queue order: with 64 objects, if
    // the first load builds 50, the second can build 14.
    std::size_t budget = _budget;
    // Completion callbacks may start new loads: iterate over the operations pending at the frame's start.
    const std::vector<std::shared_ptr<SceneLoadOperation>> ops = _pending;
    for (const auto& op : ops)
        Advance(*op, budget);
    // Erasing from _pending itself, not from the copy, keeps loads that callbacks added during the
    // loop; they get their first turn next frame.
    std::erase_if(_pending, [](const auto& op) { return op->_completed; });
}

void SceneLoading::Advance(SceneLoadOperation& op, std::size_t& budget) {
    // Copied up front because Fail and Complete destroy the loader, and the handler below still
    // needs the name.
    const std::string file = op._loader ? op._loader->File() : SceneAssetPath(op._name);
    try {
        AdvanceStage(op, budget);
    } catch (const std::exception& e) {
        // An exception while reading a scene fails that load once, instead of escaping into every frame.
        op._errors.Add(file + ": " + CutForMessage(e.what(), 200));
        // An exception from a completion callback arrives with _completed already set; failing
        // again would undo the finished state's meaning and report the errors anew.
        if (!op._completed)
            Fail(op);
    }
}

void SceneLoading::AdvanceStage(SceneLoadOperation& op, std::size_t& budget) {
    const std::int64_t frame = _runtime->Time().FrameCount();
    // The stages are consecutive tests rather than a switch, so a small scene can be read, built
    // and activated in a single call.
    if (op._stage == SceneLoadOperation::Stage::Read) {
        std::string error;
        const Assets& assets = *_runtime->Holder<Assets>();
        const std::string path = SceneAssetPath(op._name);
        auto text = assets.Root().ReadText(path, error);
        if (!text) {
            op._errors.Add("scene \"" + op._name + "\" cannot be loaded: " + error);
            return Fail(op);
        }
        auto json = ParseContentJson(*text, op._loader->File(), op._errors);
        if (!json)
            return Fail(op);
        // Moved into the operation before the roots are queued, because the loader's pointers must
        // refer to the JSON that stays alive across frames.
        op._json = std::move(*json);
        if (!QueueRoots(op._json, *op._loader, op._errors, op._loader->File()))
            return Fail(op);
        op._stage = SceneLoadOperation::Stage::Build;
    }
    if (op._stage == SceneLoadOperation::Stage::Build) {
        const std::size_t before = op._loader->Built();
        const bool built = op._loader->Step(budget);
        // Built() can grow by more than the budget, since a rejected object counts its whole
        // subtree. With 10 left and a nameless object of 31 in total, the budget drops to 0
        // instead of wrapping around.
        budget -= std::min(budget, op._loader->Built() - before);
        // The minimum of 1 avoids dividing by zero for an empty "roots" array. With 30 of 120
        // objects built, progress is 0.9 * 30 / 120 = 0.225.
        const std::size_t total = std::max<std::size_t>(op._loader->Total(), 1);
        op._progress = 0.9f * static_cast<float>(op._loader->Built()) / static_cast<float>(total);
        if (!built)
            return;
        // Errors in single objects did not stop the build; they fail the load here, once the rest
        // of the file has been checked as well.
        if (!op._loader->Finish())
            return Fail(op);
        op._progress = 0.9f;
        op._stage = SceneLoadOperation::Stage::Ready;
    }
    // A held operation stays in Ready and is tested again each frame. The strict comparison makes
    // it wait for a frame after the one in which activation was allowed.
    if (op._stage == SceneLoadOperation::Stage::Ready && op._allow && op._allowedFrame < frame)
        Complete(op);
}

void SceneLoading::Fail(SceneLoadOperation& op) {
    for (const std::string& e : op._errors.Messages())
        _runtime->Diagnostics().Report("content", e);
    op._stage = SceneLoadOperation::Stage::Finished;
    // The loader goes before the JSON it points into.
    op._loader.reset();
    op._json = nullptr;
    // Set before the callbacks run, so a callback that calls OnCompleted gets an immediate call
    // instead of growing a list nobody will run.
    op._completed = true;
    auto callbacks = std::move(op._callbacks);
    for (auto& cb : callbacks)
        cb(op);
}

void SceneLoading::Complete(SceneLoadOperation& op) {
    // The roots must be taken before the loader is destroyed, as it owns them until then.
    auto roots = op._loader->TakeRoots();
    op._loader.reset();
    op._json = nullptr;
    Scene& scene = _runtime->CreateScene(op._name);
    op._scene = Handle<Scene>(scene);
    // Active before its objects come alive, so objects they create without a parent land in it.
    _runtime->SetActiveScene(scene);
    scene.AddRoots(std::move(roots));
    // The flags change after AddRoots, so code run by the objects as they come alive still sees
    // the operation as not done.
    op._stage = SceneLoadOperation::Stage::Finished;
    op._progress = 1;
    op._done = true;
    op._completed = true;
    auto callbacks = std::move(op._callbacks);
    for (auto& cb : callbacks)
        cb(op);
}

std::vector<std::string> ReadSceneIndex(Runtime& runtime, ContentErrors& errors) {
    const Assets& assets = *runtime.Holder<Assets>();
    const std::string path = "scenes/index.json";
    const std::string file = assets.Root().DisplayPath(path);
    std::string error;
    auto text = assets.Root().ReadText(path, error);
    if (!text) {
        errors.Add(file + ": " + error);
        return {};
    }
    auto json = ParseContentJson(*text, file, errors);
    if (!json)
        return {};
    ReadContext ctx(file, errors);
    std::vector<std::string> names;
    const auto scenes = json->is_object() ? json->find("scenes") : json->end();
    if (!json->is_object() || scenes == json->end() || !scenes->is_array()) {
        ctx.Expected("{\"scenes\": [scene names in build order]}", *json);
        return {};
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it.key() != "scenes") {
            const std::string shown = CutForMessage(it.key());
            ReadContext::Scope s(ctx, shown);
            ctx.Error("unknown key \"" + shown + "\" (the index has only \"scenes\")");
        }
    }
    ReadContext::Scope s(ctx, "scenes");
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        ReadContext::Scope item(ctx, i);
        const auto& n = (*scenes)[i];
        if (!n.is_string()) {
            // A skipped entry takes no place in the result: ["A", 3, "B"] gives "B" index 1.
            ctx.Expected("a scene name", n);
            continue;
        }
        const std::string name = n.get<std::string>();
        // A name without a file is reported but kept, so the names after it keep their build
        // indices.
        if (!assets.Root().Resolve(SceneAssetPath(name)).file)
            ctx.Error("scene \"" + name + "\" has no file " + SceneAssetPath(name));
        names.push_back(name);
    }
    return names;
}

bool CheckSceneFile(Runtime& runtime, std::string_view assetPath, ContentErrors& errors) {
    const Assets& assets = *runtime.Holder<Assets>();
    const std::string file = assets.Root().DisplayPath(assetPath);
    // The list may already hold errors from other files, so success means that the count did not
    // grow.
    const std::size_t before = errors.Count();
    std::string error;
    auto text = assets.Root().ReadText(assetPath, error);
    if (!text) {
        errors.Add(file + ": " + error);
        return false;
    }
    auto json = ParseContentJson(*text, file, errors);
    if (!json)
        return false;
    try {
        TreeLoader loader(runtime, file, errors);
        QueueRoots(*json, loader, errors, file);
        // The largest std::size_t serves as "no limit": the whole file is built in one call.
        // TakeRoots is not called, so the objects are destroyed with the loader.
        loader.Step(static_cast<std::size_t>(-1));
        loader.Finish();
    } catch (const std::exception& e) {
        errors.Add(file + ": " + CutForMessage(e.what(), 200));
    }
    return errors.Count() == before;
}

}  // namespace engine
