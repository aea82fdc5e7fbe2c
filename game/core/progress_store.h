#pragma once
// The game's saved progress: one key-value store that every script reads and writes by
// single keys (names in game/core/keys.h). A missing key reads 0, 0.0 or "". Every write is
// saved at once; there is no save step.
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/store/key_value_store.h"

namespace game {

class ProgressStore : public engine::EngineSystem {
public:
    explicit ProgressStore(engine::KeyValueStore& store) : store_(store) {}
    ~ProgressStore() override;

    // The engine's store. An engine set up without one (a test's) gets a store in memory.
    static ProgressStore& Of(engine::Engine& engine);

    int ReadInt(std::string_view key) const { return store_.ReadInt(key); }
    float ReadFloat(std::string_view key) const { return store_.ReadFloat(key); }
    std::string ReadText(std::string_view key) const { return store_.ReadText(key); }
    bool Contains(std::string_view key) const { return store_.Contains(key); }
    void WriteInt(std::string_view key, int value) { store_.WriteInt(key, value); }
    void WriteFloat(std::string_view key, float value) { store_.WriteFloat(key, value); }
    void WriteText(std::string_view key, std::string_view value) { store_.WriteText(key, value); }

    // Writes between these two are saved together or not at all.
    void BeginBatch() { store_.BeginBatch(); }
    void CommitBatch() { store_.CommitBatch(); }

    engine::KeyValueStore& store() { return store_; }

private:
    engine::KeyValueStore& store_;
};

}  // namespace game
