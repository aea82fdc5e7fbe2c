#pragma once
// The values a new installation starts with, written when the main menu starts and
// "ChooseCar" is missing. It writes "ChooseCar", so it runs once per installation; and it
// is saved as one whole, so a crash part-way cannot leave a half-filled store behind that
// would never be completed.
#include <string>
#include <vector>

namespace game {

class ProgressStore;

// `cars` is the main menu's car-name list, in its order. True when it ran.
bool InitialiseFirstRun(ProgressStore& store, int screenWidth, int screenHeight, const std::vector<std::string>& cars);

}  // namespace game
