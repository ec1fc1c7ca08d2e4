/*
 * Turns object JSON into dormant trees using an explicit stack instead of recursion, so the work
 * can stop and resume between calls. AddRoot queues roots, Step pops and builds objects while
 * pushing their children, Finish resolves the references collected by Defer, and TakeRoots hands
 * over the result; they must be called in that order. Errors accumulate in the caller's list while
 * building goes on, and any error added since construction makes the file fail.
 */
#include "engine/content/TreeLoader.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/ContentLimits.h"
#include "engine/reflect/JsonText.h"

namespace engine {

namespace {
constexpr std::string_view kObjectKeys[] = {"name", "active", "layer", "tag", "components", "children"};

// Objects in the subtree of `j`, walked without recursion.
std::size_t CountObjects(const nlohmann::json& j) {
    std::size_t n = 0;
    std::vector<const nlohmann::json*> open{&j};
    while (!open.empty()) {
        const nlohmann::json* o = open.back();
        open.pop_back();
        ++n;
        // A child that is not an object still counts as one, just as Build counts it, so that
        // built and total agree.
        if (!o->is_object())
            continue;
        if (auto it = o->find("children"); it != o->end() && it->is_array()) {
            for (const auto& c : *it)
                open.push_back(&c);
        }
    }
    return n;
}
}  // namespace

std::string ObjectPathOf(const SceneObject& object) {
    std::string path(object.Name());
    // Walks up from the object, putting each parent's name in front.
    for (const SceneObject* p = object.Parent(); p; p = p->Parent())
        path = std::string(p->Name()) + "/" + path;
    return path;
}

// The error list may hold earlier messages, so its starting count is kept and Failed() looks only
// at growth.
TreeLoader::TreeLoader(Runtime& runtime, std::string file, ContentErrors& errors)
    : _runtime(runtime),
      _types(runtime.Holder<ComponentTypes>()),
      _file(std::move(file)),
      _errors(errors),
      _errorsAtStart(errors.Count()),
      _services{&runtime, runtime.Holder<Assets>(), this} {}

void TreeLoader::AddRoot(const nlohmann::json& object, std::string jsonPath) {
    // Roots are built in file order: the stack's bottom holds the last root queued so far.
    const std::size_t before = _total;
    _total += CountObjects(object);
    if (_total > ContentLimits::kMaxObjects) {
        // Reported once, at the root that crosses the limit; nothing of the file is built.
        if (before <= ContentLimits::kMaxObjects) {
            _errors.Add(_file + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) +
                        ": the file has more than " + std::to_string(ContentLimits::kMaxObjects) +
                        " objects");
        }
        _stack.clear();
        return;
    }
    // Inserted at the bottom while children are pushed on top, so a root's whole subtree is built
    // before the next root starts.
    _stack.insert(_stack.begin(), Work{&object, nullptr, std::move(jsonPath), ""});
}

bool TreeLoader::Step(std::size_t budget) {
    for (std::size_t i = 0; i < budget && !_stack.empty(); ++i) {
        // Moved out before building, because Build pushes children onto the same stack and may
        // reallocate it.
        Work work = std::move(_stack.back());
        _stack.pop_back();
        try {
            Build(work);
        } catch (const std::exception& e) {
            // Whatever a component's reading throws is a content error of this object, never a crash.
            _errors.Add(_file + ": " + (work.jsonPath.empty() ? std::string("/") : work.jsonPath) + ": " +
                        CutForMessage(e.what(), 200));
        }
    }
    return _stack.empty();
}

