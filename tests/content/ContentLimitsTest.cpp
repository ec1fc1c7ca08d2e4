// Hostile and broken content: numbers out of range, nesting and sizes beyond the documented limits,
// exceptions inside a field's reading, unlistable roots. Each is a content error naming the file and where
// in it, never a crash, a hang or a silently stored infinity.
#include <filesystem>
#include <sstream>

#include "ContentFixture.h"
#include "app/Validate.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/SceneLoading.h"

using namespace contenttest;

namespace {

// A field type whose reading throws, as a library call inside a codec might.
struct Fragile {
    int value = 0;
};

}  // namespace

// Placed between the two unnamed namespaces because a specialization of an engine template must be
// declared in a namespace that encloses it. It also has to come before FragileHolder, whose field
// table needs it.
template <>
struct engine::FieldCodec<Fragile> {
    static constexpr const char* kTypeName = "a fragile value";
    // No input makes this return normally in these tests. An object without the key gives the
    // library's error 403, which the case table expects; the number 1 in the scene test is not an
    // object, so at() throws a type error instead.
    static bool Read(const nlohmann::json& j, Fragile&, ReadContext&) {
        return j.at("missing").get<int>() > 0;  // throws nlohmann::json::out_of_range
    }
    static nlohmann::json Write(const Fragile& v) { return v.value; }
    static void Copy(Fragile& d, const Fragile& s, CopyContext&) { d = s; }
};

