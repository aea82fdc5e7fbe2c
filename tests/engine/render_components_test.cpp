/*
 * Checks what renderers, projectors, textures and cameras hand out, without drawing a picture.
 * Objects are put together in code in engines local to the tests, and their state is read back
 * directly; only the camera-following tests need frames to run. The material tests follow one
 * path: a renderer finds a material, shares it, and gets its own instance once it is asked for one
 * to change. The texture tests go from the built-in pictures and patterns to the catalogue, which
 * belongs to one engine and decides which names are taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/render/texture.h"
#include "engine/render/texture_catalogue.h"

namespace {

using engine::Vec3;

TEST(MaterialTest, OwnInstanceLeavesTheSharedMaterialAlone) {
    engine::Engine e;
    auto* shared = e.CreateObject("Paint")->AddComponent<engine::Material>();
    shared->color = {0.2f, 0.4f, 0.6f, 1};
    shared->mainTexture = "Body3";
    auto* a = e.CreateObject("A")->AddComponent<engine::MeshRenderer>();
    auto* b = e.CreateObject("B")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // Asking for material() while a shared one is set gives this renderer a copy, so the changes
    // below do not reach b.
    engine::Material* own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->mainTexture, "Body3");
    // The name "_Color" addresses the main colour. Its alpha of 0.34 is what makes the copy
    // transparent further down.
    own->SetColor("_Color", {1, 0, 0, 0.34f});

    // A second call must return the same copy, or changes made through the first pointer would be
    // lost from view.
    EXPECT_EQ(a->material(), own) << "the instance is made once";
    // From here on the copy has taken the shared one's place for this renderer.
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_TRUE(own->isTransparent());
}

TEST(MaterialTest, RendererUsesTheMaterialOnItsOwnObject) {
    engine::Engine e;
    auto* o = e.CreateObject("Box");
    auto* r = o->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    auto* m = o->AddComponent<engine::Material>();
    // The renderer found nothing a moment ago, so it must look again and not remember the empty
    // answer.
    EXPECT_EQ(r->sharedMaterial(), m);
    EXPECT_EQ(r->material(), m) << "a material already on the object is the renderer's own";
}

TEST(MaterialTest, NamedColourProperties) {
    engine::Material m;
    // Two of these names lead to fields of the material, emission and color, while "_RimColor" is
    // only read back by the name it was stored under.
    m.SetColor("_EmissionColor", {0, 1, 0, 1});
    m.SetColor("_RimColor", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(m.emission, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(m.GetColor("_RimColor"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(m.GetColor("_Color"), m.color);
}

TEST(ProjectorTest, LightColourIsItsMaterialsAndBlackWithout) {
    engine::Engine e;
    auto* p = e.CreateObject("Glow")->AddComponent<engine::Projector>();
    // Without a material the answer is opaque black, not a failure.
    EXPECT_EQ(p->color(), (engine::Color{0, 0, 0, 1}));
    auto* m = e.CreateObject("Neon")->AddComponent<engine::Material>();
    m->color = {0, 1, 1, 1};
    p->material = m;
    EXPECT_EQ(p->color(), m->color);
}

TEST(TextureTest, EveryPictureAndPatternHasPixelsAndThePatternsAreDistinct) {
    ASSERT_GE(engine::Texture::kPatternCount, 18);
    for (const std::string& name : engine::Texture::PictureNames()) {
        // Pixels take four bytes each, so the buffer must be width times height times 4.
        engine::TextureImage img = engine::Texture::Picture(name);
        ASSERT_FALSE(img.empty()) << name;
        EXPECT_EQ(img.rgba.size(), size_t(img.width * img.height * 4)) << name;
    }
    for (int i = 0; i < engine::Texture::kPatternCount; ++i) {
        ASSERT_EQ(engine::Texture::Pattern(i).rgba.size(), size_t(engine::Texture::kSize * engine::Texture::kSize * 4)) << i;
        // Starting at i + 1 compares each pair once and never a pattern with itself; 18 patterns
        // make 153 pairs.
        for (int j = i + 1; j < engine::Texture::kPatternCount; ++j)
            EXPECT_NE(engine::Texture::Pattern(i).rgba, engine::Texture::Pattern(j).rgba) << i << " and " << j;
    }
    // The count is the first index past the end, and it gives an empty image, as an unknown
    // picture name does.
    EXPECT_TRUE(engine::Texture::Pattern(engine::Texture::kPatternCount).empty());
    EXPECT_TRUE(engine::Texture::Picture("Nope").empty());
}

// The game names the patterns; the pictures keep their own names and tile in the world.
TEST(TextureCatalogueTest, PatternsGoByTheNamesTheGameGivesThemAndLieOnTheMesh) {
    // The second engine is there to show that naming a pattern in one leaves the other's catalogue
    // alone.
    engine::Engine e, other;
    engine::TextureCatalogue& textures = e.textures();
    EXPECT_FALSE(textures.Exists("Stripes"));
    ASSERT_TRUE(textures.NamePattern("Stripes", 1));
    EXPECT_TRUE(textures.Exists("Stripes"));
    EXPECT_EQ(textures.Make("Stripes").rgba, engine::Texture::Pattern(1).rgba);
    EXPECT_EQ(textures.MappingOf("Stripes"), engine::TextureMapping::Mesh);
    EXPECT_FALSE(other.textures().Exists("Stripes")) << "another engine's names are its own";

    EXPECT_TRUE(textures.Exists("Asphalt"));
    EXPECT_EQ(textures.Make("Asphalt").rgba, engine::Texture::Picture("Asphalt").rgba);
    EXPECT_EQ(textures.MappingOf("Asphalt"), engine::TextureMapping::World);

    EXPECT_FALSE(textures.NamePattern("Asphalt", 2)) << "a picture's name";
    // The name is free here and the index is one too high; in the next line the index is valid and
    // the name is empty.
    EXPECT_FALSE(textures.NamePattern("Dots", engine::Texture::kPatternCount));
    EXPECT_FALSE(textures.NamePattern("", 0));
    // A refused naming must leave no trace: Asphalt keeps its mapping to the world, and Dots does
    // not come into being.
    EXPECT_EQ(textures.MappingOf("Asphalt"), engine::TextureMapping::World);
    EXPECT_FALSE(textures.Exists("Dots"));
    EXPECT_TRUE(textures.Make("Nope").empty());

    auto names = textures.Names();
    // Just one naming succeeded, so the list is one longer than the engine's pictures.
    EXPECT_EQ(names.size(), engine::Texture::PictureNames().size() + 1);
    EXPECT_NE(std::find(names.begin(), names.end(), "Stripes"), names.end());
}

// The game's own pictures sit beside the engine's; a name already taken is refused.
TEST(TextureCatalogueTest, APictureTheGameAddsIsPaintedUnderItsNameAndTakesNoTakenName) {
    engine::Engine e;
    engine::TextureCatalogue& textures = e.textures();
    // The painter returns the same colour wherever it is asked, so looking at the first pixel is
    // enough.
    auto red = [](float, float) { return engine::Texel{1, 0, 0}; };
    ASSERT_TRUE(textures.AddPicture("Sunset", red));
    EXPECT_TRUE(textures.Exists("Sunset"));
    engine::TextureImage img = textures.Make("Sunset");
    ASSERT_EQ(img.rgba.size(), size_t(engine::Texture::kSize * engine::Texture::kSize * 4));
    // Channels from 0 to 1 become bytes from 0 to 255, and the alpha, which the painter does not
    // give, is filled in as 255.
    EXPECT_EQ((std::vector<uint8_t>(img.rgba.begin(), img.rgba.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(textures.MappingOf("Sunset"), engine::TextureMapping::World);

    // Added pictures, built-in pictures and named patterns share one set of names, so a clash is
    // refused whichever kind came first.
    EXPECT_FALSE(textures.AddPicture("Sunset", red));
    EXPECT_FALSE(textures.AddPicture("Asphalt", red)) << "the engine's picture";
    ASSERT_TRUE(textures.NamePattern("Stripes", 1));
    EXPECT_FALSE(textures.AddPicture("Stripes", red)) << "a named pattern";
    EXPECT_FALSE(textures.NamePattern("Sunset", 2)) << "a picture's name";
    EXPECT_FALSE(textures.AddPicture("", red));
}

TEST(CameraTest, ScreenRayAndScreenPointAgree) {
    engine::Engine e;
    e.SetResolution(1280, 720, false);
    auto* o = e.CreateObject("Cam");
    // The camera is moved off the origin and turned on two axes, so a mistake in the order of the
    // transforms cannot go unnoticed.
    o->SetPosition({3, 2, -5});
    o->SetRotation(engine::Quat::Euler({10, 30, 0}));
    auto* cam = o->AddComponent<engine::Camera>();

    // A point straight ahead lands in the middle of the screen, at half of 1280 and half of 720,
    // and z carries its distance of 10.
    Vec3 centre = cam->WorldToScreenPoint(o->position() + o->forward() * 10.f);
    EXPECT_NEAR(centre.x, 640, 0.01);
    EXPECT_NEAR(centre.y, 360, 0.01);
    EXPECT_NEAR(centre.z, 10, 1e-3);

    for (Vec3 px : {Vec3{0, 0, 0}, Vec3{1279, 719, 0}, Vec3{200, 600, 0}}) {
        engine::Ray ray = cam->ScreenPointToRay(px.x, px.y);
        // Any point along the ray should project back to the pixel it came from; 25 is just one
        // such distance.
        Vec3 back = cam->WorldToScreenPoint(ray.GetPoint(25));
        EXPECT_NEAR(back.x, px.x, 0.05) << px.x << "," << px.y;
        EXPECT_NEAR(back.y, px.y, 0.05) << px.x << "," << px.y;
    }
    Vec3 above = cam->WorldToScreenPoint(o->position() + o->forward() * 10.f + o->up());
    EXPECT_LT(above.y, 360) << "screen y grows downward";
}

TEST(CameraFollowTest, FindsTheTaggedCarLaterAndKeepsBehindIt) {
    engine::Engine e;
    auto* rig = e.CreateObject("Rig");
    auto* follow = rig->AddComponent<engine::CameraFollow>();
    follow->targetTag = "Player";
    // With no damping the rig goes to its place in a single frame, so exact positions can be
    // compared.
    follow->damping = 0;
    e.Frame(1.f / 60);
    EXPECT_EQ(rig->position(), (Vec3{0, 0, 0})) << "nothing to follow yet";

    auto* car = e.CreateObject("Car");
    car->SetTag("Player");
    car->SetPosition({10, 0, 20});
    car->SetRotation(engine::Quat::Euler({0, 90, 0}));  // facing +X
    e.Frame(1.f / 60);
    // The car faces +X, so behind it means a smaller x, while z stays at the car's 20.
    EXPECT_NEAR(rig->position().x, 10 - follow->distance, 1e-3);
    EXPECT_NEAR(rig->position().y, follow->height, 1e-3);
    EXPECT_NEAR(rig->position().z, 20, 1e-3);
    EXPECT_GT(engine::Dot(rig->forward(), {1, 0, 0}), 0.9f) << "looks toward the car";
}

TEST(CameraFollowTest, EasesTowardAMovedTarget) {
    engine::Engine e;
    auto* car = e.CreateObject("Car");
    car->SetTag("Player");
    auto* rig = e.CreateObject("Rig");
    auto* follow = rig->AddComponent<engine::CameraFollow>();
    follow->targetTag = "Player";
    // The car stands at the origin unturned, so the rig starts at z equal to minus the distance.
    e.Frame(1.f / 60);  // first placement is exact
    car->SetPosition({0, 0, 10});
    e.Frame(1.f / 60);
    float z = rig->position().z;
    // After the move the goal is 10 minus the distance. With the default damping one frame must
    // bring the rig closer without reaching it, so z lies strictly between the two.
    EXPECT_GT(z, -follow->distance);
    EXPECT_LT(z, 10 - follow->distance);
}

}  // namespace
