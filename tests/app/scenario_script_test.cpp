// The scenario language: what parses, and how a broken script is refused before anything runs.
#include <gtest/gtest.h>

#include "app/headless/scenario_script.h"

namespace {

TEST(ScenarioScript, ParsesEveryFormWithStringsCommentsAndLimits) {
    app::Script script;
    std::string error;
    const char* text =
        "# a comment\n"
        "run 2.5\n"
        "until scene \"Main Menu\" within 30   # trailing comment\n"
        "until field VehicleController.isDrifting true\n"
        "click \"Canvas/Main Panel/Play\"\n"
        "set \"Canvas/Settings/Traffic\" 2.7\n"
        "set Canvas/Picker 1 0.5 0\n"
        "drive steer -1\n"
        "call MainMenu.Garage \"Garage\"\n"
        "expect not store int \"Money\" 5000\n"
        "expect text Canvas/Title \"say \\\"hi\\\" \\\\ bye\"\n"
        "ad next request-error\n"
        "print store\n";
    ASSERT_TRUE(app::ParseScript(text, "t.play", script, error)) << error;
    // Thirteen lines give twelve commands, since the comment line makes none. This is an ASSERT
    // because the checks below index into the list.
    ASSERT_EQ(script.commands.size(), 12u);
    // The kind is the word after "until", here "scene", not the leading verb.
    EXPECT_EQ(script.commands[1].kind, "scene");
    EXPECT_EQ(script.commands[1].args[0].text, "Main Menu");
    // The comment at the end of that line must be cut off before the limit is read.
    EXPECT_EQ(script.commands[1].within, 30.f);
    EXPECT_EQ(script.commands[3].args[0].text, "Canvas/Main Panel/Play");
    // The word "not" ends up in this flag and not among the arguments.
    EXPECT_TRUE(script.commands[8].negated);
    // Once C++ has read the literal, the script still holds \" and \\, which its own parser turns
    // into a quote and a single backslash.
    EXPECT_EQ(script.commands[9].args[1].text, "say \"hi\" \\ bye");
    EXPECT_EQ(script.commands[2].line, 4);
}

TEST(ScenarioScript, RefusesBrokenLinesWithTheirLocation) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"run\n", "t.play:1: wrong number of words for 'run'"},
        {"run soon\n", "t.play:1: the time must be a number"},
        {"\n\nfly away\n", "t.play:3: unknown command 'fly'"},
        {"expect colour \"x\"\n", "t.play:1: unknown form 'expect colour'"},
        {"click \"Canvas/Play\n", "t.play:1: a string is not closed"},
        {"drive steer 2\n", "t.play:1: steering goes from -1 to 1"},
        {"drive steer nan\n", "t.play:1: the input must be a number"},
        {"run inf\n", "t.play:1: the time must be a number"},
        {"drive gas 1\n", "t.play:1: unknown form 'drive gas'"},
        {"expect store number \"Money\" 1\n", "t.play:1: a stored value is int, float or text"},
        {"until scene \"Menu\" within never\n", "t.play:1: within takes a number of seconds up to 86400"},
        // Waits that would never end.
        {"until scene \"Menu\" within 1e40\n", "t.play:1: within takes a number of seconds up to 86400"},
        {"run 1e300\n", "t.play:1: the time goes from 0 to 86400 seconds"},
        {"run -1\n", "t.play:1: the time goes from 0 to 86400 seconds"},
        {"print field Probe\n", "t.play:1: write Type.Member"},
        {"ad next maybe\n", "t.play:1: an ad ends rewarded, closed, error or request-error"},
        {"call MainMenu 3\n", "t.play:1: write Type.Member"},
        {"expect text \"a\\q\" \"b\"\n", "t.play:1: only \\\" and \\\\ may follow a backslash"},
    };
    for (auto& c : cases) {
        // A new script and error for each case keep an earlier message from matching by accident.
        app::Script script;
        std::string error;
        EXPECT_FALSE(app::ParseScript(c.text, "t.play", script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
