// Every class of content error, with its message: a table of broken files, one check per expected line.
#include "ContentFixture.h"
#include "engine/content/SceneLoading.h"

using namespace contenttest;

namespace {
// One broken file and the message it must cause. The path does more than name the file: it also
// decides how the test loads it, as a scene or through LoadAny.
struct ErrorCase {
    const char* name;
    const char* path;
    const char* json;
    const char* expected;  // after "<root>/<path>: "
};

const ErrorCase kCases[] = {
    {"bad value", "templates/a.json", R"({"name": "A", "children": [{"name": "B"}, {"name": "C"},
        {"name": "D", "components": [{"type": "Health", "health": "ten"}]}]})",
     "/children/2/components/0/health: expected an integer, got \"ten\""},
    {"unknown component", "templates/a.json", R"({"name": "A", "components": [{"type": "Ghost"}]})",
     "/components/0/type: unknown component type \"Ghost\""},
    {"unknown field", "templates/a.json", R"({"name": "A", "components": [{"type": "Health", "hp": 1}]})",
     "/components/0/hp: unknown field \"hp\""},
    {"unknown object key", "templates/a.json", R"({"name": "A", "colour": 1})",
     "/colour: unknown key \"colour\""},
    {"missing name", "templates/a.json", R"({"children": []})", "/name: an object needs a name"},
    {"unknown layer", "templates/a.json", R"({"name": "A", "layer": "Lava"})",
     "/layer: unknown layer \"Lava\""},
    {"missing object", "templates/a.json",
     R"({"name": "A", "components": [{"type": "Health", "target": "A/Nope"}]})",
     "/components/0/target: no object \"A/Nope\" in this file"},
    {"ambiguous path", "templates/a.json",
     R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}],
         "components": [{"type": "Health", "target": "A/B"}]})",
     "/components/0/target: object path \"A/B\" is ambiguous: 2 objects are named \"A/B\""},
    {"missing component", "templates/a.json",
     R"({"name": "A", "children": [{"name": "B"}], "components": [{"type": "Health", "buddy": "A/B"}]})",
     "/components/0/buddy: object \"A/B\" has no contenttest.Health component"},
    {"missing action", "templates/a.json",
     R"({"name": "A", "components": [{"type": "Health"},
         {"type": "Button", "onClick": [{"object": "A", "component": "Health", "action": "Explode"}]}]})",
     "/components/1/onClick/0/action: component type Health has no action \"Explode\""},
    {"bad action argument", "templates/a.json",
     R"({"name": "A", "components": [{"type": "Health"},
         {"type": "Button", "onClick": [{"object": "A", "component": "Health", "action": "Hurt", "argument": "x"}]}]})",
     "/components/1/onClick/0/argument: expected an integer, got \"x\""},
    {"missing asset", "templates/a.json",
     R"({"name": "A", "components": [{"type": "Spawner", "prefab": "templates/none.json"}]})",
     "/components/0/prefab: asset \"templates/none.json\" does not exist"},
    {"escaping asset path", "templates/a.json",
     R"({"name": "A", "components": [{"type": "Spawner", "prefab": "../outside.json"}]})",
     "/components/0/prefab: asset path \"../outside.json\" leaves the content root"},
    {"asset of the wrong type", "templates/a.json",
     R"({"name": "A", "components": [{"type": "Spawner", "tuning": "templates/a.json"}]})",
     "/components/0/tuning: asset \"templates/a.json\" refers to itself: templates/a.json -> "
     "templates/a.json"},
    {"syntax error", "templates/a.json", "{\"name\": \"A\",\n  \"active\": tru}",
     "line 2, column 16: JSON syntax error: syntax error while parsing value - invalid literal; last read: "
     "'\"active\": tru}'"},
    {"record type", "records/r.json", R"({"type": "Nope"})", "/type: unknown record type \"Nope\""},
    {"record field", "records/r.json", R"({"type": "Tuning", "lives": 1.5})",
     "/lives: expected an integer, got 1.5"},
    {"scene shape", "scenes/s.json", R"({"root": []})", "/root: unknown key \"root\""},
};
}  // namespace

TEST(ContentErrors, EachFaultIsReportedWithFileJsonPathAndExpectation) {
    for (const ErrorCase& c : kCases) {
        // A new world for each case keeps one case's failed asset from affecting the next. The
        // folder name depends on the process and the test, so each round uses the same path again,
        // emptied when the previous world was destroyed.
        ContentWorld w;
        w.content.Write(c.path, c.json);
        engine::ContentErrors errors;
        // Scene files are checked through CheckSceneFile, while templates and records go through
        // LoadAny; both must return false.
        if (engine::ContentKindOf(c.path) == engine::ContentKind::Scene)
            EXPECT_FALSE(engine::CheckSceneFile(w.rt, c.path, errors)) << c.name;
        else
            EXPECT_FALSE(w.assets.LoadAny(c.path, errors)) << c.name;
        const std::string expected = w.File(c.path) + ": " + c.expected;
        // The full message must be in the list, but other messages may stand beside it, so a case
        // does not prove that its fault is reported alone.
        EXPECT_NE(std::find(errors.Messages().begin(), errors.Messages().end(), expected),
                  errors.Messages().end())
            << c.name << "\nexpected: " << expected << "\ngot:\n"
            << (errors.Empty() ? std::string("(nothing)") : engine::ContentError(errors).what());
    }
}

// Shows both ways of asking for a broken template. The typed Load throws a ContentError, while
// LoadAny returns false and leaves reporting to the list it was given.
TEST(ContentErrors, AFileWithErrorsYieldsNothingAndCodeGetsAnException) {
    ContentWorld w;
    w.content.Write("templates/a.json",
                    R"({"name": "A", "components": [{"type": "Health", "health": "x"}]})");
    EXPECT_THROW(w.assets.Load<engine::Template>("templates/a.json"), engine::ContentError);
    // Failed once: later references get a short reason, not the file's errors again.
    engine::ContentErrors again;
    EXPECT_FALSE(w.assets.LoadAny("templates/a.json", again));
    // False together with an empty list is therefore a valid result: it means that an earlier load
    // has already failed. Callers must test the return value and not just the list.
    EXPECT_TRUE(again.Empty());
}

namespace {

// A field named like the component object's own "type" (or "enabled") key would never be read from content.
class Shadowed : public engine::Component {
    ENGINE_TYPE(Shadowed, engine::Component)

public:
    int type = 0;
    static void DescribeFields(engine::FieldTable<Shadowed>& f) { f.Field("type", &Shadowed::type); }
};

TEST(ContentErrors, AComponentFieldNamedLikeTheComponentsOwnKeyIsRefusedAtRegistration) {
    ContentWorld w;
    try {
        // The clash is a mistake in code, not in content, so it is expected as a std::logic_error
        // at registration, before any file is read.
        w.rt.Holder<engine::ComponentTypes>()->Register<Shadowed>();
        FAIL() << "registered";
    } catch (const std::logic_error& e) {
        // The quotes are part of the search, so the message must name the field itself and not
        // merely contain the word type.
        EXPECT_NE(std::string(e.what()).find("\"type\""), std::string::npos) << e.what();
    }
}

}  // namespace
