/*
 * Checks how the folders for the profile, state and pictures are chosen from an explicit argument,
 * XDG values and the home folder, and how the profile folder is created. The candidates are passed
 * in as a struct, so the tables of cases can vary them without touching the environment. When no
 * candidate is usable, or the folder cannot be created, the functions throw ProfileFolderError.
 */
#include "engine/services/ProfileFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace {
using engine::ProfileFolderError;
using engine::ProfileFolderSources;
using engine::ResolveProfileFolder;
namespace fs = std::filesystem;

TEST(ProfileFolder, ChoosesArgumentThenXdgThenHome) {
    struct Case {
        const char* name;
        ProfileFolderSources sources;
        const char* expected;
    };
    // The sources are, in order, the argument, the XDG data folder and home. An XDG value that is
    // empty or relative is skipped, while the argument is taken as given even when relative.
    const Case cases[] = {
        {"argument wins", {"/p/dir", "/xdg", "/home/u"}, "/p/dir"},
        {"relative argument kept as given", {"rel/dir", "/xdg", "/home/u"}, "rel/dir"},
        {"xdg", {std::nullopt, "/xdg", "/home/u"}, "/xdg/wobblecrash"},
        {"relative xdg ignored", {std::nullopt, "xdg", "/home/u"}, "/home/u/.local/share/wobblecrash"},
        {"empty xdg ignored", {std::nullopt, "", "/home/u"}, "/home/u/.local/share/wobblecrash"},
        {"home", {std::nullopt, std::nullopt, "/home/u"}, "/home/u/.local/share/wobblecrash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveProfileFolder(c.sources), fs::path(c.expected));
    }
    EXPECT_THROW(ResolveProfileFolder({std::nullopt, std::nullopt, std::nullopt}), ProfileFolderError);
    EXPECT_THROW(ResolveProfileFolder({std::nullopt, "", ""}), ProfileFolderError);
    // An empty argument is an error of its own and does not fall back to the valid XDG value.
    EXPECT_THROW(ResolveProfileFolder({"", "/xdg", "/home/u"}), ProfileFolderError);
}

TEST(ProfileFolder, LogAndScreenshotFoldersFollowTheXdgRules) {
    testsupport::TempFolder temp;
    const std::string config = (temp.Path() / "config").string();
    fs::create_directories(config);
    // This file is consulted for the pictures folder. $HOME in it stands for the home source, so
    // with /h the entry becomes /h/Fotos.
    temp.File("config/user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    struct Case {
        const char* name;
        ProfileFolderSources sources;
        const char* state;
        std::string pictures;
    };
    // After home come the state, config and pictures folders. With an argument, both results are
    // that folder itself; otherwise a subfolder is added. For pictures, an absolute variable wins
    // over user-dirs.dirs, which wins over Pictures under home.
    const Case cases[] = {
        {"profile holds everything", {"/p", "/d", "/h", "/s", config, "/pics"}, "/p", "/p"},
        {"xdg variables",
         {std::nullopt, "/d", "/h", "/s", config, "/pics"},
         "/s/wobblecrash",
         "/pics/Wobblecrash"},
        {"user-dirs.dirs",
         {std::nullopt, "/d", "/h", "/s", config, std::nullopt},
         "/s/wobblecrash",
         "/h/Fotos/Wobblecrash"},
        {"relative variables ignored",
         {std::nullopt, "/d", "/h", "s", "c", "pics"},
         "/h/.local/state/wobblecrash",
         "/h/Pictures/Wobblecrash"},
        {"home only",
         {std::nullopt, std::nullopt, "/h"},
         "/h/.local/state/wobblecrash",
         "/h/Pictures/Wobblecrash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::ResolveStateFolder(c.sources), fs::path(c.state));
        EXPECT_EQ(engine::ResolvePicturesFolder(c.sources), fs::path(c.pictures));
    }
    EXPECT_THROW(engine::ResolveStateFolder({}), ProfileFolderError);
    EXPECT_THROW(engine::ResolvePicturesFolder({}), ProfileFolderError);
}

TEST(ProfileFolder, IsCreatedWithItsParentsOrNamedInTheError) {
    testsupport::TempFolder temp;
    const fs::path wanted = temp.Path() / "a" / "b";
    EXPECT_EQ(engine::PrepareProfileFolder({std::nullopt, (temp.Path() / "a").string(), std::nullopt}),
              temp.Path() / "a" / "wobblecrash");
    EXPECT_EQ(engine::PrepareProfileFolder({wanted.string(), std::nullopt, std::nullopt}), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(engine::PrepareProfileFolder({wanted.string(), std::nullopt, std::nullopt}), wanted);  // exists

    // A regular file in the middle of the path makes creating the folder fail, and the error must
    // name the folder that was wanted.
    std::ofstream(temp.Path() / "file") << "x";
    const fs::path blocked = temp.Path() / "file" / "profile";
    try {
        engine::PrepareProfileFolder({blocked.string(), std::nullopt, std::nullopt});
        FAIL();
    } catch (const ProfileFolderError& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
}

}  // namespace
