/*
 * Runs the content validator over whole directory trees and checks its return value and its two
 * output streams. A good root returns 0 and writes one summary to out and nothing to err; a root
 * with faults returns 1 and reports them on err. The trees range from the repository's real
 * content to small ones written on the spot, with one fault planted per rule.
 */
#include <sstream>

#include "ContentFixture.h"
#include "app/Validate.h"

using namespace contenttest;

TEST(Validate, TheRepositoryContentPasses) {
    // The build tree's content root: the repository's content/ copied in, plus the sounds generated at
    // build time that the configuration records refer to.
    const std::filesystem::path root = WC_TEST_CONTENT_DIR;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunValidate(root, out, err), 0) << err.str();
    // rfind with start position 0 can match only at the very beginning, so this is a starts-with
    // test that leaves the rest of the summary open.
    EXPECT_EQ(out.str().rfind("content OK: ", 0), 0u) << out.str();
    EXPECT_EQ(err.str(), "");
}

TEST(Validate, ABrokenRootReportsEveryFaultOnItsOwnLine) {
    TempContent root;
    // Neither this file nor the four-byte sound below appears in the expected lines, so both must
    // pass without a report.
    root.Write("README.md", "notes are not content");
    root.Write("scenes/index.json", R"({"scenes": ["Menu", "Gone"]})");
    root.Write("scenes/Menu.json", R"({"roots": [{"name": "Menu", "components": [{"type": "Button",
        "onClick": [{"object": "Menu", "component": "Health", "action": "Kill"}]}]}]})");
    root.Write("templates/enemy.json",
               R"({"name": "Enemy", "components": [{"type": "Health", "health": "ten"}]})");
    root.Write("levels/level01.json", R"({"name": "L", "components": [{"type": "Spawner",
        "prefab": "templates/enemy.json", "tuning": "records/tuning.json"}]})");
    root.Write("records/tuning.json", R"({"type": "Tuning", "lifes": 3})");
    root.Write("text/settings.json", "{\"a\": }");
    // The folder is "level", not "levels"; the empty object inside is never complained about, only
    // the place.
    root.Write("level/level02.json", "{}");
    root.Write("sounds/click.wav", "RIFF");
    std::ostringstream out, err;
    // RegisterTestTypes makes the test components, such as Health and Spawner, known to the
    // validator. Without it their type names would be unknown and other errors would appear.
    EXPECT_EQ(app::RunValidate(root.dir, out, err, RegisterTestTypes), 1);
    const std::string d = root.dir.generic_string() + "/";
    // The order matters, since the lists are compared whole. The misplaced file comes first, and a
    // fault in a template or record comes before the level that fails because of it: the level's
    // load pulls the asset in and finds it broken. Each broken asset is reported once, although
    // its own folder is also part of the root. The syntax error is at column 7 because the closing
    // brace is the seventh character of the line. Eight faults are followed by the total.
    const std::vector<std::string> expected = {
        d + "level/level02.json: not in a content folder (scenes, templates, levels, records, materials, "
            "sprites, "
            "sounds, text, physics)",
        d + "templates/enemy.json: /components/0/health: expected an integer, got \"ten\"",
        d + "levels/level01.json: /components/0/prefab: asset \"templates/enemy.json\" failed to load",
        d + "records/tuning.json: /lifes: unknown field \"lifes\"",
        d + "levels/level01.json: /components/0/tuning: asset \"records/tuning.json\" failed to load",
        d + "scenes/Menu.json: /roots/0/components/0/onClick/0: object \"Menu\" has no Health component",
        d + "scenes/index.json: /scenes/1: scene \"Gone\" has no file scenes/Gone.json",
        d + "text/settings.json: line 1, column 7: JSON syntax error: syntax error while parsing value - "
            "unexpected "
            "'}'; expected '[', '{', or a literal",
        "8 content errors in " + root.dir.generic_string(),
    };
    std::vector<std::string> lines;
    std::istringstream in(err.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(out.str(), "");
}

// The fields a manager's set-up cannot do without are required: start-up would otherwise wait for ever for
// a contract the manager never registers.
TEST(Validate, AMissingSoundRecordOrANullCollectionPageIsAContentErrorOfTheScene) {
    TempContent root;
    root.Write("scenes/index.json", R"({"scenes": ["Production"]})");
    root.Write("scenes/Production.json", R"({"roots": [
        {"name": "Config", "components": [{"type": "MConfig", "collectionPagesConfig": [null]}]},
        {"name": "Sound", "components": [{"type": "MSound", "settings": null}]}]})");
    std::ostringstream out, err;
    // No registration callback is passed, so MConfig and MSound have to be types the validator
    // knows by itself.
    EXPECT_EQ(app::RunValidate(root.dir, out, err), 1);
    const std::string scene = root.dir.generic_string() + "/scenes/Production.json: ";
    // Only the presence of these lines is checked, not their order or what else is reported. A
    // field set to null (settings) and one left out entirely (musicSource) must both count as none
    // given.
    for (const std::string& line : {
             scene + "/roots/0/components/0/collectionPagesConfig/0: required: an entry cannot be null",
             scene + "/roots/1/components/0/settings: required: expected an asset path, none given",
             scene + "/roots/1/components/0/musicSource: required: expected an object path, none given",
         })
        EXPECT_NE(err.str().find(line), std::string::npos) << line << "\nin:\n" << err.str();
}
