#pragma once
// The preview garage: browse the cars, try wheel styles, spoilers and body textures in camera
// close-ups, and buy parts against a money counter of its own that is never saved. Only the
// shown car's number outlives the scene (under "carnumber", which the race spawner reads).
#include "engine/ui/text.h"
#include "game/core/script.h"

namespace game {

class Garaget : public Script {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef mm;  // the parent of the wheel models; none: the shown car's own
    std::string current;
    std::string currentw;
    std::string Wheelbuy;
    ObjectRef WheelOption, MainMenu, SpoilerOPtion, TextrueOption, ColorOption;
    ObjectRef buycarpanel;
    std::vector<ObjectRef> cars;
    int Mony = 0;
    int buy = 0;
    std::vector<std::string> Body;  // body textures
    engine::Ref<engine::Text> MonyText;  // shows the money counter
    // Names of the objects it looks for: the camera with the close-up animator, and below
    // the shown car the parents of the spoiler and wheel models and the body.
    std::string cameraName = "Camera";
    std::string spoilersName = "Spoilers";
    std::string wheelModelsName = "Wheel Models";
    std::string bodyName = "Body";
    std::string stockWheels = "Wheel1";  // what each car stands on when the scene starts

    void Start() override;
    void Update() override;

    void changcar(int work);
    void ChangCam(int work);
    void ChangeWheel(std::string Wheelnames);
    void ChangeSpolier(std::string Spoilernames);
    void ChangTextrue(int color);
    void ChangColor(int color);
    void Buy();
    // Closes the texture or colour menu and shows the main bar again.
    void CloseOption(engine::GameObject* option);

    static void Describe(engine::Schema<Garaget>& s);

private:
    void ShowCar(int index, bool shown);
    engine::GameObject* ShownCar() const;
    engine::GameObject* Part(const std::string& name) const;
    engine::GameObject* WheelParent() const;
    void SetCloseUp(const char* parameter, bool on);
    void PaintBody(bool on);
};

}  // namespace game
