// Remapped keys come from the player's settings file; a broken file never loses the defaults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/desktop/key_bindings.h"

namespace render_test {
namespace {

// Writes small settings files and checks what loading them does to the key lists. This function
// plays the part of the key lookup that Load is given, accepting four names, so the tests need no
// window. Each test loads into fresh bindings, then reads the result, the error text and the
// lists, with untouched bindings as the measure of the defaults.
bool Known(const std::string& key) { return key == "J" || key == "L" || key == "Space" || key == "Up"; }

class KeyBindingsTest : public ::testing::Test {
protected:
    std::string file = (std::filesystem::temp_directory_path() / ("drift-keys-" + std::to_string(::getpid()) + ".json"))
                           .string();
    void TearDown() override { std::filesystem::remove(file); }
    // The unnamed stream closes at the end of the statement, so the text is on disk before Load
    // reads it. A second call replaces the first text.
    void Write(const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(KeyBindingsTest, AFileRemapsOnlyTheActionsItNames) {
    Write(R"({"Left": ["J"], "Right": ["L"]})");
    desktop::KeyBindings keys;
    std::string error;
    ASSERT_TRUE(keys.Load(file, Known, error)) << error;
    EXPECT_EQ(keys.Keys("Left"), std::vector<std::string>{"J"});
    EXPECT_EQ(keys.Keys("Right"), std::vector<std::string>{"L"});
    EXPECT_EQ(keys.Keys("Handbrake"), std::vector<std::string>{"Space"});
}

TEST_F(KeyBindingsTest, UnknownNamesAreToldAndSkipped) {
    Write(R"({"Left": ["J", "Nope"], "Jump": ["Up"], "Nitro": 3})");
    desktop::KeyBindings keys;
    std::string error;
    EXPECT_FALSE(keys.Load(file, Known, error));
    for (const char* mention : {"Nope", "Jump", "Nitro"}) EXPECT_NE(error.find(mention), std::string::npos) << error;
    // Load returned false, yet the good key beside the unknown one is still taken.
    EXPECT_EQ(keys.Keys("Left"), std::vector<std::string>{"J"});
    EXPECT_EQ(keys.Keys("Nitro"), desktop::KeyBindings().Keys("Nitro"));
}

TEST_F(KeyBindingsTest, ABrokenOrMissingFileKeepsEveryDefault) {
    desktop::KeyBindings defaults;
    std::string error;
    desktop::KeyBindings missing;
    // Must run before the first Write, while no file exists: a missing file counts as success.
    EXPECT_TRUE(missing.Load(file, Known, error));
    Write(R"({"Left": ["J"])");
    desktop::KeyBindings broken;
    EXPECT_FALSE(broken.Load(file, Known, error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    for (const std::string& action : desktop::KeyBindings::Actions()) {
        EXPECT_EQ(missing.Keys(action), defaults.Keys(action)) << action;
        EXPECT_EQ(broken.Keys(action), defaults.Keys(action)) << action;
    }
}

TEST_F(KeyBindingsTest, ANumberNoDoubleHoldsIsRefusedNotAborted) {
    // A double ends near 1.8e308. The number starts at column 26, counted from 1, and the refusal
    // covers the whole file, so Left keeps its default too.
    Write(R"({"Left": ["J"], "Nitro": 1e400})");
    desktop::KeyBindings keys;
    std::string error;
    EXPECT_FALSE(keys.Load(file, Known, error));
    EXPECT_EQ(error, file + ": line 1, column 26: the number 1e400 is beyond what a number can hold");
    for (const std::string& action : desktop::KeyBindings::Actions())
        EXPECT_EQ(keys.Keys(action), desktop::KeyBindings().Keys(action)) << action;
}

}  // namespace
}  // namespace render_test
