// Pictures of the shipped main menu: its buttons read where their rectangles are, and a
// press in the window reaches the same handlers as a scenario's click.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

class MainMenuPicture : public WindowFixture {
protected:
    void SetUp() override {
        SetUpGame();
        OpenWindow();
        engine.LoadSceneNow(app::kMenuScene);
    }
    // Every shown button's label: the Text on the button or on a child.
    std::vector<engine::Text*> Labels() {
        std::vector<engine::Text*> out;
        for (engine::Button* b : engine.FindObjectsOfType<engine::Button>())
            for (engine::Text* t : b->gameObject()->GetComponentsInChildren<engine::Text>())
                if (!t->text.empty()) out.push_back(t);
        return out;
    }
};

TEST_F(MainMenuPicture, ButtonLabelsShowInsideTheirRectangles) {
    engine::TextureImage menu = Frames(3);
    Save(menu, "main-menu");
    EXPECT_GT(LumaSpread(menu), 8) << "the picture is blank";
    std::vector<engine::Text*> labels = Labels();
    ASSERT_GE(labels.size(), 3u);
    for (engine::Text* label : labels) {
        engine::Rect r = Pixels(label->GetComponent<engine::RectTransform>()->CanvasRect());
        EXPECT_GT(CountNear(menu, r, label->color, 40), 8) << "'" << label->text << "' cannot be seen";
        std::string text = label->text;
        label->text.clear();
        engine::TextureImage blank = Frames(1);
        label->text = text;
        // Letters may reach a little past the box, never far.
        engine::Rect slack{r.x - 4, r.y - 4, r.width + 8, r.height + 8};
        Difference d = Compare(blank, menu, 40, &slack);
        EXPECT_GT(d.count, 8) << "'" << text << "' draws nothing";
        EXPECT_EQ(d.outside, 0) << "'" << text << "' draws outside its rectangle";
    }
}

TEST_F(MainMenuPicture, APressInTheWindowGoesThroughTheButton) {
    Frames(2);
    engine::GameObject* settings = engine.FindPath("Canvas/SettingsPanel");
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->activeSelf());
    engine::GameObject* button = engine.FindPath("Canvas/MainPanel/Settings");
    ASSERT_NE(button, nullptr);
    engine::Rect r = button->GetComponent<engine::RectTransform>()->CanvasRect();
    float x = r.x + r.width / 2, y = r.y + r.height / 2;
    window->pointer().Down(engine, desktop::CanvasPointer::kMouse, x, y);
    window->pointer().Up(engine, desktop::CanvasPointer::kMouse, x, y);
    Frames(1);
    EXPECT_TRUE(settings->activeSelf());
    Save(window->Capture(), "main-menu-settings");
}

}  // namespace
}  // namespace render_test
