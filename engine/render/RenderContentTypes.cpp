/*
 * Registers the render layer's component types, one record type and the loaders that turn files
 * into Material and Sprite assets. A loader reads its input through the AssetLoad it is given,
 * reports problems there and hands back an empty LoadedAsset when anything was wrong, so a
 * half-read asset is never returned. Inside an object, a bad member only clears a flag and reading
 * goes on, so one load can report several mistakes. ReadColor, ReadBorder and the field codecs
 * check single values for the loaders.
 */
#include "engine/render/RenderContentTypes.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>

#include "engine/content/Assets.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonText.h"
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

// Drops the folders and the last extension only: "sprites/a.b.png" gives "a.b".
std::string Stem(const std::string& assetPath) {
    return std::filesystem::path(assetPath).stem().string();
}

// A colour of 3 or 4 channels, each finite as a float and not negative (emission may exceed 1).
bool ReadColor(const nlohmann::json& j, Color& out) {
    // The size is settled first because the indexing below relies on at least three elements.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        return false;
    }
    for (const auto& c : j) {
        // The range is tested on the double, before the narrowing to float below. A channel of
        // 1e39 is refused here instead of turning into infinity.
        if (!c.is_number() || !FitsIn<float>(c.get<double>()) || c.get<double>() < 0) {
            return false;
        }
    }
    // Written only once every channel has passed, so a failed read leaves the caller's colour as
    // it was. [1, 0.5, 0] becomes (1, 0.5, 0) with alpha 1.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
    return true;
}

// Settles the shader before looking at anything else, because the shader decides which properties
// exist and of what kind. A missing or unknown shader therefore ends the load at once, while
// mistakes in other members are gathered.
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
        load.Error("/shader: unknown shader \"" + CutForMessage(shader) + "\" (one of " + names + ")");
        return {};
    }
    auto material = std::make_shared<Material>(Stem(load.AssetPath()), shader);
    // Cleared by each bad member without leaving the loop. The material may be partly filled by
    // then, which is why the flag is checked before it is handed out.
    bool ok = true;
    for (const auto& [key, value] : json->items()) {
        // Already read and checked above.
        if (key == "shader") {
            continue;
        }
        if (key != "properties") {
            load.Error("/" + CutForMessage(key) +
                       ": unknown member (a material has \"shader\" and \"properties\")");
            ok = false;
            continue;
        }
        if (!value.is_object()) {
            load.Error("/properties: expected an object of named properties");
            ok = false;
            continue;
        }
        // Each property must be one the shader reads, of the kind it reads: a typo ("_Colour") or a
        // colour given to a number property would otherwise be stored and never shown.
        const ShaderInfo& info = *FindShader(shader);
        for (const auto& item : value.items()) {
            // Named, not a structured binding: the lambda below captures it (clang 14 cannot capture those).
            const std::string& name = item.key();
            const auto& v = item.value();
            const auto known = std::find_if(info.properties.begin(), info.properties.end(),
                                            [&](const ShaderProperty& p) { return p.name == name; });
            const std::string where = "/properties/" + CutForMessage(name) + ": ";
            if (known == info.properties.end()) {
                std::string names;
                for (const ShaderProperty& p : info.properties) {
                    // Properties with a bool default end in the texture slot error below, so they
                    // are not offered as a choice here.
                    if (!std::holds_alternative<bool>(p.defaultValue))
                        names += (names.empty() ? "" : ", ") + std::string(p.name);
                }
                load.Error(where + "shader \"" + shader + "\" has no property \"" + CutForMessage(name) +
                           "\" (one of " + names + ")");
                ok = false;
                continue;
            }
            Color color;
            // The type held by the shader's default value tells the kind of the property: a float
            // takes a number, a Color takes an array, and anything else is treated as a texture
            // slot.
            if (std::holds_alternative<float>(known->defaultValue)) {
                // is_number comes first because get<double>() throws on a value of another type.
                // The fit is tested before the cast, so 1e39 is reported and not stored.
                if (v.is_number() && FitsIn<float>(v.get<double>())) {
                    material->SetFloat(name, static_cast<float>(v.get<double>()));
                } else {
                    load.Error(where + "expected a finite number, got " + DescribeJson(v));
                    ok = false;
                }
            } else if (std::holds_alternative<Color>(known->defaultValue)) {
                if (ReadColor(v, color)) {
                    material->SetColor(name, color);
                } else {
                    load.Error(where + "expected a colour [r, g, b(, a)] of finite channels from 0, got " +
                               DescribeJson(v));
                    ok = false;
                }
            } else {
                load.Error(where + "is a texture slot; textures are not set in a material file");
                ok = false;
            }
        }
    }
    // One bad member discards the whole material, including the properties that were set
    // correctly.
    if (!ok) {
        return {};
    }
    return LoadedAsset::Of<Material>(std::move(material));
}

