/*
 * Thin forwarding to the store; its reporter holds the engine by reference, so the engine must
 * outlive its messages.
 */
#include "engine/store/store_system.h"

namespace engine {

StoreSystem::StoreSystem(Engine& engine) {
    store_.SetReporter([&engine](const std::string& line) { engine.log().Error(line); });
}

KeyValueStore::OpenStatus StoreSystem::Open(const std::string& path) { return store_.Open(path); }

void StoreSystem::OnSceneLoaded(Engine&) { store_.Checkpoint(); }

}  // namespace engine
