/*
 * Changes the stored balance through 64-bit sums and cuts float scores to ints.
 */
#include "game/core/money.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/keys.h"

namespace game {

void AddMoney(ProgressStore& store, long long amount) {
    constexpr long long kMax = std::numeric_limits<int>::max();
    constexpr long long kMin = std::numeric_limits<int>::min();
    const long long sum = std::clamp(static_cast<long long>(store.ReadInt(key::Money)) + amount, kMin, kMax);
    store.WriteInt(key::Money, static_cast<int>(sum));
}

int WholeMoney(float score) {
    // The negated test also rejects NaN. As a float the int maximum rounds up to 2147483648, so
    // the comparison must stay strict.
    if (!(std::fabs(score) < static_cast<float>(std::numeric_limits<int>::max()))) return 0;
    return static_cast<int>(std::trunc(score));
}

}  // namespace game
