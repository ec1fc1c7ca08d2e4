#include "engine/content/ContentRoot.h"

#include "engine/content/ContentLimits.h"

#include <fmt/format.h>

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
    std::error_code ec;
    if (!fs::is_regular_file(*r.file, ec)) {
        error = fmt::format("\"{}\" is not a regular file", assetPath);
        return std::nullopt;
    }
    const auto size = fs::file_size(*r.file, ec);
    if (ec || size > ContentLimits::kMaxFileBytes) {
        error = ec ? "cannot read " + std::string(assetPath) + ": " + ec.message()
                   : "the file has " + std::to_string(size) + " bytes; at most " +
                         std::to_string(ContentLimits::kMaxFileBytes) + " are allowed";
        return std::nullopt;
    }
    std::ifstream in(*r.file, std::ios::binary);
    if (!in) {
        error = "cannot read " + std::string(assetPath);
        return std::nullopt;
    }
    // Read in chunks up to one byte past the limit: a file that grows (or a special file that reports size
    // 0) is still bounded, and a small file costs its own size, not a buffer of the limit's (zeroing 4 MiB
    // for each of the content's files made loading a content root take seconds).
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char chunk[16 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > ContentLimits::kMaxFileBytes) {
            error = "the file has more than " + std::to_string(ContentLimits::kMaxFileBytes) + " bytes";
            return std::nullopt;
        }
    }
    return text;
}

std::vector<std::string> ContentRoot::List(std::string_view folder, const std::vector<std::string>& endings,
                                           std::vector<std::string>* problems) const {
    std::vector<std::string> out;
    fs::path start = _dir;
    if (!folder.empty()) {
        const Resolved r = Resolve(folder);
        if (!r.file || !fs::is_directory(*r.file))
            return out;
        start = *r.file;
    }
    // Every filesystem call takes an error code: a symbolic-link loop, a file that vanishes or a folder that
    // cannot be read is a problem to report, not an exception that ends the listing.
    std::error_code ec;
    auto it = fs::recursive_directory_iterator(start, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) {
            if (fileEc && problems)
                problems->push_back(DisplayPath(AssetPathOf(it->path())) + ": " + fileEc.message());
            continue;
        }
        const std::string name = it->path().filename().string();
        const bool wanted =
            endings.empty() || std::any_of(endings.begin(), endings.end(), [&](const std::string& e) {
                return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
            });
        if (wanted)
            out.push_back(AssetPathOf(it->path()));
    }
    if (ec && problems)
        problems->push_back(_label + ": cannot list every file: " + ec.message());
    std::sort(out.begin(), out.end());
    return out;
}

std::string ContentRoot::AssetPathOf(const fs::path& file) const {
    // Lexical: every listed path starts with the root, and an entry that cannot be resolved (a symbolic-link
    // loop) must still be named by its place in the root; fs::relative would resolve it, fail and leave the
    // absolute path.
    const fs::path rel = file.lexically_relative(_dir);
    return rel.empty() || *rel.begin() == ".." ? file.generic_string() : rel.generic_string();
}

bool ContentRoot::HasSceneIndex() const {
    std::error_code ec;
    return fs::is_regular_file(_dir / "scenes" / "index.json", ec);
}

}  // namespace engine
