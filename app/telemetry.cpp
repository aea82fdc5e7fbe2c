/*
 * Writes a CSV row at the end of each frame once Open has succeeded. A row is built in pieces,
 * first time and scene, then the car, then chain time and money, and the pieces must keep the
 * order and number of columns in the header that Open writes.
 */
#include "app/telemetry.h"

#include <cerrno>
#include <cstring>

#include "engine/vehicle/vehicle_controller.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/scoring/drift_chain.h"

namespace app {

Telemetry::~Telemetry() {
    if (file_) std::fclose(file_);
}

bool Telemetry::Open(const std::string& path, std::string& error) {
    // Mode "w" empties an existing file, so an earlier run's rows are lost.
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the telemetry file '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::fputs("time,scene,x,y,z,speed_kmh,rr_slip,drifting,chain_time,money\n", file_);
    return true;
}

// A frame without a player's car (menus, loading) still gets its row, with empty car columns.
void Telemetry::EndOfFrame(engine::Engine& engine) {
    if (!file_) return;
    const int money = game::ProgressStore::Of(engine).ReadInt(game::key::Money);
    std::string scene = engine.sceneName();
    for (char& c : scene)
        if (c == ',' || c == '"' || c == '\n' || c == '\r') c = ' ';
    std::fprintf(file_, "%.4f,%s,", engine.time().time, scene.c_str());
    engine::VehicleController* car = engine::VehicleController::ActivePlayerCar(engine);
    if (car) {
        const engine::Vec3 p = car->rigidbody() ? car->rigidbody()->position() : car->gameObject()->position();
        std::fprintf(file_, "%.3f,%.3f,%.3f,%.2f,%.4f,%d,", p.x, p.y, p.z, car->speed, car->driftAngle,
                     car->isDrifting ? 1 : 0);
    } else {
        // Six commas stand for the six car columns, x to drifting, so chain_time and money stay in
        // place.
        std::fputs(",,,,,,", file_);
    }
    // Stays 0 when no scorer qualifies; if several do, the last one found wins.
    float chain = 0;
    for (game::DriftChain* scorer : engine.FindObjectsOfType<game::DriftChain>())
        if (scorer->isActiveAndEnabled() && scorer->test) chain = scorer->TimeCount;
    std::fprintf(file_, "%.3f,%d\n", chain, money);
}

}  // namespace app
