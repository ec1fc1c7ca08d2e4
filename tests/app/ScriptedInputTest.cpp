// The scripted-input reader: what a good file becomes, and the exact message for each kind of bad line.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptedInput.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace app;

// The name passed here is the one that opens each expected message, as in "in.jsonl:2:". A bad
// line leaves as a ScriptedInputError, which the tests of good input do not catch, so it fails
// them.
std::vector<ScriptedEvent> Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseScriptedInput(in, "in.jsonl");
}

TEST(ScriptedInput, GoodLinesBecomeEventsInFileOrder) {
    // Five lines give four events, since the blank one yields none. The first two events share the
    // time 1.0: equal times are allowed, and the order in the file decides between them.
    const auto events = Parse(
        "{\"t\":1.0,\"pointer\":\"down\",\"x\":270,\"y\":300}\n"
        "\n"
        "{\"t\":1.0,\"pointer\":\"move\",\"x\":280.5,\"y\":300}\n"
        "{\"t\":2,\"key\":\"escape\"}\n"
        "{\"t\":3.5,\"click\":\"LobbyScreen/Panel/Play\"}\n");
    // Has to stop the test on a mismatch, because the lines below index up to events[3].
    ASSERT_EQ(events.size(), 4u);
    // std::get throws if the action holds another kind of event, so reading the value also checks
    // its kind.
    const auto& down = std::get<ScriptedPointer>(events[0].action);
    EXPECT_EQ(down.phase, engine::PointerPhase::Down);
    EXPECT_EQ(down.position.x, 270);
    EXPECT_EQ(down.position.y, 300);
    EXPECT_EQ(events[1].line, 3) << "blank lines count for the line numbers";
    // 280.5 has an exact float form, so plain equality works here.
    EXPECT_EQ(std::get<ScriptedPointer>(events[1].action).position.x, 280.5f);
    EXPECT_EQ(std::get<ScriptedKey>(events[2].action).key, engine::Key::Escape);
    EXPECT_EQ(std::get<ScriptedClick>(events[3].action).path, "LobbyScreen/Panel/Play");
    EXPECT_DOUBLE_EQ(events[3].time, 3.5);
}

// A key line without "phase" becomes a Press; "down" and "up" become separate events, so a key
// held from 1.5 to 2.5 takes two lines.
TEST(ScriptedInput, KeysArePressedOrHeldUntilTheirUpLine) {
    const auto events = Parse(
        "{\"t\":1,\"key\":\"return\"}\n"
        "{\"t\":1.5,\"key\":\"left\",\"phase\":\"down\"}\n"
        "{\"t\":2.5,\"key\":\"left\",\"phase\":\"up\"}\n");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(std::get<ScriptedKey>(events[0].action).phase, ScriptedKey::Phase::Press);
    EXPECT_EQ(std::get<ScriptedKey>(events[1].action).phase, ScriptedKey::Phase::Down);
    EXPECT_EQ(std::get<ScriptedKey>(events[1].action).key, engine::Key::Left);
    EXPECT_EQ(std::get<ScriptedKey>(events[2].action).phase, ScriptedKey::Phase::Up);
}

// The lookup reports a name it does not know by returning Unknown instead of throwing. f12 and f13
// mark the end of the function keys, and "Escape" fails although "escape" is accepted in the test
// above.
TEST(ScriptedInput, KeyNames) {
    EXPECT_EQ(KeyFromName("a"), engine::Key::A);
    EXPECT_EQ(KeyFromName("z"), engine::Key::Z);
    EXPECT_EQ(KeyFromName("7"), engine::Key::Num7);
    EXPECT_EQ(KeyFromName("f12"), engine::Key::F12);
    EXPECT_EQ(KeyFromName("backquote"), engine::Key::Backquote);
    EXPECT_EQ(KeyFromName("f13"), engine::Key::Unknown);
    EXPECT_EQ(KeyFromName("Escape"), engine::Key::Unknown) << "names are lower case";
}