namespace {

// Not part of RegisterTestTypes, so a test that uses it in content must register it first.
class FragileHolder : public engine::Component {
    ENGINE_TYPE(FragileHolder, engine::Component)
public:
    Fragile fragile;
    static void DescribeFields(engine::FieldTable<FragileHolder>& f) {
        f.Field("fragile", &FragileHolder::fragile);
    }
};

std::string Repeat(const std::string& text, std::size_t n) {
    std::string out;
    out.reserve(text.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += text;
    return out;
}

// Puts the comma before each element except the first, so Objects(2) gives two objects with one
// comma and the list can go straight between brackets.
std::string Objects(std::size_t n) {
    std::string list;
    for (std::size_t i = 0; i < n; ++i)
        list += (i ? "," : "") + std::string(R"({"name": "C"})");
    return list;
}

// Holds std::string instead of the plain pointers of a fixed table, because many of the texts are
// put together at run time. The expected text is just a part of the message, to be found anywhere
// after the file prefix.
struct LimitCase {
    std::string name;
    std::string path;
    std::string json;
    std::string expected;  // a part of the message after "<root>/<path>: "
};

std::vector<LimitCase> Cases() {
    // Far beyond the 64 levels allowed. In the template case the outer object is level 1 and the
    // first bracket stands at column 20, so columns 20 to 82 hold levels 2 to 64 and column 83 is
    // the first level too many.
    const std::string deep = Repeat("[", 100000) + Repeat("]", 100000);
    // 64 components with a trailing comma and one without make 65, one more than allowed.
    const std::string components = Repeat(R"({"type": "Health"},)", 64) + R"({"type": "Health"})";
    // Each case is built to pass the other limits. The object case has 49 B's with 100 children
    // each, a last B and the root: 49 * 101 + 1 + 1 = 4,951 objects, though no array has more than
    // 100 elements. The large file is 5 << 20 = 5,242,880 letters plus 12 characters of JSON,
    // which gives 5,242,892. Long keys are cut to 57 characters and three dots, 60 in all; long
    // values to a quote, 36 characters and three dots, 40 in all.
    return {
        {"number beyond a double", "templates/a.json",
         R"({"name": "A", "components": [{"type": "Health", "regen": 1e400}]})",
         "line 1, column 62: JSON syntax error: number overflow parsing '1e400'"},
        {"number beyond a double in a scene", "scenes/s.json", R"({"roots": [{"name": "A", "x": -1e400}]})",
         "number overflow parsing '-1e400'"},
        {"float beyond a float", "templates/a.json",
         R"({"name": "A", "components": [{"type": "Health", "regen": 1e39}]})",
         "/components/0/regen: expected a finite number, got 1e+39"},
        {"colour beyond a float", "templates/a.json",
         R"({"name": "A", "components": [{"type": "Health", "tint": [1e300, 0, 0]}]})",
         "/components/0/tint: expected a colour"},
        {"deep nesting in a template", "templates/a.json", R"({"name": "A", "x": )" + deep + "}",
         "line 1, column 83: values are nested more than 64 levels deep"},
        {"deep nesting in a scene", "scenes/s.json", deep, "values are nested more than 64 levels deep"},
        {"deep nesting in a record", "records/r.json", deep, "values are nested more than 64 levels deep"},
        {"deep nesting in a text asset", "text/t.json", deep, "values are nested more than 64 levels deep"},
        {"long array", "templates/a.json", R"({"name": "A", "children": [)" + Objects(5000) + "]}",
         "an array has more than 4096 elements"},
        {"too many objects", "templates/a.json",
         R"({"name": "A", "children": [)" +
             Repeat(R"({"name": "B", "children": [)" + Objects(100) + "]},", 49) + R"({"name": "B"}]})",
         "/: the file has more than 4096 objects"},
        {"too many components", "templates/a.json", R"({"name": "A", "components": [)" + components + "]}",
         "/components: an object has 65 components; at most 64 are allowed"},
        {"file too large", "templates/a.json", R"({"name": ")" + std::string(5u << 20, 'x') + R"("})",
         "the file has 5242892 bytes; at most 4194304 are allowed"},
        {"long string cut in the message", "templates/a.json",
         R"({"name": "A", "active": ")" + std::string(100000, 'y') + R"("})",
         "/active: expected a boolean, got \"" + std::string(36, 'y') + "..."},
        {"long string cut inside a character", "templates/a.json",
         R"({"name": "A", "active": ")" + std::string(39, 'y') + Repeat("\u00e9", 100) + R"("})",
         "/active: expected a boolean, got \"" + std::string(36, 'y') + "..."},
        {"long unknown key cut in the message", "templates/a.json",
         R"({"name": "A", ")" + std::string(100000, 'k') + R"(": 1})",
         "/" + std::string(57, 'k') + "...: unknown key \"" + std::string(57, 'k') + "...\""},
        {"long unknown field cut in the message", "templates/a.json",
         R"({"name": "A", "components": [{"type": "Health", ")" + std::string(100000, 'f') + R"(": 1}]})",
         "/components/0/" + std::string(57, 'f') + "...: unknown field \"" + std::string(57, 'f') + "...\""},
        {"long unknown key of a scene cut in the message", "scenes/s.json",
         R"({"roots": [], ")" + std::string(100000, 'k') + R"(": 1})",
         "unknown key \"" + std::string(57, 'k')},
        {"a field's reading throws", "templates/a.json",
         R"({"name": "A", "components": [{"type": "FragileHolder", "fragile": {}}]})",
         "/components/0/fragile: [json.exception.out_of_range.403] key 'missing' not found"},
        {"unknown key in the scene index", "scenes/index.json", R"({"scenes": [], "scene": ["Menu"]})",
         "/scene: unknown key \"scene\" (the index has only \"scenes\")"},
    };
}

}  // namespace

TEST(ContentLimits, EachOverflowAndLimitIsAContentErrorNamingFileAndPlace) {
    for (const LimitCase& c : Cases()) {
        ContentWorld w;
        w.rt.Holder<engine::ComponentTypes>()->Register<FragileHolder>();
        w.content.Write(c.path, c.json);
        engine::ContentErrors errors;
        const engine::ContentKind kind = engine::ContentKindOf(c.path);
        // The index lies in the scenes folder but is not a scene, so its path is tested before the
        // kind. Its return value is not looked at; the message search below decides the case.
        if (c.path == "scenes/index.json")
            engine::ReadSceneIndex(w.rt, errors);
        else if (kind == engine::ContentKind::Scene)
            EXPECT_FALSE(engine::CheckSceneFile(w.rt, c.path, errors)) << c.name;
        else
            EXPECT_FALSE(w.assets.LoadAny(c.path, errors)) << c.name;
        const std::string prefix = w.File(c.path) + ": ";
        bool found = false;
        // Prefix and fragment must be in the same message. Two messages that each hold one half do
        // not count.
        for (const std::string& m : errors.Messages())
            found = found || (m.starts_with(prefix) && m.find(c.expected) != std::string::npos);
        std::string got;
        // Shortened for the failure output, so that an uncut value of 100,000 characters does not
        // flood the log.
        for (const std::string& m : errors.Messages())
            got += engine::CutForMessage(m, 300) + "\n";
        EXPECT_TRUE(found) << c.name << "\nexpected: " << prefix << c.expected << "\ngot:\n" << got;
        // Goes through every message, not just the matching one. The limit of 400 includes the
        // folder path, so a much longer test name or temp folder eats into it.
        for (const std::string& m : errors.Messages())
            EXPECT_LE(m.size(), 400u) << c.name << ": a message carries an unbounded value";
    }
}

TEST(ContentLimits, AThrowingFieldFailsASceneLoadOnceInsteadOfEveryFrame) {
    ContentWorld w;
    w.rt.Holder<engine::ComponentTypes>()->Register<FragileHolder>();
    w.content.Write("scenes/index.json", R"({"scenes": ["S"]})");
    w.content.Write("scenes/S.json",
                    R"({"roots": [{"name": "A", "components": [{"type": "FragileHolder", "fragile": 1}]}]})");
    auto op = engine::SceneLoading::Of(w.rt).LoadSceneAsync("S");
    // Five steps give a load that is tried again each frame the chance to report its error several
    // times, which the last check would notice.
    for (int i = 0; i < 5; ++i)
        w.rt.Step();
    // This is how a failed load looks: completed, so that waiting code can go on, but not done and
    // without a scene.
    EXPECT_TRUE(op->IsCompleted());
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->GetScene(), nullptr);
    const std::string d = w.diagnostics.str();
    EXPECT_NE(d.find("/roots/0/components/0/fragile: "), std::string::npos) << d;
    // First and last occurrence at the same position means exactly one. Two missing ones would be
    // equal as well, so the check before this one has to establish that the text is there.
    EXPECT_EQ(d.find("fragile: "), d.rfind("fragile: ")) << "reported more than once:\n" << d;
}

