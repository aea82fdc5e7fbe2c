#pragma once
// The showroom's camera: it glides to the close-up of whichever panel is open (the wheel panel
// to the wheels, the plate panel to the plate...) and back to the whole car when none is. A
// pose is an empty object placed where the camera should stand, facing what it should see.
#include "game/core/script.h"

namespace game {

class ShowroomCamera : public Script {
public:
    engine::Ref<engine::GameObject> home;               // the pose that frames the whole car
    std::vector<engine::Ref<engine::GameObject>> panels;  // while panel i is shown, pose i is used
    std::vector<engine::Ref<engine::GameObject>> poses;
    float glide = 4;  // how quickly the camera closes on its pose, per second

    void Start() override;
    void LateUpdate() override;
    static void Describe(engine::Schema<ShowroomCamera>& s);

private:
    engine::GameObject* Pose() const;
};

}  // namespace game