void TreeLoader::Build(const Work& work) {
    ++_built;
    const nlohmann::json& j = *work.json;
    ReadContext ctx(_file, _errors, &_services, work.jsonPath);
    if (!j.is_object()) {
        ctx.Expected("an object", j);
        return;
    }
    // Children of a rejected object are not queued, so they are counted as built here to let
    // progress reach the total. The object itself was counted on entry, hence the minus one: a
    // subtree of 5 adds 4.
    auto skipSubtree = [&] { _built += CountObjects(j) - 1; };
    const auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
        ReadContext::Scope scope(ctx, "name");
        if (nameIt == j.end())
            ctx.Error("an object needs a name");
        else
            ctx.Expected("a non-empty string", *nameIt);
        skipSubtree();
        return;
    }
    const std::string name = nameIt->get<std::string>();
    // The name is reported but the object is still built, so that errors in its other fields and
    // its children come out in the same run.
    if (name.find('/') != std::string::npos) {
        ReadContext::Scope scope(ctx, "name");
        ctx.Error("an object name cannot contain \"/\" (paths join names with it)");
    }

    // The transform block decides the object's transform type.
    const TransformKind* kind = nullptr;
    const nlohmann::json* block = nullptr;
    std::string blockKey;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) != std::end(kObjectKeys))
            continue;
        const std::string shown = CutForMessage(it.key());
        ReadContext::Scope scope(ctx, shown);
        if (const TransformKind* k = _types->FindTransformBlock(it.key())) {
            // The first block met in iteration order is used; each further one is an error and is
            // not read.
            if (kind) {
                ctx.Error("an object has one transform block; \"" + blockKey + "\" is given already");
                continue;
            }
            kind = k;
            block = &it.value();
            blockKey = it.key();
        } else {
            ctx.Error("unknown key \"" + shown + "\"");
        }
    }
    // Without a block the object gets a plain Transform. The kind must be settled before
    // createDormant, which makes the object together with its transform.
    if (!kind)
        kind = _types->FindTransformType(Transform::StaticType());
    std::unique_ptr<SceneObject> object = kind->createDormant(_runtime, name);
    if (block) {
        ReadContext::Scope scope(ctx, blockKey);
        kind->read(object->GetTransform(), *block, ctx);
    }
    if (auto it = j.find("active"); it != j.end()) {
        ReadContext::Scope scope(ctx, "active");
        if (it->is_boolean())
            object->SetActive(it->get<bool>());
        else
            ctx.Expected("a boolean", *it);
    }
    if (auto it = j.find("tag"); it != j.end()) {
        ReadContext::Scope scope(ctx, "tag");
        if (it->is_string())
            object->SetTag(it->get<std::string>());
        else
            ctx.Expected("a string", *it);
    }
    if (auto it = j.find("layer"); it != j.end()) {
        ReadContext::Scope scope(ctx, "layer");
        // The -1 for a non-string is not reported as an unknown layer, because the type is tested
        // first below.
        const int layer = it->is_string() ? _runtime.Layers().Find(it->get<std::string>()) : -1;
        if (!it->is_string())
            ctx.Expected("a layer name", *it);
        else if (layer < 0)
            ctx.Error("unknown layer \"" + it->get<std::string>() + "\"");
        else
            object->SetLayer(layer);
    }
    if (auto it = j.find("components"); it != j.end()) {
        ReadContext::Scope scope(ctx, "components");
        // Until the components are read, `object` alone owns the new object. If reading throws, it
        // is destroyed, its children are not queued, and Step records the error.
        ReadComponents(*object, *it, ctx);
    }

    const std::string path = work.parentPath.empty() ? name : work.parentPath + "/" + name;
    // The raw pointer is taken before ownership moves to the parent or to _roots; the path index
    // and the queued children use it afterwards.
    SceneObject* built = object.get();
    if (work.parent)
        work.parent->AddChild(std::move(object));
    else
        _roots.push_back(std::move(object));
    // Siblings with equal names share one entry, which lets Lookup detect that a path is
    // ambiguous.
    _byPath[path].push_back(built);

    if (auto it = j.find("children"); it != j.end()) {
        ReadContext::Scope scope(ctx, "children");
        if (!it->is_array()) {
            ctx.Expected("an array of objects", *it);
            return;
        }
        // Pushed in reverse so that the first child ends on top: A, B, C are pushed as C, B, A and
        // built as A, B, C.
        for (std::size_t i = it->size(); i-- > 0;)
            _stack.push_back(Work{&(*it)[i], built, ctx.Path() + "/" + std::to_string(i), path});
    }
}

