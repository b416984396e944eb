// Parsing of the input script: what each line becomes, and every error with its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/headless/InputScript.h"

using namespace engine;

namespace {

// Feeds script text to InputScript::Parse and checks the resulting commands, or the whole error
// message when the text is wrong. The name passed beside the text is the one that error messages
// quote. Parsing also follows whether the pointer is down, so the order of press, release and
// place lines decides whether a script is valid. On failure the error is set and the command list
// is empty. Load is tested for the errors that come from the path itself.
TEST(InputScriptParse, EveryCommandWithItsArguments) {
    const char* text =
        "# a comment line\n"
        "\n"
        "press 10 20.5\n"
        "move @BlockMap-3-7   # trailing comment\n"
        "move @Image (1)\n"
        "release\n"
        "press @BlockStyle7\n"
        "release 1 2\n"
        "wait 0.25\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "screenshot out/shot 1.png\n"
        "dump tree.json\r\n"
        "place 2 0 8\n"
        "place hold 4 3   # the held piece\n"
        "state out/state 1.json\n"
        "quit\n";
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "t.txt", s, error)) << error;
    // Of the 18 lines the comment and the blank one yield no command, which leaves 16.
    ASSERT_EQ(s.commands.size(), 16u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, ScriptCommand::Press);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_TRUE(c[0].hasPoint);
    EXPECT_FLOAT_EQ(c[0].point.x, 10);
    EXPECT_FLOAT_EQ(c[0].point.y, 20.5f);
    EXPECT_EQ(c[1].kind, ScriptCommand::Move);
    EXPECT_FALSE(c[1].hasPoint);
    // The target loses the @, the trailing comment and the blanks before it.
    EXPECT_EQ(c[1].target, "BlockMap-3-7");
    // A name may contain spaces: what follows the @ is one name, not a list of words.
    EXPECT_EQ(c[2].target, "Image (1)");
    EXPECT_EQ(c[3].kind, ScriptCommand::Release);
    // A bare release is valid and carries neither a point nor a target, unlike the one at index 5.
    EXPECT_FALSE(c[3].hasPoint);
    EXPECT_TRUE(c[3].target.empty());
    EXPECT_EQ(c[4].target, "BlockStyle7");
    EXPECT_TRUE(c[5].hasPoint);
    EXPECT_EQ(c[6].kind, ScriptCommand::Wait);
    EXPECT_FLOAT_EQ(c[6].seconds, 0.25f);
    EXPECT_EQ(c[7].kind, ScriptCommand::KeyBack);
    EXPECT_EQ(c[8].kind, ScriptCommand::Background);
    EXPECT_EQ(c[9].kind, ScriptCommand::Foreground);
    EXPECT_EQ(c[10].kind, ScriptCommand::Screenshot);
    // Paths keep their inner spaces as well.
    EXPECT_EQ(c[10].path, "out/shot 1.png");
    EXPECT_EQ(c[11].kind, ScriptCommand::Dump);
    // The line ended in \r\n; the carriage return must not become part of the file name.
    EXPECT_EQ(c[11].path, "tree.json");
    EXPECT_EQ(c[12].kind, ScriptCommand::Place);
    // The slot stays text because words such as "hold" share the field with the digits.
    EXPECT_EQ(c[12].slot, "2");
    EXPECT_EQ(c[12].row, 0);
    EXPECT_EQ(c[12].column, 8);
    EXPECT_EQ(c[13].slot, "hold");
    EXPECT_EQ(c[13].row, 4);
    EXPECT_EQ(c[13].column, 3);
    EXPECT_EQ(c[14].kind, ScriptCommand::State);
    EXPECT_EQ(c[14].path, "out/state 1.json");
    EXPECT_EQ(c[15].kind, ScriptCommand::Quit);
    EXPECT_EQ(c[15].line, 18);
}

