#pragma once
// A content root: the one folder the game reads authored and generated content from. Asset paths are
// relative to it, written with forward slashes ("materials/ball.json"), and can never leave it: absolute
// paths, ".." segments, backslashes and symbolic links that lead outside the root are refused.
//
// The kind of a content file comes from its first folder:
//   scenes/ templates/ levels/ records/ materials/ sprites/ sounds/ text/ physics/
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ContentKind { Scene, Template, Level, Record, Material, Sprite, Sound, Text, Physics, Unknown };

ContentKind ContentKindOf(std::string_view assetPath);
const char* ContentKindName(ContentKind kind);

class ContentRoot {
public:
    // `dir` must exist; it is made canonical so the containment checks compare real paths.
    explicit ContentRoot(const std::filesystem::path& dir);

    const std::filesystem::path& Dir() const { return _dir; }
    // How messages name a file of this root: the folder as it was given, then the asset path
    // ("content/levels/level03.json").
    std::string DisplayPath(std::string_view assetPath) const;

    // The real file for an asset path, or the reason it is refused or missing.
    struct Resolved {
        std::optional<std::filesystem::path> file;
        std::string error;  // "asset path ... leaves the content root", "... does not exist"
    };
    Resolved Resolve(std::string_view assetPath) const;

    // The whole file as text; nullopt with `error` set when it cannot be read, is not a regular file or is
    // larger than ContentLimits::kMaxFileBytes.
    std::optional<std::string> ReadText(std::string_view assetPath, std::string& error) const;

    // Every regular file below `folder` (an asset path; "" for the whole root) with one of the endings,
    // as asset paths, sorted so that runs are repeatable. What cannot be listed (a symbolic-link loop, an
    // unreadable folder) goes to `problems` when given, one message each.
    std::vector<std::string> List(std::string_view folder, const std::vector<std::string>& endings,
                                  std::vector<std::string>* problems = nullptr) const;

    // A content root holds the scene index (scenes/index.json): the game starts from it, and a folder
    // without it is not content (a typo in --content, /etc).
    bool HasSceneIndex() const;

    // The asset path of a file inside the root ("levels/level01.json").
    std::string AssetPathOf(const std::filesystem::path& file) const;

private:
    std::filesystem::path _dir;
    std::string _label;
};

}  // namespace engine
