// The garage's rules, on the shipped "Garage" scene: dressing every car from its saved setup,
// browsing and buying, the cosmetic panels with preview and revert, and the upgrades.
#include <gtest/gtest.h>

#include "content/car_model.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/input_field.h"
#include "game/core/first_run.h"
#include "game/garage/garage.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;

// Opens the real garage scene on a fresh store and gives the tests short ways to look at it. The
// car table supplies the names for the first-run keys, a derived fixture may then change those
// keys, and only after that is the scene loaded and run for one frame. The tests call the garage's
// methods directly, then compare the store, the panels and the parts of the cars. Anything the
// garage does once a frame needs another frame before it can be checked.
struct GarageTest : ::testing::Test {
    Game g;
    game::Garage* garage = nullptr;

    // The gtest ASSERT macros return from the function they stand in, which must therefore return
    // void. As SetUp does nothing but call this, a fatal failure here also keeps the test body
    // from running.
    void Open() {
        std::vector<content::CarModel> cars;
        std::string error;
        ASSERT_TRUE(content::ReadCarTable(g.engine->assets(), cars, error)) << error;
        std::vector<std::string> names;
        for (auto& c : cars) names.push_back(c.name);
        game::InitialiseFirstRun(g.store(), 1920, 1080, names);
        Prepare();
        g.engine->LoadSceneNow("Garage");
        g.engine->Frame(1 / 60.f);
        garage = g.engine->FindObjectOfType<game::Garage>();
        ASSERT_NE(garage, nullptr);
    }
    // Runs after the first-run keys, so that it can overwrite them, and before the scene loads,
    // because the cars are dressed at scene start. It is called from SetUp and not from a
    // constructor, so a derived fixture's version is the one that runs.
    virtual void Prepare() {}
    void SetUp() override { Open(); }

    // True only if the object and all its parents are active, so a button inside a closed panel
    // counts as hidden. The path must exist, as the result is used without a check.
    bool Shown(const std::string& path) { return g.engine->FindPath(path)->activeInHierarchy(); }
    int Money() { return g.store().ReadInt("Money"); }
    void SetMoney(int m) { g.store().WriteInt("Money", m); }
    engine::GameObject* Car(const std::string& name) { return g.engine->FindPath("Showroom/" + name); }
    // Renderers shown under a car whose object carries the tag.
    int ShownWithTag(const std::string& car, const std::string& tag) {
        // The search includes inactive objects, because every car except the one on show is
        // switched off. What counts is each renderer's own switch, so a car can be checked without
        // browsing to it.
        int n = 0;
        for (auto* r : Car(car)->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject()->CompareTag(tag) && r->enabled()) ++n;
        return n;
    }
    // Returns the material of the first body part found, or null for a car without one. Callers
    // use it unchecked.
    engine::Material* BodyMaterial(const std::string& car) {
        for (auto* r : Car(car)->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject()->CompareTag("Body")) return r->material();
        return nullptr;
    }
    // Runs whole frames of 1/60 s until the time is covered, so 3.1 seconds come to about 186
    // frames.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.f) g.engine->Frame(1 / 60.f);
    }
    // The box and the text inside it must both be showing. The number is the position in this
    // list, and the same numbers are passed to Attention.
    bool Message(int i) {
        static const char* texts[] = {"Money", "Cap", "NoSpoiler"};
        return Shown("Canvas/AttentionMess") && Shown(std::string("Canvas/AttentionMess/") + texts[i]);
    }
};

// The prices form a second list that runs parallel to the cars, so position i must mean the same
// car in both. The sizes are asserted first because the loop indexes both lists by the table's
// length.
TEST_F(GarageTest, TheShowroomFollowsTheCarTable) {
    std::vector<content::CarModel> cars;
    std::string error;
    ASSERT_TRUE(content::ReadCarTable(g.engine->assets(), cars, error));
    ASSERT_EQ(garage->Cars.size(), cars.size());
    ASSERT_EQ(garage->CarPays.size(), cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(garage->Cars[i]->name(), cars[i].name);
        EXPECT_EQ(garage->CarPays[i], cars[i].price);
    }
    // Index 25, the last of the 26, is the material a car without underglow shows, and lower
    // places hold the cars' own glows. The textures must reach at least index 17, which is the
    // stock paint.
    EXPECT_EQ(garage->ShadowsMaterial.size(), 26u);
    EXPECT_GE(garage->tax.size(), 18u);
}

