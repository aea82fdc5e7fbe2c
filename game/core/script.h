#pragma once
// The base of the game's scene scripts: an engine component with the game's own helpers.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/seq/timed_sequence.h"

namespace engine {
class VehicleController;
}

namespace game {

class ProgressStore;

using engine::TimedSequence;
using engine::Wait;

class Script : public engine::Component {
protected:
    ProgressStore& Store() const;
    void LoadScene(const std::string& name) const { engine().LoadScene(name); }
    engine::Random& Random() const { return engine().random(); }
    // Shows or hides a scene object the scene may have left unset.
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    }
    // How a component binds to the player's car (game/core/wait_for_vehicle.h): run it with
    // StartSequence, so that it ends with the component.
    TimedSequence WaitForVehicle(engine::Ref<engine::VehicleController>* vehicle, float seconds = 1);
};

}  // namespace game
