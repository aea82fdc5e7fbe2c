#pragma once
// Money changes: read "Money", add, write it back. The sum saturates at the limits of the
// stored integer instead of wrapping a rich player's balance around to a debt.
#include "game/core/progress_store.h"

namespace game {

void AddMoney(ProgressStore& store, long long amount);
// A score cut toward zero to whole money; a score no int can hold pays nothing.
int WholeMoney(float score);

}  // namespace game
