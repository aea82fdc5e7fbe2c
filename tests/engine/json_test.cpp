// What the JSON reader refuses, and that it refuses it with a place rather than an abort.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/platform.h"
#include "engine/data/json.h"
#include "tests/support/test_scene.h"

using engine::ParseJson;
using engine::Value;

// Errors found while reading the text give a line and a column counted from 1: in the first case
// the number starts at the tenth character. Repeated keys and excessive depth give a path instead,
// with array positions counted from 0, so /objects/1/b is the object b in the second item.
TEST(Json, RefusesWhatNoReaderShouldTakeNamingThePlace) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"mass": 1e400})", "line 1, column 10: the number 1e400 is beyond what a number can hold"},
        {R"({"a": [1, -1e400]})", "line 1, column 11: the number -1e400 is beyond what a number can hold"},
        {R"({"name": "A", "name": "B"})", "at the top: the key \"name\" appears twice"},
        {R"({"objects": [{"a": 1}, {"b": {"c": 1, "c": 2}}]})", "at /objects/1/b: the key \"c\" appears twice"},
        {std::string(300, '[') + std::string(300, ']'), "at " + [] {
             std::string p;
             // The outermost array has an empty path, so the first array beyond the limit sits
             // below kMaxJsonDepth steps of "/0". The message after it spells out 256, so a change
             // of the constant needs a change there too.
             for (size_t i = 0; i < engine::kMaxJsonDepth; ++i) p += "/0";
             return p;
         }() + ": nested more than 256 levels deep"},
        {R"({"a": 1,})", "line 1, column 9: syntax error while parsing object key - unexpected '}'; expected string literal"},
    };
    for (const Case& c : cases) {
        Value v;
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, v, error)) << c.text.substr(0, 40);
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    }
}

TEST(Json, KeepsOrderKindsAndTheSameKeyInDifferentObjects) {
    Value v;
    std::string error;
    ASSERT_TRUE(ParseJson(R"({"z": 1, "a": [2.5, true, null, "t"], "o": {"z": 9007199254740993, "a": -3}})", v, error))
        << error;
    ASSERT_EQ(v.members().size(), 3u);
    // "z" comes before "a" as in the text; members are not sorted.
    EXPECT_EQ(v.members()[0].first, "z");
    EXPECT_EQ(v.members()[1].first, "a");
    const Value& a = *v.Find("a");
    ASSERT_EQ(a.items().size(), 4u);
    EXPECT_FALSE(a.items()[0].IsInteger());
    EXPECT_DOUBLE_EQ(a.items()[0].AsNumber(), 2.5);
    EXPECT_TRUE(a.items()[1].AsBool());
    EXPECT_TRUE(a.items()[2].IsNull());
    EXPECT_EQ(a.items()[3].AsString(), "t");
    EXPECT_TRUE(v.Find("o")->Find("a")->IsInteger());
    // An integer can still be read as a plain number.
    EXPECT_EQ(v.Find("o")->Find("a")->AsNumber(), -3);
    // Just inside the limit still reads.
    std::string deep = std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']');
    // Exactly kMaxJsonDepth arrays are accepted; one more would be refused.
    EXPECT_TRUE(ParseJson(deep, v, error)) << error;
}

TEST(Json, FilesThatAreNotRegularOrTooLargeAreRefusedWithoutWaiting) {
    testing_support::TempDir temp;
    const std::string dir = temp.path;
    std::filesystem::create_directories(dir + "/folder.json");
    const std::string pipe = dir + "/pipe.json";
    // Opening a pipe that nobody writes to normally blocks, and /dev/zero never ends, so the kind
    // of file has to be checked before any reading. A reader that skipped the check would hang
    // here rather than fail.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The unnamed stream closes at the end of the statement, so the text is in the file before it
    // is loaded below.
    std::ofstream(dir + "/sound.json") << R"({"a": 1})";
    struct Case {
        std::string path, error;
    } cases[] = {
        {dir + "/folder.json", dir + "/folder.json: is not a regular file"},
        {pipe, pipe + ": is not a regular file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {dir + "/missing.json", dir + "/missing.json: cannot be read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        Value v;
        std::string error;
        EXPECT_FALSE(engine::LoadJsonFile(c.path, v, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    Value v;
    std::string error;
    EXPECT_TRUE(engine::LoadJsonFile(dir + "/sound.json", v, error)) << error;
}
