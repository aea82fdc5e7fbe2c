#pragma once
// A drift level's clock, running drift total and end volume. The run pays for its drift time
// and the time left when the player's car reaches the end: 5 per whole second of drifting and
// 2 per whole second left.
#include "engine/ui/text.h"
#include "game/core/script.h"
#include "game/core/wait_for_vehicle.h"
#include "game/modes/drift_this_way.h"

namespace game {

class EndDrift : public Script {
public:
    float DriftCounter = 0;  // drifting time of the run, s
    float TimeForLevel = 0;  // time left, s; starts at the level's time limit
    engine::Ref<engine::Text> GivedScore;
    engine::Ref<engine::Text> DriftShow;
    engine::Ref<engine::Text> TimeShow;
    engine::Ref<engine::GameObject> endPanel;
    engine::Ref<engine::GameObject> payCaption;  // the panel's label over a pay, not over the time-up message
    VehicleRef vehicle;
    bool finished = false;  // the player's car has reached the end
    // When given, the end takes the car only once the trail's last marker has been passed: on
    // a course that ends where it starts, the car would otherwise finish by backing up.
    engine::Ref<DriftThisWay> trail;

    static constexpr const char* kTimeUp = "ﺪﺷ ﻡﻮﻤﺗ ﺖﺘﻗﻭ";

    void Start() override;
    void Update() override;
    void OnTriggerEnter(const engine::Collision& other) override;

    void Drift();
    void TimeCounter();
    void End(std::string Endtext);
    // 5 × whole seconds drifted + 2 × whole seconds left; time past the limit costs nothing.
    static int Pay(float driftCounter, float timeForLevel);

    static void Describe(engine::Schema<EndDrift>& s);

private:
    void Finish();
};

}  // namespace game