TEST(InputScriptParse, PlaceBestLeavesTheMoveToTheGame) {
    InputScript s;
    std::string error;
    // Two in a row are valid because a place leaves the pointer up, so the next one does not meet
    // a pointer still down.
    ASSERT_TRUE(InputScript::Parse("place best\nplace best\n", "b.txt", s, error)) << error;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::Place);
    // The word is stored in the slot field as it stands; the line names no row or column.
    EXPECT_EQ(s.commands[0].slot, "best");
}

TEST(InputScriptParse, LinesNamesASlotAndACell) {
    InputScript s;
    std::string error;
    // It fills the same fields as place, but takes fewer slot names: the error table below has it
    // refuse "best".
    ASSERT_TRUE(InputScript::Parse("lines hold 3 4\n", "l.txt", s, error)) << error;
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::Lines);
    EXPECT_EQ(s.commands[0].slot, "hold");
    EXPECT_EQ(s.commands[0].row, 3);
    EXPECT_EQ(s.commands[0].column, 4);
}

TEST(InputScriptParse, EmptyScriptIsValid) {
    InputScript s;
    std::string error;
    // The middle line holds only blanks and counts as empty.
    EXPECT_TRUE(InputScript::Parse("\n  \n# nothing\n", "e.txt", s, error));
    EXPECT_TRUE(s.commands.empty());
}

// One faulty script and its error. The message is compared for equality, so a change of wording in
// the parser has to be made here too.
struct BadCase {
    const char* text;
    const char* message;  // the whole error
};

TEST(InputScriptParse, ErrorsNameTheFileAndLine) {
    // Command and slot names are case-sensitive, hence Press and Hold. 1e39 does not fit a float,
    // yet it must get the longest-wait message and not "not a number", so the limit has to be
    // tested before the value is narrowed. 99999 is a whole number but still refused, so rows and
    // columns have an upper bound as well. A release after a place fails, because the place has
    // already let go of the pointer.
    const BadCase cases[] = {
        {"jump 1 2", "script s.txt:1: unknown command 'jump'"},
        {"\n\nPress 1 2", "script s.txt:3: unknown command 'Press'"},
        {"press", "script s.txt:1: press needs X Y or @Name"},
        {"press 1", "script s.txt:1: press needs X Y or @Name, got '1'"},
        {"press 1 2 3", "script s.txt:1: press needs X Y or @Name, got '1 2 3'"},
        {"press x 2", "script s.txt:1: 'x' is not a number"},
        {"press 1 2y", "script s.txt:1: '2y' is not a number"},
        {"press @", "script s.txt:1: press @ needs an object name"},
        {"move", "script s.txt:1: move needs X Y or @Name"},
        {"release", "script s.txt:1: release without a press before it"},
        {"press 1 2\npress 3 4", "script s.txt:2: press while the pointer is already down (release it first)"},
        {"press 1 2\nrelease\nrelease", "script s.txt:3: release without a press before it"},
        {"wait", "script s.txt:1: wait needs SECONDS"},
        {"wait soon", "script s.txt:1: 'soon' is not a number"},
        {"wait -1", "script s.txt:1: wait needs a duration of zero or more seconds"},
        {"wait nan", "script s.txt:1: 'nan' is not a number"},
        {"wait 1 2", "script s.txt:1: wait needs SECONDS"},
        {"wait 1e39", "script s.txt:1: wait 1e39 is longer than the longest wait, 3600 seconds"},
        {"wait inf", "script s.txt:1: 'inf' is not a number"},
        {"wait 1e9", "script s.txt:1: wait 1e9 is longer than the longest wait, 3600 seconds"},
        {"wait 3600.5", "script s.txt:1: wait 3600.5 is longer than the longest wait, 3600 seconds"},
        {"key", "script s.txt:1: key needs a key name (back)"},
        {"key home", "script s.txt:1: unknown key 'home' (known: back)"},
        {"background now", "script s.txt:1: background takes no argument, got 'now'"},
        {"quit 0", "script s.txt:1: quit takes no argument, got '0'"},
        {"screenshot", "script s.txt:1: screenshot needs a file PATH"},
        {"dump   # no path", "script s.txt:1: dump needs a file PATH"},
        {"state", "script s.txt:1: state needs a file PATH"},
        {"place", "script s.txt:1: place needs SLOT ROW COL"},
        {"place 0 1", "script s.txt:1: place needs SLOT ROW COL, got '0 1'"},
        {"place 0 1 2 3", "script s.txt:1: place needs SLOT ROW COL, got '0 1 2 3'"},
        {"place 3 1 2", "script s.txt:1: unknown tray slot '3' (known: 0, 1, 2, hold, shelf:N, piece:N)"},
        {"place Hold 1 2", "script s.txt:1: unknown tray slot 'Hold' (known: 0, 1, 2, hold, shelf:N, piece:N)"},
        {"place 0 -1 2", "script s.txt:1: '-1' is not a row (a whole number from 0)"},
        {"place 0 1.5 2", "script s.txt:1: '1.5' is not a row (a whole number from 0)"},
        {"place 0 1 x", "script s.txt:1: 'x' is not a column (a whole number from 0)"},
        {"place 0 1 99999", "script s.txt:1: '99999' is not a column (a whole number from 0)"},
        {"press 1 2\nplace 0 1 2", "script s.txt:2: place while the pointer is already down (release it first)"},
        {"press 1 2\nplace best", "script s.txt:2: place while the pointer is already down (release it first)"},
        {"place best 1", "script s.txt:1: place needs SLOT ROW COL, got 'best 1'"},
        {"place 0 1 2\nrelease", "script s.txt:2: release without a press before it"},
        {"lines", "script s.txt:1: lines needs SLOT ROW COL"},
        {"lines 0 1", "script s.txt:1: lines needs SLOT ROW COL"},
        {"lines best 1 2", "script s.txt:1: unknown tray slot 'best' (known: 0, 1, 2, hold)"},
        {"lines 0 x 2", "script s.txt:1: 'x' is not a row (a whole number from 0)"},
        {"lines 0 1 -2", "script s.txt:1: '-2' is not a column (a whole number from 0)"},
    };
    for (const auto& c : cases) {
        // Fresh objects for each case, so that an error or command from an earlier one cannot
        // satisfy the checks.
        InputScript s;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", s, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
        EXPECT_TRUE(s.commands.empty()) << "nothing runs from a broken script: " << c.text;
    }
}

