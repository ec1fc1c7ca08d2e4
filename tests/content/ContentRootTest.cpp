/*
 * Checks which asset paths a content root hands out, how it lists a folder by file ending, and how
 * a path maps to a content kind. Each test builds a small directory tree under the system's
 * temporary folder and opens a ContentRoot on it. A refused path gives no file and an error text,
 * whereas a root that does not exist throws on construction.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentRoot.h"

namespace fs = std::filesystem;

namespace {
struct TempRoot {
    // The process id keeps test programs that run side by side apart. Tests in one process share
    // the name, so one TempRoot must be gone before the next is built.
    fs::path base = fs::temp_directory_path() / ("wc-content-" + std::to_string(::getpid()));
    fs::path root = base / "content";
    TempRoot() {
        fs::create_directories(root / "levels");
        fs::create_directories(base / "outside");
        std::ofstream(root / "levels" / "level01.json") << "{}";
        std::ofstream(root / "levels" / "notes.txt") << "x";
        std::ofstream(base / "outside" / "secret.json") << "{}";
        // escape/secret.json contains no ".." and still ends up outside the root, so checking the
        // text of a path is not enough to refuse it.
        fs::create_directory_symlink(base / "outside", root / "escape");
    }
    ~TempRoot() { fs::remove_all(base); }
};
}  // namespace

TEST(ContentRoot, AssetPathsCannotLeaveTheRoot) {
    TempRoot t;
    engine::ContentRoot root(t.root);
    EXPECT_TRUE(root.Resolve("levels/level01.json").file.has_value());
    const std::pair<const char*, const char*> refused[] = {
        {"../outside/secret.json", "leaves the content root"},
        {"levels/../../outside/secret.json", "leaves the content root"},
        {"/etc/passwd", "must be relative"},
        {"levels\\level01.json", "must be relative"},
        {"escape/secret.json", "leaves the content root"},
        {"levels/missing.json", "does not exist"},
        {"", "is empty"},
    };
    for (const auto& [path, why] : refused) {
        const auto r = root.Resolve(path);
        EXPECT_FALSE(r.file.has_value()) << path;
        EXPECT_NE(r.error.find(why), std::string::npos) << path << ": " << r.error;
    }
}

TEST(ContentRoot, ListsByEndingAndKnowsKinds) {
    TempRoot t;
    engine::ContentRoot root(t.root);
    EXPECT_EQ(root.List("levels", {".json"}), std::vector<std::string>{"levels/level01.json"});
    EXPECT_EQ(engine::ContentKindOf("levels/level01.json"), engine::ContentKind::Level);
    EXPECT_EQ(engine::ContentKindOf("records/CoreConfig.json"), engine::ContentKind::Record);
    EXPECT_EQ(engine::ContentKindOf("misc/a.json"), engine::ContentKind::Unknown);
    EXPECT_THROW(engine::ContentRoot(t.base / "nope"), std::runtime_error);
}
