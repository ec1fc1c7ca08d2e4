#include "engine/render/RenderContentTypes.h"

#include <filesystem>

#include "engine/content/Assets.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ShaderCatalog.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteGenerator.h"

namespace engine::render {
namespace {

std::string Stem(const std::string& assetPath) {
    return std::filesystem::path(assetPath).stem().string();
}

bool ReadColor(const nlohmann::json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        return false;
    }
    for (const auto& c : j) {
        if (!c.is_number()) {
            return false;
        }
    }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
    return true;
}

LoadedAsset LoadMaterial(AssetLoad& load) {
    const auto json = load.ReadJson();
    if (!json) {
        return {};
    }
    if (!json->is_object() || !json->contains("shader") || !(*json)["shader"].is_string()) {
        load.Error("/shader: expected a shader name");
        return {};
    }
    const std::string shader = (*json)["shader"].get<std::string>();
    if (FindShader(shader) == nullptr) {
        std::string names;
        for (const ShaderInfo& s : AllShaders()) {
            names += (names.empty() ? "" : ", ") + s.name;
        }
        load.Error("/shader: unknown shader \"" + shader + "\" (one of " + names + ")");
        return {};
    }
    auto material = std::make_shared<Material>(Stem(load.AssetPath()), shader);
    bool ok = true;
    for (const auto& [key, value] : json->items()) {
        if (key == "shader") {
            continue;
        }
        if (key != "properties") {
            load.Error("/" + key + ": unknown member (a material has \"shader\" and \"properties\")");
            ok = false;
            continue;
        }
        if (!value.is_object()) {
            load.Error("/properties: expected an object of named properties");
            ok = false;
            continue;
        }
        for (const auto& [name, v] : value.items()) {
            Color color;
            if (v.is_number()) {
                material->SetFloat(name, v.get<float>());
            } else if (ReadColor(v, color)) {
                material->SetColor(name, color);
            } else {
                load.Error("/properties/" + name + ": expected a number or a colour [r, g, b(, a)], got " +
                           DescribeJson(v));
                ok = false;
            }
        }
    }
    if (!ok) {
        return {};
    }
    return LoadedAsset::Of<Material>(std::move(material));
}

LoadedAsset LoadGeneratedSprite(AssetLoad& load) {
    const auto json = load.ReadJson();
    if (!json) {
        return {};
    }
    if (!json->is_object()) {
        load.Error("expected an object describing the sprite");
        return {};
    }
    SpriteDesc desc;
    bool ok = true;
    const auto number = [&](const std::string& key, const nlohmann::json& v, auto& out) {
        if (!v.is_number()) {
            load.Error("/" + key + ": expected a number, got " + DescribeJson(v));
            ok = false;
            return;
        }
        out = v.get<std::remove_reference_t<decltype(out)>>();
    };
    for (const auto& [key, v] : json->items()) {
        if (key == "shape" || key == "icon") {
            const auto name = v.is_string() ? v.get<std::string>() : std::string();
            if (key == "shape") {
                if (auto s = SpriteShapeFromName(name)) {
                    desc.shape = *s;
                    continue;
                }
            } else if (auto i = IconFromName(name)) {
                desc.icon = *i;
                continue;
            }
            load.Error("/" + key + ": unknown " + key + " " + DescribeJson(v));
            ok = false;
        } else if (key == "width") {
            number(key, v, desc.width);
        } else if (key == "height") {
            number(key, v, desc.height);
        } else if (key == "radius") {
            number(key, v, desc.radius);
        } else if (key == "thickness") {
            number(key, v, desc.thickness);
        } else if (key == "color") {
            if (!ReadColor(v, desc.color)) {
                load.Error("/color: expected a colour [r, g, b(, a)], got " + DescribeJson(v));
                ok = false;
            }
        } else {
            load.Error("/" + key + ": unknown member");
            ok = false;
        }
    }
    if (!ok) {
        return {};
    }
    try {
        return LoadedAsset::Of<Sprite>(
            std::make_shared<const Sprite>(Sprite{Stem(load.AssetPath()), GenerateSprite(desc)}));
    } catch (const std::exception& error) {
        load.Error(error.what());
        return {};
    }
}

LoadedAsset LoadSprite(AssetLoad& load) {
    if (load.AssetPath().ends_with(".json")) {
        return LoadGeneratedSprite(load);
    }
    const ContentRoot::Resolved file = load.Root().Resolve(load.AssetPath());
    if (!file.file) {
        load.Error(file.error);
        return {};
    }
    try {
        return LoadedAsset::Of<Sprite>(std::make_shared<const Sprite>(
            Sprite{Stem(load.AssetPath()), LoadImageFile(file.file->string())}));
    } catch (const std::exception& error) {
        load.Error(error.what());
        return {};
    }
}

}  // namespace

void RegisterRenderContentTypes(Runtime& runtime) {
    ComponentTypes& types = *runtime.Holder<ComponentTypes>();
    types.Register<Camera>();
    types.Register<Light>();
    types.Register<MeshRenderer>();
    runtime.Holder<RecordTypes>()->Register<ShaderVariantCollection>();
    Assets& assets = *runtime.Holder<Assets>();
    assets.RegisterLoader(ContentKind::Material, LoadMaterial);
    assets.RegisterLoader(ContentKind::Sprite, LoadSprite);
}

}  // namespace engine::render