TEST(InputScriptParse, MissingFileIsAnError) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/x.script", s, error));
    // A failure to read concerns the file as a whole, so the message has no line number.
    EXPECT_EQ(error, "script /nonexistent/dir/x.script: cannot be read");
}

TEST(InputScriptParse, FolderIsNotAnEmptyScript) {
    const auto dir = std::filesystem::temp_directory_path() / ("nf-script-dir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    InputScript s;
    std::string error;
    // An empty script is valid, so a folder read as empty text would pass for one; Load has to
    // tell them apart.
    EXPECT_FALSE(InputScript::Load(dir.string(), s, error));
    EXPECT_EQ(error, "script " + dir.string() + ": is a folder, not a script file");
    std::filesystem::remove_all(dir);
}

// The accepted side of the limits in the error table: zero and exactly 3600 are allowed, while -1
// and 3600.5 are not. Exponents are read as numbers, so 3.6e3 is also 3600.
TEST(InputScriptParse, WaitUpToTheLongestIsKept) {
    const struct {
        const char* text;
        float seconds;
    } cases[] = {{"wait 0", 0}, {"wait 3600", 3600}, {"wait 3.6e3", 3600}, {"wait 1e-3", 0.001f}};
    for (const auto& c : cases) {
        InputScript s;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(c.text, "s.txt", s, error)) << c.text << ": " << error;
        ASSERT_EQ(s.commands.size(), 1u);
        EXPECT_FLOAT_EQ(s.commands[0].seconds, c.seconds) << c.text;
    }
}

}  // namespace