TEST(ContentLimits, ValidateReportsAnUnlistableOrForeignRootAndEnds) {
    {
        // A symbolic-link loop inside the root: reported, the rest still checked.
        TempContent root;
        // An empty but valid index makes this folder a content root, so the link is the one thing
        // left to report.
        root.Write("scenes/index.json", R"({"scenes": []})");
        std::filesystem::create_directories(root.dir / "templates");
        // The target is relative to the link's own folder, so the link points at itself and can
        // never be resolved.
        std::filesystem::create_symlink("loop", root.dir / "templates" / "loop");
        std::ostringstream out, err;
        EXPECT_EQ(app::RunValidate(root.dir, out, err, RegisterTestTypes), 1);
        EXPECT_NE(err.str().find(root.dir.generic_string() + "/templates/loop: "), std::string::npos)
            << err.str();
        // A double slash after the root would mean that the reported path was joined wrongly.
        EXPECT_EQ(err.str().find(root.dir.generic_string() + "//"), std::string::npos) << err.str();
    }
    // Both are existing system folders, not made for content. They must be turned down as a whole
    // with the result 1, and the call has to return instead of wandering through their files.
    for (const char* foreign : {"/proc", "/etc"}) {
        std::ostringstream out, err;
        EXPECT_EQ(app::RunValidate(foreign, out, err, RegisterTestTypes), 1) << foreign;
        EXPECT_NE(err.str().find("the folder is not a content root"), std::string::npos) << err.str();
    }
}