void TreeLoader::ReadComponents(SceneObject& object, const nlohmann::json& list, ReadContext& ctx) {
    if (!list.is_array()) {
        ctx.Expected("an array of components", list);
        return;
    }
    if (list.size() > ContentLimits::kMaxComponents) {
        ctx.Error("an object has " + std::to_string(list.size()) + " components; at most " +
                  std::to_string(ContentLimits::kMaxComponents) + " are allowed");
        return;
    }
    // A bad entry is reported and skipped, so the remaining components are still checked.
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        const nlohmann::json& c = list[i];
        if (!c.is_object()) {
            ctx.Expected("a component object {\"type\": ..., fields...}", c);
            continue;
        }
        const auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) {
            ReadContext::Scope typeScope(ctx, "type");
            ctx.Error("a component needs its type name as a string");
            continue;
        }
        const std::string typeName = typeIt->get<std::string>();
        const ComponentType* type = _types->Find(typeName);
        if (!type) {
            ReadContext::Scope typeScope(ctx, "type");
            ctx.Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        Component& component = type->add(object);
        if (auto it = c.find("enabled"); it != c.end()) {
            ReadContext::Scope enabledScope(ctx, "enabled");
            if (it->is_boolean())
                component.SetEnabled(it->get<bool>());
            else
                ctx.Expected("a boolean", *it);
        }
        type->fields->ReadObject(&component, c, ctx, {"type", "enabled"});
    }
}

void TreeLoader::Defer(const ReadContext& ctx, std::string objectPath, Resolver resolve) {
    // The location is stored as text because the context moves on, and the reference is resolved
    // after it is gone.
    _deferred.push_back({ctx.File() + ": " + (ctx.Path().empty() ? "/" : ctx.Path()), std::move(objectPath),
                         std::move(resolve)});
}

SceneObject* TreeLoader::Lookup(const std::string& path, std::string& error) const {
    // Every step of the path must name exactly one object.
    for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
        // For "A/B/C" the prefixes are "A", "A/B" and "A/B/C"; in the last round `end` is npos and
        // substr returns the whole path. Checking just the full path would miss an ambiguity
        // higher up: with two roots named "A" of which one has a "B", "A/B" has a single entry but
        // "A" has two.
        const std::string prefix = path.substr(0, end);
        const auto it = _byPath.find(prefix);
        if (it == _byPath.end()) {
            error = "no object \"" + path + "\" in this file";
            return nullptr;
        }
        if (it->second.size() > 1) {
            error = "object path \"" + path + "\" is ambiguous: " + std::to_string(it->second.size()) +
                    " objects are named \"" + prefix + "\"";
            return nullptr;
        }
        if (end == std::string::npos)
            return it->second.front();
    }
}

bool TreeLoader::Finish() {
    // Decided once, before the loop. Resolvers run even when writing is off, so bad references are
    // reported along with the earlier errors. If a reference fails after others were written, the
    // file still counts as failed and TakeRoots yields nothing.
    const bool write = !Failed();
    for (Deferred& d : _deferred) {
        std::string error;
        SceneObject* target = Lookup(d.objectPath, error);
        if (target && !d.resolve(*target, write, error))
            target = nullptr;
        if (!target)
            _errors.Add(d.where + ": " + error);
    }
    _deferred.clear();
    return !Failed();
}

std::vector<std::unique_ptr<SceneObject>> TreeLoader::TakeRoots() {
    // A tree with queued work left is incomplete, so it is withheld just like a failed one.
    if (Failed() || !_stack.empty())
        return {};
    // The index holds raw pointers to objects whose ownership now passes to the caller, so it is
    // dropped.
    _byPath.clear();
    return std::move(_roots);
}

}  // namespace engine
