#include "game/garage/garage_choice.h"

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace game {

void Garage_Choice::CallMethod(std::string Method) { engine::CallHandler(*gameObject(), Method, engine::Arg::None()); }

Garage_Choice* Garage_Choice::P_Choice(engine::Engine& engine, float x, float y) {
    auto* camera = engine.FindObjectOfType<engine::Camera>();
    auto* world = engine::physics::World(engine);
    if (!camera || !world) return nullptr;
    engine::RaycastHit hit;
    engine::RaycastQuery query;
    query.hitTriggers = true;
    if (!world->Raycast(camera->ScreenPointToRay(x, y), engine::kUnlimited, hit, query) || !hit.gameObject) return nullptr;
    return hit.gameObject->GetComponent<Garage_Choice>();
}

void Garage_Choice::Describe(engine::Schema<Garage_Choice>& s) {
    s.Doc("a tappable part of the garage scene that opens a garage panel");
    s.Field("MethodName", &Garage_Choice::MethodName, "the garage handler a tap calls");
    s.Handler("CallMethod", &Garage_Choice::CallMethod);
}

}  // namespace game