// "border": one number for every side, or [left, bottom, right, top], in pixels, none negative.
bool ReadBorder(AssetLoad& load, const nlohmann::json& v, SpriteBorder& out) {
    // Reports the problem and returns false, so each failing branch can simply return its result.
    const auto bad = [&] {
        load.Error("/border: expected a number or [left, bottom, right, top] of pixels >= 0, got " +
                   DescribeJson(v));
        return false;
    };
    float sides[4] = {0, 0, 0, 0};
    if (v.is_number()) {
        // A single 8 gives 8 pixels on all four sides.
        sides[0] = sides[1] = sides[2] = sides[3] = v.get<float>();
    } else if (v.is_array() && v.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (!v[i].is_number()) {
                return bad();
            }
            sides[i] = v[i].get<float>();
        }
    } else {
        return bad();
    }
    for (float side : sides) {
        // Written as a negated comparison so that NaN fails too; side < 0 would let it through.
        if (!(side >= 0)) {
            return bad();
        }
    }
    out = {sides[0], sides[1], sides[2], sides[3]};
    return true;
}

// Builds a sprite from a JSON description in one of two ways: a shape drawn from the members
// collected in desc, or the pixels of an image file named by "image". All members are read first,
// then the combination is checked, and only then are pixels made, since the border can be compared
// only with a known size.
LoadedAsset LoadGeneratedSprite(AssetLoad& load) {
    const auto json = load.ReadJson();
    if (!json) {
        return {};
    }
    if (!json->is_object()) {
        load.Error("expected an object describing the sprite");
        return {};
    }
    // Members left out of the file keep the defaults of these two structs.
    SpriteDesc desc;
    SpriteBorder border;
    std::string imagePath;    // "image": the sprite's pixels come from this file instead of a shape
    std::string shapeMember;  // the first member that describes a generated shape
    bool ok = true;
    // Read by the content field codecs, so each number is checked in the type it is stored in as every
    // content field is: 1e39 is no float (it would be stored as infinity) and 1e10 no int (its conversion
    // would be undefined).
    const auto number = [&](const std::string& key, const nlohmann::json& v, auto& out) {
        ReadContext ctx(load.File(), load.Errors());
        const ReadContext::Scope scope(ctx, key);
        // Read stands before ok in the && so that it still runs after an earlier failure; the
        // other way round, later bad numbers would go unreported. The codec is chosen by the type
        // of the field passed as out.
        ok = FieldCodec<std::remove_reference_t<decltype(out)>>::Read(v, out, ctx) && ok;
    };
    for (const auto& [key, v] : json->items()) {
        // Remembers one member that does not go with "image", for the error after the loop. The
        // JSON library iterates keys in sorted order, so for "shape", "image" and "color" the one
        // remembered is "color", wherever it stands in the file.
        if (key != "image" && key != "border" && shapeMember.empty())
            shapeMember = key;
        if (key == "image") {
            // An empty path is refused because an empty imagePath later means that the sprite is a
            // generated shape.
            if (v.is_string() && !v.get<std::string>().empty()) {
                imagePath = v.get<std::string>();
            } else {
                load.Error("/image: expected the asset path of an image file, got " + DescribeJson(v));
                ok = false;
            }
        } else if (key == "shape" || key == "icon") {
            const auto name = v.is_string() ? v.get<std::string>() : std::string();
            if (key == "shape") {
                // A name that is found moves on to the next member; otherwise control falls
                // through to the error that shape and icon share.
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
        } else if (key == "plate") {
            const auto name = v.is_string() ? v.get<std::string>() : std::string();
            if (auto plate = PlateFromName(name)) {
                desc.plate = *plate;
            } else {
                load.Error("/plate: unknown plate " + DescribeJson(v) + " (roundedRect or circle)");
                ok = false;
            }
        } else if (key == "outline") {
            number(key, v, desc.outline);
        } else if (key == "iconSize") {
            number(key, v, desc.iconSize);
        } else if (key == "outlineColor" || key == "plateColor") {
            if (!ReadColor(v, key == "plateColor" ? desc.plateColor : desc.outlineColor)) {
                load.Error("/" + key + ": expected a colour [r, g, b(, a)], got " + DescribeJson(v));
                ok = false;
            }
        } else if (key == "border") {
            // ReadBorder is called before ok is looked at, so its error is reported even when
            // another member has already failed.
            ok = ReadBorder(load, v, border) && ok;
        } else if (key == "color") {
            if (!ReadColor(v, desc.color)) {
                load.Error("/color: expected a colour [r, g, b(, a)], got " + DescribeJson(v));
                ok = false;
            }
        } else {
            load.Error("/" + CutForMessage(key) + ": unknown member");
            ok = false;
        }
    }
    // Checked after the loop, since either kind of member may come first.
    if (!imagePath.empty() && !shapeMember.empty()) {
        load.Error("/" + shapeMember + ": a sprite drawn from \"image\" takes only a \"border\" besides it");
        ok = false;
    }
    if (!ok) {
        return {};
    }
    // Exceptions thrown while making or decoding the pixels become load errors here instead of
    // leaving the loader.
    try {
        Image pixels;
        if (imagePath.empty()) {
            pixels = GenerateSprite(desc);
        } else {
            // The path must be of the sprite kind and must not end in .json, so a description
            // cannot point at another description or at itself; LoadImageFile is given image paths
            // only.
            if (ContentKindOf(imagePath) != ContentKind::Sprite || imagePath.ends_with(".json")) {
                load.Error("/image: \"" + CutForMessage(imagePath) +
                           "\" is not an image file under sprites/");
                return {};
            }
            // Resolve yields either a file on disk or the reason why there is none, which is
            // passed on under the "image" member.
            const ContentRoot::Resolved file = load.Root().Resolve(imagePath);
            if (!file.file) {
                load.Error("/image: " + file.error);
                return {};
            }
            pixels = LoadImageFile(file.file->string());
        }
        // Opposite borders may meet but not overlap. On a sprite 64 pixels wide, 32 and 32 pass,
        // while 40 and 30 make 70 and fail.
        if (border.left + border.right > static_cast<float>(pixels.width) ||
            border.bottom + border.top > static_cast<float>(pixels.height)) {
            load.Error("/border: the border is larger than the " + std::to_string(pixels.width) + "x" +
                       std::to_string(pixels.height) + " sprite");
            return {};
        }
        // The sprite is named after the JSON file, not after the image it takes its pixels from.
        return LoadedAsset::Of<Sprite>(
            std::make_shared<const Sprite>(Sprite{Stem(load.AssetPath()), std::move(pixels), border}));
    } catch (const std::exception& error) {
        load.Error(error.what());
        return {};
    }
}

// Serves both forms of sprite under one content kind: a path ending in .json is a description, and
// any other path is decoded as an image.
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
        // No border is given, so the sprite keeps the default SpriteBorder; an image needs a JSON
        // description beside it to get one.
        return LoadedAsset::Of<Sprite>(std::make_shared<const Sprite>(
            Sprite{Stem(load.AssetPath()), LoadImageFile(file.file->string())}));
    } catch (const std::exception& error) {
        load.Error(error.what());
        return {};
    }
}

}  // namespace

// Holder must return a non-null registry for ComponentTypes, RecordTypes and Assets, as each
// result is dereferenced at once.
void RegisterRenderContentTypes(Runtime& runtime) {
    ComponentTypes& types = *runtime.Holder<ComponentTypes>();
    types.Register<Camera>();
    types.Register<Light>();
    types.Register<MeshRenderer>();
    // A record and not a component: it is the collection that RenderModule::WarmUp takes.
    runtime.Holder<RecordTypes>()->Register<ShaderVariantCollection>();
    Assets& assets = *runtime.Holder<Assets>();
    assets.RegisterLoader(ContentKind::Material, LoadMaterial);
    assets.RegisterLoader(ContentKind::Sprite, LoadSprite);
}

}  // namespace engine::render
