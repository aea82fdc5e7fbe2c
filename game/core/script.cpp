/*
 * Gives scripts their engine's progress store, created on first use if absent.
 */
#include "game/core/script.h"

#include "game/core/progress_store.h"

namespace game {

ProgressStore& Script::Store() const { return ProgressStore::Of(engine()); }

}  // namespace game