// A car dressed at scene start from what its keys say.
struct DressedGarageTest : GarageTest {
    // Car_2 gets a complete valid setup, and Car_4 gets values that point past every list. The
    // keys are the car's name followed directly by the setting's name.
    void Prepare() override {
        auto& s = g.store();
        s.WriteFloat("Car_2Red", 0.8f);
        s.WriteFloat("Car_2Green", 0.1f);
        s.WriteFloat("Car_2Blue", 0.2f);
        s.WriteInt("Car_2Cl", 3);
        s.WriteText("Car_2Wh", "Wheel3");
        s.WriteText("Car_2sp", "Spoiler5");
        s.WriteText("Car_2Pelak", "MAHSA 7");
        s.WriteInt("Car_2Shadow", 1);
        s.WriteFloat("Car_2Shadow_G", 1.f);
        // Values a damaged or older store may hold.
        s.WriteInt("Car_4Cl", 99);
        s.WriteText("Car_4Wh", "Wheel9");
        s.WriteText("Car_4sp", "Spoiler99");
        s.WriteInt("ChooseCar", 42);
    }
};

// Dressing happens for the whole showroom and not just for the car on show: Car_2 and Car_4 are
// checked while Zerar is the active one.
TEST_F(DressedGarageTest, EveryCarShowsItsSavedSetupAndBadValuesFallBackWithoutWrites) {
    EXPECT_EQ(ShownWithTag("Car_2", "Wheel3"), 4);
    EXPECT_EQ(ShownWithTag("Car_2", "Wheel1"), 0);
    EXPECT_EQ(ShownWithTag("Car_2", "Spoiler5"), 1);
    engine::Material* body = BodyMaterial("Car_2");
    EXPECT_EQ(body->mainTexture, garage->tax[3]);
    EXPECT_EQ(body->color, (engine::Color{0.8f, 0.1f, 0.2f, 1}));
    for (auto* label : Car("Car_2")->GetComponentsInChildren<engine::TextMesh>(true)) EXPECT_EQ(label->text, "MAHSA 7");
    auto* glow = Car("Car_2")->GetComponentInChildren<engine::Projector>(true);
    EXPECT_EQ(glow->material.Get(), garage->ShadowsMaterial[2].Get()) << "the third car's own underglow";
    // Only the green share was stored, as 1, so red and blue are zero.
    EXPECT_EQ(glow->material->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(Car("Zerar")->GetComponentInChildren<engine::Projector>(true)->material.Get(),
              garage->ShadowsMaterial[25].Get());

    // Here a texture index of 99 falls back to the first texture, whereas in a level the same
    // value leaves the template's texture alone.
    EXPECT_EQ(BodyMaterial("Car_4")->mainTexture, garage->tax[0]);
    EXPECT_EQ(ShownWithTag("Car_4", "Wheel1"), 4) << "stock wheels for a style the car lacks";
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(ShownWithTag("Car_4", "Spoiler" + std::to_string(i)), 0);

    EXPECT_EQ(garage->CarNumber, 0) << "a chosen car outside the list shows the first";
    EXPECT_TRUE(Car("Zerar")->activeSelf());
    EXPECT_EQ(g.store().ReadInt("ChooseCar"), 42) << "and writes nothing";
    EXPECT_TRUE(g.engine->log().Contains("error: garage: the chosen car 42 is not in the showroom; showing the first"));
}

// Starting at position 1, two steps back give 0 and then 0 again. Going forward, the loop makes
// two calls more than there are cars, so it runs into the end as well. On the way the choice moves
// from 0 to 1 and stays there, because the later cars are not owned.
TEST_F(GarageTest, BrowsingStopsAtTheEndsAndOnlyOwnedCarsAreChosen) {
    ASSERT_EQ(garage->CarNumber, 1);
    garage->PastCar();
    garage->PastCar();
    EXPECT_EQ(garage->CarNumber, 0) << "no wrap-around";
    EXPECT_EQ(g.store().ReadInt("ChooseCar"), 0);
    for (size_t i = 0; i < garage->Cars.size() + 2; ++i) garage->NextCar();
    EXPECT_EQ(garage->CarNumber, static_cast<int>(garage->Cars.size()) - 1);
    EXPECT_EQ(g.store().ReadInt("ChooseCar"), 1) << "the last owned car shown stays chosen";
    EXPECT_TRUE(Shown("Canvas/BuyPanel"));
    EXPECT_FALSE(Shown("Canvas/UpPanel"));
    // Each active car adds one, so the sum shows that the previous car is hidden whenever another
    // is shown.
    int shown = 0;
    for (auto& car : garage->Cars) shown += car->activeSelf();
    EXPECT_EQ(shown, 1);
}

TEST_F(GarageTest, ACarCostsExactlyItsPrice) {
    garage->NextCar();  // Car_2, not owned
    const int price = garage->CarPays[2];
    SetMoney(price - 1);
    // The count is taken after SetMoney, which is itself a write. Comparing it afterwards catches
    // even a write that would store the same value again.
    uint64_t writes = g.store().store().writeCount();
    garage->BuyCar();
    EXPECT_TRUE(Message(0));
    EXPECT_EQ(g.store().store().writeCount(), writes) << "a refusal writes nothing";
    SetMoney(price);
    garage->BuyCar();
    EXPECT_EQ(Money(), 0);
    // Ownership is kept under the car's bare name, and buying also makes the car the chosen one.
    EXPECT_EQ(g.store().ReadInt("Car_2"), 1);
    EXPECT_EQ(g.store().ReadInt("ChooseCar"), 2);
    EXPECT_TRUE(Shown("Canvas/UpPanel"));
    g.engine->Frame(1 / 60.f);
    EXPECT_EQ(garage->MoneyShow->text, "0") << "the new balance shows on the next frame";
}

TEST_F(GarageTest, StepUpgradesStopAtTheirCapsAndMoneyIsCheckedFirst) {
    // Each case sets its own stored level and money, so none depends on the one before. A motor at
    // 40 goes up by 20 to the cap of 60, and nitro at 150 goes up by 50 to 200. At the cap with
    // enough money the cap message appears, but at the cap with one unit too little the money
    // message wins, which fixes the order of the two checks.
    struct Case {
        void (*buy)(game::Garage&);
        const char* key;
        float stored;
        int money;
        int message;  // -1: bought
        float after;
    };
    const int motor = garage->MotorPay, nitro = garage->NitroPay;
    const Case cases[] = {
        {[](game::Garage& g) { g.UpMotor(); }, "Car_20Motor", 40, motor, -1, 60},
        {[](game::Garage& g) { g.UpMotor(); }, "Car_20Motor", 60, motor, 1, 60},
        {[](game::Garage& g) { g.UpMotor(); }, "Car_20Motor", 60, motor - 1, 0, 60},
        {[](game::Garage& g) { g.Nitro(); }, "Car_20Nitro", 150, nitro, -1, 200},
        {[](game::Garage& g) { g.Nitro(); }, "Car_20Nitro", 200, nitro, 1, 200},
    };
    for (const Case& c : cases) {
        g.store().WriteFloat(c.key, c.stored);
        SetMoney(c.money);
        // The confirmation is asked for before buying, so that the later check on the panel has
        // something to tell.
        garage->motoreSurev();
        c.buy(*garage);
        EXPECT_EQ(g.store().ReadFloat(c.key), c.after) << c.key << " from " << c.stored;
        EXPECT_EQ(Money(), c.message < 0 ? 0 : c.money) << c.key << " from " << c.stored;
        if (c.message >= 0) {
            EXPECT_TRUE(Message(c.message)) << c.key << " from " << c.stored;
        }
        EXPECT_FALSE(Shown("Canvas/SurePanel")) << "every outcome closes the confirmation";
        // A message stays for about three seconds. Waiting it out stops the box of one case from
        // satisfying the check of the next.
        Frames(3.1f);
    }
}

TEST_F(GarageTest, TheFirstNitroStepFitsNitroOnTheShownCar) {
    g.engine->Frame(1 / 60.f);
    EXPECT_TRUE(Shown("Canvas/UpPanel/Performance/NitroNo"));
    SetMoney(garage->NitroPay);
    garage->Nitro();
    // The marker is brought up to date during a frame, so the purchase cannot be seen on it before
    // this call.
    g.engine->Frame(1 / 60.f);
    EXPECT_FALSE(Shown("Canvas/UpPanel/Performance/NitroNo"));
}

// The sliders act on the car at once but not on the store, which is what lets BackSpring take the
// old values from there. One purchase covers the whole setup: the price is taken once and all the
// values are written, including those that were not moved.
TEST_F(GarageTest, SuspensionPreviewsAreUndoneUnlessBought) {
    auto* car = Car("Car_20")->GetComponent<engine::VehicleController>();
    garage->SpringButton();
    garage->SpringFront(0.25f);
    garage->SpringRear(0.2f);
    garage->Degress(-4);
    EXPECT_EQ(car->FL->suspensionDistance, 0.25f);
    EXPECT_EQ(car->RR->suspensionDistance, 0.2f);
    garage->BackSpring();
    EXPECT_EQ(car->FL->suspensionDistance, 0.1f);
    EXPECT_EQ(car->RR->suspensionDistance, 0.1f);
    EXPECT_EQ(g.store().ReadFloat("Car_20FSus"), 0.1f);

    garage->SpringButton();
    garage->SpringRear(0.2f);
    SetMoney(garage->SpringPay);
    garage->BuySpring();
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(g.store().ReadFloat("Car_20RSus"), 0.2f);
    EXPECT_EQ(g.store().ReadFloat("Car_20FSus"), 0.1f) << "the unmoved values are stored as loaded";
    garage->SpringButton();
    // One unit short of the price, so the refusal is due to money alone, yet it uses the message
    // that the step upgrades show for a reached cap.
    SetMoney(garage->SpringPay - 1);
    garage->BuySpring();
    EXPECT_TRUE(Message(1)) << "the setup's money message is number 1";
}

// A preview changes only what the car shows, and the store changes on buying. The buy button
// compares the previewed style with the saved one, so picking the style already fitted offers
// nothing to pay for.
TEST_F(GarageTest, WheelsAndSpoilersPreviewSellAndRevert) {
    garage->WheelUp();
    garage->ChangWheel("Wheel1");
    EXPECT_FALSE(Shown("Canvas/WheelPanel/Buy")) << "the saved style needs no buying";
    garage->ChangWheel("Wheel4");
    EXPECT_TRUE(Shown("Canvas/WheelPanel/Buy"));
    EXPECT_EQ(ShownWithTag("Car_20", "Wheel4"), 4);
    EXPECT_EQ(ShownWithTag("Car_20", "Wheel1"), 0);
    garage->BackWh();
    EXPECT_EQ(ShownWithTag("Car_20", "Wheel1"), 4) << "leaving puts the saved style back";

    garage->WheelUp();
    garage->ChangWheel("Wheel2");
    SetMoney(garage->WheelPay);
    garage->BuyWheel();
    EXPECT_EQ(g.store().ReadText("Car_20Wh"), "Wheel2");
    EXPECT_EQ(Money(), 0);

    garage->SpoilerUP();
    garage->SpoilerChange("Spoiler7");
    EXPECT_EQ(ShownWithTag("Car_20", "Spoiler7"), 1);
    // The text 0 stands for no spoiler. It is previewed, paid for and stored like any other
    // choice.
    garage->SpoilerChange("0");
    EXPECT_EQ(ShownWithTag("Car_20", "Spoiler7"), 0);
    SetMoney(garage->SpoilerPay);
    garage->BuySpoiler();
    EXPECT_EQ(g.store().ReadText("Car_20sp"), "0") << "no spoiler is a purchase too";
    EXPECT_EQ(Money(), 0);
}

// Leaving the panel treats the two halves of the paint differently. The texture returns to the
// saved number 17, but the picked colour is written to the store although nothing was bought.
TEST_F(GarageTest, PaintRestoresTheTextureButKeepsThePickedColourForFree) {
    // Plenty of money, so that a charge would go through and show up in the balance.
    SetMoney(1000000);
    garage->ClButton();
    g.engine->Frame(1 / 60.f);  // the picker opens on the car's colour
    garage->ChangColor(5);
    EXPECT_EQ(BodyMaterial("Car_20")->mainTexture, garage->tax[5]);
    g.engine->FindPath("Canvas/PaintPanel/Picker")->GetComponent<engine::ColorPicker>()->SetColor({0.1f, 0.5f, 0.9f, 1});
    g.engine->Frame(1 / 60.f);
    EXPECT_EQ(BodyMaterial("Car_20")->color, (engine::Color{0.1f, 0.5f, 0.9f, 1})) << "the paint follows the picker";
    garage->BackCl();
    EXPECT_EQ(BodyMaterial("Car_20")->mainTexture, garage->tax[17]);
    EXPECT_EQ(g.store().ReadFloat("Car_20Blue"), 0.9f);
    EXPECT_EQ(g.store().ReadInt("Car_20Cl"), 17);
    EXPECT_EQ(Money(), 1000000);
}

// The paint follows the picker and leaving saves the colour, so a picker that opened on a colour
// of its own would repaint the car for good. Opening and closing without touching it must keep
// 0.295.
TEST_F(GarageTest, ThePaintPanelOpensOnTheCarsOwnColour) {
    garage->ClButton();
    g.engine->Frame(1 / 60.f);
    EXPECT_EQ(BodyMaterial("Car_20")->color, (engine::Color{0.295f, 0.295f, 0.295f, 1}));
    garage->BackCl();
    EXPECT_EQ(g.store().ReadFloat("Car_20Red"), 0.295f);
}

TEST_F(GarageTest, UnderglowBuysWhatIsShownAndClosingShowsWhatIsStored) {
    garage->Shadow_Open();
    garage->Shadow_Bool(1);
    // The picker needs this frame to open before a colour is put into it, and the next one carries
    // the colour to the glow.
    g.engine->Frame(1 / 60.f);
    g.engine->FindPath("Canvas/ShadowPanel/Picker")->GetComponent<engine::ColorPicker>()->SetColor({1, 0, 1, 1});
    g.engine->Frame(1 / 60.f);
    auto* glow = Car("Car_20")->GetComponentInChildren<engine::Projector>(true);
    EXPECT_EQ(glow->material->color, (engine::Color{1, 0, 1, 1}));
    garage->Shadow_Close();
    // Reading through the projector again matters here, because closing swaps the whole material
    // and does not just reset its colour.
    EXPECT_EQ(glow->material.Get(), garage->ShadowsMaterial[25].Get()) << "tried, not bought";

    garage->Shadow_Open();
    garage->Shadow_Bool(0);
    SetMoney(garage->ShadowPay);
    garage->Shadow_Buy();
    EXPECT_EQ(g.store().ReadInt("Car_20Shadow"), 0);
    EXPECT_EQ(Money(), 0) << "switching it off is bought too";
    // The first purchase left a balance of zero, so the second is refused for lack of money.
    garage->Shadow_Buy();
    EXPECT_TRUE(Message(0));
    EXPECT_FALSE(Shown("Canvas/ShadowPanel/Buy"));
}

TEST_F(GarageTest, PlatesShowTheTypedTextAndKeepOnlyWhatWasBought) {
    auto labels = Car("Car_20")->GetComponentsInChildren<engine::TextMesh>(true);
    auto* input = g.engine->FindPath("Canvas/PelakPanel/Input")->GetComponent<engine::InputField>();
    garage->Pelak_Open();
    // Setting the text reaches the plates straight away, without a frame in between.
    input->SetText("DRIFT 1");
    for (auto* l : labels) EXPECT_EQ(l->text, "DRIFT 1");
    garage->Pelak_Close();
    for (auto* l : labels) EXPECT_EQ(l->text, "Kestraline");

    garage->Pelak_Open();
    // Calling the edit method directly goes around the input field and its length limit, so the
    // garage has to cut the text itself. The first ten characters, spaces included, are A PLATE
    // FA.
    garage->Pelak_Edit("A PLATE FAR TOO LONG");
    SetMoney(garage->PelakPay);
    garage->Pelak_Buy();
    const std::string stored = g.store().ReadText("Car_20Pelak");
    EXPECT_EQ(stored, "A PLATE FA") << "no text past the field's limit is stored";
    garage->Pelak_Close();
    for (auto* l : labels) EXPECT_EQ(l->text, stored);
}

TEST_F(GarageTest, TappingTheWheelsOpensTheWheelPanelAndADragDoesNot) {
    g.engine->FindPath("Canvas/HelpPanel")->SetActive(false);
    Frames(0.5f);
    auto* camera = g.engine->FindObjectOfType<engine::Camera>();
    // The target is worked out from the camera as it stands after the half second above, in the
    // same screen coordinates the pointer uses.
    engine::Vec3 wheels = camera->WorldToScreenPoint(g.engine->FindPath("Choices/FrontWheels")->position());
    engine::Input& input = g.engine->input();
    // Press, move and release each get a frame of their own, so the garage sees them as separate
    // events. Equal start and end positions make a tap, different ones a drag.
    auto press = [&](float x0, float x1) {
        input.SetWorldPointer(x0, wheels.y);
        input.SetButton(engine::button::kWorldPress, true);
        g.engine->Frame(1 / 60.f);
        input.SetWorldPointer(x1, wheels.y);
        g.engine->Frame(1 / 60.f);
        input.SetButton(engine::button::kWorldPress, false);
        g.engine->Frame(1 / 60.f);
    };
    // The drag ends exactly on the wheels, so letting go over the target is not enough to open the
    // panel.
    press(wheels.x + 200, wheels.x);
    EXPECT_FALSE(Shown("Canvas/WheelPanel")) << "a drag turns the stage";
    press(wheels.x, wheels.x);
    EXPECT_TRUE(Shown("Canvas/WheelPanel"));
}

// The first message is due to end at about 3 seconds. The second comes at 2 seconds and does not
// extend that time, so at 3.1 seconds the box is gone after showing it for only 1.1.
TEST_F(GarageTest, AnEarlierMessageStillHidesTheBoxWhenItsTimeIsUp) {
    garage->Attention(0);
    Frames(2);
    garage->Attention(1);
    Frames(1.1f);
    EXPECT_FALSE(Shown("Canvas/AttentionMess"));
}

}  // namespace
