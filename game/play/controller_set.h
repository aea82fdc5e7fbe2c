#pragma once
// The on-screen control layouts: shows the one the player chose, keeps a new choice, and
// shows the nitro buttons once the car is known to have nitro.
#include "engine/ui/dropdown.h"
#include "game/core/script.h"

namespace game {

class Controller_set : public Script {
public:
    std::vector<engine::Ref<engine::GameObject>> Nitro_Keys;
    std::vector<engine::Ref<engine::GameObject>> ControllType;  // the position is the control type
    engine::Ref<engine::Dropdown> Setter_DropDown;

    void Start() override;
    void Control(int type);
    TimedSequence Nitro_Key();

    static void Describe(engine::Schema<Controller_set>& s);

private:
    int Known(int type) const;
    void Show(int type);
};

}  // namespace game
