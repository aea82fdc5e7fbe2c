// The level screen's own drawings as the player sees them: the minimap scrolled to the car
// with its arrow along the car's heading, and the steering wheel turning with the finger.
#include "engine/input/touch_control.h"
#include "engine/ui/minimap.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

const engine::Color kWest{0.9f, 0.1f, 0.1f, 1}, kEast{0.1f, 0.2f, 0.9f, 1};

engine::GameObject* Widget(engine::Engine& e, const char* name, engine::Rect r) {
    engine::GameObject* o = e.CreateObject(name);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->x = r.x;
    rt->y = r.y;
    rt->width = r.width;
    rt->height = r.height;
    return o;
}

class LevelScreenPicture : public WindowFixture {
protected:
    const engine::Rect mapRect{660, 240, 600, 600};
    engine::GameObject* car = nullptr;
    void SetUp() override {
        // A world whose west half is red and east half blue, 200 m across.
        auto image = std::make_shared<engine::TextureImage>();
        image->width = image->height = 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                engine::Color c = x < 32 ? kWest : kEast;
                for (float v : {c.r, c.g, c.b}) image->rgba.push_back(uint8_t(v * 255));
                image->rgba.push_back(255);
            }
        auto* world = engine.CreateObject("Map")->AddComponent<engine::MinimapPicture>();
        world->name = "halves";
        world->image = image;
        world->size = 200;
        car = engine.CreateObject("Car");
        auto* map = Widget(engine, "Minimap", mapRect)->AddComponent<engine::Minimap>();
        map->viewSize = 80;
        map->playerTarget = car;
        OpenWindow();
    }
    // Where the picture's colours show on the minimap's left and right quarters.
    int Near(const engine::TextureImage& shown, float fromX, engine::Color c) {
        engine::Rect r = Pixels({mapRect.x + mapRect.width * fromX, mapRect.y + 60, mapRect.width * 0.2f, 120});
        return CountNear(shown, r, c, 40);
    }
};

TEST_F(LevelScreenPicture, TheMinimapScrollsWithTheCar) {
    car->localPosition = {-50, 0, 0};
    engine::TextureImage west = Frames(2);
    Save(west, "minimap-west");
    EXPECT_GT(Near(west, 0.05f, kWest), 1000);
    EXPECT_GT(Near(west, 0.75f, kWest), 1000) << "the whole view lies in the west half";
    car->localPosition = {0, 0, 0};
    engine::TextureImage middle = Frames(1);
    EXPECT_GT(Near(middle, 0.05f, kWest), 1000);
    EXPECT_GT(Near(middle, 0.75f, kEast), 1000) << "the border runs through the middle";
}

TEST_F(LevelScreenPicture, TheArrowPointsAlongTheCarsHeading) {
    // The arrow's tip lies ahead of the minimap's middle (960, 540).
    const engine::Rect above = Pixels({955, 518, 10, 8});
    const engine::Rect right = Pixels({974, 535, 8, 10});
    engine::TextureImage north = Frames(2);
    car->localRotation = engine::Quat::AngleAxis(90, {0, 1, 0});
    engine::TextureImage east = Frames(1);
    const engine::Color white{1, 1, 1, 1};
    EXPECT_GT(CountNear(north, above, white, 40), CountNear(east, above, white, 40));
    EXPECT_GT(CountNear(east, right, white, 40), CountNear(north, right, white, 40));
}

TEST_F(LevelScreenPicture, TheSteeringWheelTurnsWithTheFinger) {
    auto* wheel = Widget(engine, "Wheel", {100, 600, 400, 400})->AddComponent<engine::TouchControl>();
    wheel->kind = engine::TouchKind::Wheel;
    wheel->maxAngle = 90;
    engine::TextureImage straight = Frames(2);
    const engine::Rect box{100, 600, 400, 400};
    wheel->Press(box, 300, 600);
    wheel->Drag(box, 500, 800);  // a quarter turn: full lock
    engine::TextureImage turned = Frames(1);
    Save(turned, "steering-wheel-turned");
    const engine::Rect area = Pixels(box);
    EXPECT_GT(Compare(straight, turned, 60, &area).count, 300);
    EXPECT_EQ(Compare(straight, turned, 60, &area).outside, 0);
}

}  // namespace
}  // namespace render_test
