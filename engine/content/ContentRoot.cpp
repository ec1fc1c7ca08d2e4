#include "engine/content/ContentRoot.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace engine {

namespace {
struct KindName {
    const char* folder;
    ContentKind kind;
    const char* name;
};
constexpr KindName kKinds[] = {
    {"scenes", ContentKind::Scene, "scene"},          {"templates", ContentKind::Template, "template"},
    {"levels", ContentKind::Level, "level"},          {"records", ContentKind::Record, "record"},
    {"materials", ContentKind::Material, "material"}, {"sprites", ContentKind::Sprite, "sprite"},
    {"sounds", ContentKind::Sound, "sound"},          {"text", ContentKind::Text, "text"},
    {"physics", ContentKind::Physics, "physics"},
};

bool IsInside(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (q == p.end() || *r != *q)
            return false;
    }
    return true;
}
}  // namespace

ContentKind ContentKindOf(std::string_view assetPath) {
    const auto slash = assetPath.find('/');
    const std::string_view folder = assetPath.substr(0, slash);
    for (const KindName& k : kKinds) {
        if (folder == k.folder)
            return k.kind;
    }
    return ContentKind::Unknown;
}

const char* ContentKindName(ContentKind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind)
            return k.name;
    }
    return "unknown";
}

ContentRoot::ContentRoot(const fs::path& dir) {
    std::error_code ec;
    _dir = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(_dir)) {
        throw std::runtime_error("content root " + dir.string() + " is not a readable folder");
    }
    _label = dir.generic_string();
    while (_label.size() > 1 && _label.back() == '/')
        _label.pop_back();
}

std::string ContentRoot::DisplayPath(std::string_view assetPath) const {
    return _label + "/" + std::string(assetPath);
}

ContentRoot::Resolved ContentRoot::Resolve(std::string_view assetPath) const {
    const std::string text(assetPath);
    auto refuse = [&](const std::string& why) {
        return Resolved{std::nullopt, "asset path \"" + text + "\" " + why};
    };
    if (text.empty())
        return refuse("is empty");
    if (text.front() == '/' || text.find('\\') != std::string::npos || text.find(':') != std::string::npos) {
        return refuse("must be relative to the content root, with forward slashes");
    }
    const fs::path rel(text);
    for (const fs::path& part : rel) {
        if (part == ".." || part == ".")
            return refuse("leaves the content root");
    }
    std::error_code ec;
    const fs::path full = _dir / rel;
    if (!fs::exists(full, ec))
        return {std::nullopt, "asset \"" + text + "\" does not exist"};
    const fs::path real = fs::canonical(full, ec);
    if (ec || !IsInside(_dir, real))
        return refuse("leaves the content root");
    return {real, ""};
}

std::optional<std::string> ContentRoot::ReadText(std::string_view assetPath, std::string& error) const {
    const Resolved r = Resolve(assetPath);
    if (!r.file) {
        error = r.error;
        return std::nullopt;
    }
    std::ifstream in(*r.file, std::ios::binary);
    if (!in) {
        error = "cannot read " + std::string(assetPath);
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ContentRoot::List(std::string_view folder,
                                           const std::vector<std::string>& endings) const {
    std::vector<std::string> out;
    fs::path start = _dir;
    if (!folder.empty()) {
        const Resolved r = Resolve(folder);
        if (!r.file || !fs::is_directory(*r.file))
            return out;
        start = *r.file;
    }
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(start, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        const std::string name = it->path().filename().string();
        const bool wanted =
            endings.empty() || std::any_of(endings.begin(), endings.end(), [&](const std::string& e) {
                return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
            });
        if (wanted)
            out.push_back(AssetPathOf(it->path()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string ContentRoot::AssetPathOf(const fs::path& file) const {
    return fs::relative(file, _dir).generic_string();
}

}  // namespace engine
