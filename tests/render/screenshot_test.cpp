// Saving a screenshot never writes through a name that someone else put in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/desktop/screenshot.h"
#include "engine/core/platform.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Screenshot, PlantedLinksAreNeitherFollowedNorReplaced) {
    const std::string dir = engine::MakeTemporaryFolder("drift-screenshot");
    const std::string victim = dir + "/victim.txt";
    std::ofstream(victim) << "keep me";
    engine::TextureImage image;
    image.width = image.height = 2;
    image.rgba.assign(16, 200);

    // A link under the name a fixed temporary file would have.
    fs::create_symlink(victim, dir + "/shot.png.partial");
    std::string error;
    ASSERT_TRUE(desktop::SavePng(image, dir + "/shot.png", error)) << error;
    EXPECT_EQ(Bytes(victim), "keep me");
    EXPECT_EQ(Bytes(dir + "/shot.png").substr(1, 3), "PNG");
    EXPECT_EQ(fs::status(dir + "/shot.png").permissions() & fs::perms::others_read, fs::perms::others_read);

    // A link in place of the picture itself.
    fs::create_symlink(victim, dir + "/linked.png");
    EXPECT_FALSE(desktop::SavePng(image, dir + "/linked.png", error));
    EXPECT_EQ(error, "cannot save " + dir + "/linked.png: it is there and is not a regular file");
    EXPECT_EQ(Bytes(victim), "keep me");
    EXPECT_TRUE(fs::is_symlink(dir + "/linked.png"));

    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.path().filename().string().starts_with(".") ? 100 : 1;
    EXPECT_EQ(files, 4u) << "no draft left behind";
    fs::remove_all(dir);
}

}  // namespace
