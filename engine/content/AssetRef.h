#pragma once
// A field that refers to an asset by its path under the content root: `AssetRef<Template> ball;` authored as
// "ball": "templates/ball.json" (null for none). The asset is loaded (or found in the runtime's cache) while
// the file that refers to it is read, so a missing or broken asset is an error of that file. Copies share
// the asset.
#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/ReadServices.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<const T> asset)
        : _path(std::move(path)), _asset(std::move(asset)) {}

    const std::string& Path() const { return _path; }
    const T* Get() const { return _asset.get(); }
    const T* operator->() const { return _asset.get(); }
    const T& operator*() const { return *_asset; }
    const std::shared_ptr<const T>& Shared() const { return _asset; }
    explicit operator bool() const { return _asset != nullptr; }
    bool operator==(const AssetRef& o) const { return _path == o._path && _asset == o._asset; }

private:
    std::string _path;
    std::shared_ptr<const T> _asset;
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static constexpr const char* kTypeName = "an asset path";
    static bool Read(const nlohmann::json& j, AssetRef<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return true;
        }
        if (!j.is_string()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        auto* services = static_cast<ReadServices*>(ctx.Loader());
        if (!services || !services->assets) {
            ctx.Error("asset references cannot be read here");
            return false;
        }
        const std::string path = j.get<std::string>();
        auto asset = services->assets->template Load<T>(path, ctx);
        if (!asset)
            return false;
        out = AssetRef<T>(path, std::move(asset));
        return true;
    }
    static nlohmann::json Write(const AssetRef<T>& v) {
        return v.Path().empty() ? nlohmann::json() : nlohmann::json(v.Path());
    }
    static void Copy(AssetRef<T>& d, const AssetRef<T>& s, CopyContext&) { d = s; }
};

}  // namespace engine
