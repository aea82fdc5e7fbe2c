// The shipped main menu with a panel open: the menu beneath is dimmed and takes no press,
// the back key closes the panel in front, and Exit asks before the game quits.
#include "engine/ui/modal_panel.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

class MenuPanelPicture : public WindowFixture {
protected:
    void SetUp() override {
        SetUpGame();
        OpenWindow();
        engine.LoadSceneNow(app::kMenuScene);
        Frames(2);
    }
    engine::GameObject* Find(const char* path) {
        engine::GameObject* o = engine.FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    engine::Rect CanvasRect(const char* path) { return Find(path)->GetComponent<engine::RectTransform>()->CanvasRect(); }
    // A press and release in the middle of the object's rectangle, as a mouse gives it.
    void Tap(const char* path) {
        engine::Rect r = CanvasRect(path);
        TapAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void TapAt(float x, float y) {
        window->pointer().Down(engine, desktop::CanvasPointer::kMouse, x, y);
        window->pointer().Up(engine, desktop::CanvasPointer::kMouse, x, y);
        Frames(1);
    }
};

TEST_F(MenuPanelPicture, APanelBlocksAPressOnTheMenuBeneathItAndDimsIt) {
    engine::TextureImage menu = Frames(1);
    const engine::Rect exit = CanvasRect("Canvas/MainPanel/Exit");
    Tap("Canvas/MainPanel/Play");
    engine::GameObject* panel = Find("Canvas/LevelChange");
    ASSERT_TRUE(panel->activeSelf());
    engine::TextureImage open = Frames(2);
    Save(open, "menu-panel");

    // The Exit button peeks out below the panel: dimmed, and deaf to a double press.
    const engine::Rect exitPixels = Pixels(exit);
    Difference d = Compare(menu, open, 12, &exitPixels);
    EXPECT_GT(d.darker, int(exitPixels.width * exitPixels.height * 0.5f)) << "the menu beneath is not dimmed";
    ASSERT_FALSE(CanvasRect("Canvas/LevelChange").Contains(exit.x + exit.width / 2, exit.y + exit.height - 4));
    for (int i = 0; i < 2; ++i) TapAt(exit.x + exit.width / 2, exit.y + exit.height - 4);
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_FALSE(Find("Canvas/ExitConfirm")->activeSelf());
    EXPECT_TRUE(panel->activeSelf());

    // The back key closes the panel through its own Back button; then the menu answers again.
    EXPECT_TRUE(window->pointer().Back(engine));
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::ModalPanel::Top(engine), nullptr);
    Tap("Canvas/MainPanel/Settings");
    EXPECT_TRUE(Find("Canvas/SettingsPanel")->activeSelf());
}

TEST_F(MenuPanelPicture, ExitAsksBeforeTheGameQuits) {
    Tap("Canvas/MainPanel/Exit");
    EXPECT_FALSE(engine.quitRequested());
    engine::GameObject* ask = Find("Canvas/ExitConfirm");
    ASSERT_TRUE(ask->activeSelf());
    Save(Frames(1), "menu-exit");
    Tap("Canvas/ExitConfirm/Stay");
    EXPECT_FALSE(ask->activeSelf());
    EXPECT_FALSE(engine.quitRequested());

    Tap("Canvas/MainPanel/Exit");
    EXPECT_TRUE(window->pointer().Back(engine)) << "the back key is the same as Stay";
    EXPECT_FALSE(ask->activeSelf());
    EXPECT_FALSE(engine.quitRequested());

    Tap("Canvas/MainPanel/Exit");
    Tap("Canvas/ExitConfirm/Quit");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuPanelPicture, EveryShownPanelOfTheMenuClosesWithTheBackKey) {
    for (engine::ModalPanel* panel : engine.FindObjectsOfTypeAll<engine::ModalPanel>()) {
        engine::GameObject* o = panel->gameObject();
        EXPECT_NE(panel->closeButton.Get(), nullptr) << o->name();
        o->SetActive(true);
        Frames(1);
        EXPECT_EQ(engine::ModalPanel::Top(engine), panel) << o->name();
        EXPECT_TRUE(window->pointer().Back(engine)) << o->name();
        Frames(1);
        EXPECT_FALSE(o->activeSelf()) << o->name() << " stays open";
        if (engine.quitRequested()) FAIL() << o->name() << " quit the game";
    }
}

}  // namespace
}  // namespace render_test
