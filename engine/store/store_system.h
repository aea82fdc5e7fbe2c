#pragma once
// The engine's saved-progress store as a part of the frame: it owns the KeyValueStore, sends
// the store's messages to the engine log, and folds the write-ahead log into the file at
// every scene load, where a pause does not show.
#include <string>

#include "engine/core/engine.h"
#include "engine/store/key_value_store.h"

namespace engine {

class StoreSystem : public EngineSystem {
public:
    // Messages go to the engine log as errors (and so to standard error, once).
    explicit StoreSystem(Engine& engine);
    // The store's open status: the caller decides whether the game can go on.
    KeyValueStore::OpenStatus Open(const std::string& path);

    KeyValueStore& store() { return store_; }
    const KeyValueStore& store() const { return store_; }

    void OnSceneLoaded(Engine& engine) override;

private:
    KeyValueStore store_;
};

}  // namespace engine