TEST(ScriptedInput, BadLinesNameFileLineAndField) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string ok = "{\"t\":1,\"key\":\"space\"}\n";
    // Columns count from 1. The cut-off object has 20 characters, so its error is at column 21,
    // just past the end; 1e400 fills columns 6 to 10 and is reported at its last digit. Times and
    // coordinates must fit a float, so 1e39 is refused even though a double can hold it. A value
    // of the wrong type is cut to 60 characters with the dots (2 + 55 + 3), but an unknown key
    // name is shown whole. The 5,000 spaces show that length counts even for a line with nothing
    // on it.
    const std::vector<Case> cases = {
        {ok + "{\"t\":2,\"key\":\"space\"", "in.jsonl:2: malformed JSON at column 21"},
        {"[1,2]\n", "in.jsonl:1: expected a JSON object, got [1,2]"},
        {"{\"t\":1,\"key\":\"space\",\"when\":3}\n", "in.jsonl:1: unknown field \"when\""},
        {"{\"key\":\"space\"}\n", "in.jsonl:1: missing field \"t\""},
        {"{\"t\":\"soon\",\"key\":\"space\"}\n", "in.jsonl:1: field \"t\" must be a number, got \"soon\""},
        {"{\"t\":-1,\"key\":\"space\"}\n", "in.jsonl:1: field \"t\" must be at least 0, got -1"},
        {ok + "\n{\"t\":0.5,\"key\":\"space\"}\n",
         "in.jsonl:3: field \"t\" goes backwards: 0.5 after 1 on line 1"},
        {"{\"t\":1,\"pointer\":\"press\",\"x\":1,\"y\":2}\n",
         "in.jsonl:1: field \"pointer\" must be \"down\", \"move\" or \"up\", got \"press\""},
        {"{\"t\":1,\"pointer\":\"down\",\"x\":1}\n", "in.jsonl:1: missing field \"y\""},
        {"{\"t\":1,\"pointer\":3,\"x\":1,\"y\":2}\n",
         "in.jsonl:1: field \"pointer\" must be a string, got 3"},
        {"{\"t\":1}\n", "in.jsonl:1: needs one of the fields \"pointer\", \"key\" or \"click\""},
        {"{\"t\":1,\"key\":\"a\",\"click\":\"X\"}\n",
         "in.jsonl:1: fields \"key\" and \"click\" cannot be combined on one line"},
        {"{\"t\":1,\"key\":\"hyper\"}\n", "in.jsonl:1: field \"key\" names no known key: \"hyper\""},
        {"{\"t\":1,\"key\":\"a\",\"x\":4}\n",
         "in.jsonl:1: fields \"x\" and \"y\" belong to pointer events, not \"key\""},
        {"{\"t\":1,\"key\":\"a\",\"phase\":\"held\"}\n",
         "in.jsonl:1: field \"phase\" must be \"down\" or \"up\", got \"held\""},
        {"{\"t\":1,\"click\":\"X\",\"phase\":\"down\"}\n",
         "in.jsonl:1: field \"phase\" belongs to key events, not \"click\""},
        {"{\"t\":1,\"click\":\"/Panel\"}\n",
         "in.jsonl:1: field \"click\" must start with a GUI type name, got \"/Panel\""},
        // Numbers beyond a double or a float, nesting beyond the limit, values too long to show whole.
        {"{\"t\":1e400,\"key\":\"space\"}\n",
         "in.jsonl:1: malformed JSON at column 10: JSON syntax error: number overflow parsing '1e400'"},
        {"{\"t\":1,\"pointer\":\"down\",\"x\":1e39,\"y\":2}\n",
         "in.jsonl:1: field \"x\" must be a number, got 1e+39"},
        {"{\"t\":1,\"pointer\":\"down\",\"x\":1,\"y\":-1e39}\n",
         "in.jsonl:1: field \"y\" must be a number, got -1e+39"},
        {"{\"t\":1e39,\"key\":\"space\"}\n", "in.jsonl:1: field \"t\" must be a number, got 1e+39"},
        {std::string(4000, '[') + "\n",
         "in.jsonl:1: malformed JSON at column 9: values are nested more than 8 levels deep"},
        {std::string(2000, '[') + std::string(2000, ']') + "\n",
         "in.jsonl:1: malformed JSON at column 9: values are nested more than 8 levels deep"},
        {"{\"t\":1,\"key\":\"" + std::string(3000, 'k') + "\"}\n",
         "in.jsonl:1: field \"key\" names no known key: \"" + std::string(3000, 'k') + "\""},
        {"{\"t\":1,\"key\":[\"" + std::string(100, 'a') + "\"]}\n",
         "in.jsonl:1: field \"key\" must be a string, got [\"" + std::string(55, 'a') + "..."},
        {std::string(5000, ' ') + "\n", "in.jsonl:1: the line is longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            // ADD_FAILURE records the fault and carries on, so one wrongly accepted line does not
            // hide the results of the remaining cases.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptedInputError& e) {
            // The whole text is compared, so any rewording of a parser message has to be made in
            // the table too.
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(ScriptedInput, AFolderOrADeviceIsNotAScript) {
    testsupport::TempFolder folder;
    // Both paths exist, so a check for existence would not be enough. /dev/zero delivers bytes
    // without end and never a newline, which is why the file type must be settled before any
    // reading.
    for (const std::filesystem::path& file : {folder.Path(), std::filesystem::path("/dev/zero")}) {
        try {
            ReadScriptedInput(file);
            ADD_FAILURE() << file << " was read";
        } catch (const ScriptedInputError& e) {
            EXPECT_EQ(std::string(e.what()), "input file " + file.string() + " is not a regular file");
        }
    }
    // An endless stream through the parser itself ends at the line limit.
    std::istringstream zeros(std::string(1 << 20, '\0'));
    // 1 << 20 is 1,048,576 zero bytes without a newline, 256 times the 4,096 bytes a line may
    // have. Here just the exception type is checked, not its text.
    EXPECT_THROW(ParseScriptedInput(zeros, "zeros"), ScriptedInputError);
}

TEST(ScriptedInput, MissingFileIsNamed) {
    testsupport::TempFolder folder;
    // The folder is new and nothing is written to it, so the path cannot exist. The message must
    // differ from the one for folders and devices, and it ends with the system's own text for the
    // error.
    const auto file = folder.Path() / "none.jsonl";
    try {
        ReadScriptedInput(file);
        FAIL();
    } catch (const ScriptedInputError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot read input file " + file.string() + ": No such file or directory");
    }
}

}  // namespace
