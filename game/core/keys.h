#pragma once
// Every key the game keeps in its ProgressStore. Global keys are fixed names; per-car keys
// are the car's CarName followed by a suffix, with nothing between them ("Car_20" + "Red" is
// "Car_20Red"). The global "Shadow" (shadows setting) and a car's "Shadow" (its underglow)
// are different keys.
#include <string>
#include <string_view>

namespace game {

namespace key {
inline constexpr std::string_view ChooseCar = "ChooseCar";  // index of the chosen car; missing before the first run
inline constexpr std::string_view Money = "Money";
inline constexpr std::string_view Place = "Place";  // the scene the loading screen loads next
inline constexpr std::string_view Mode = "Mode";    // "OpenWorld", "DriftMode" or "RacingMode"
inline constexpr std::string_view DriftLevels = "DriftLevels";
inline constexpr std::string_view RacingLevel = "RacingLevel";
inline constexpr std::string_view DriftLevellock = "DriftLevellock";
inline constexpr std::string_view RaceLevellock = "RaceLevellock";
inline constexpr std::string_view Trafficrace = "Trafficrace";
inline constexpr std::string_view Traffic = "Traffic";
inline constexpr std::string_view Shadow = "Shadow";
inline constexpr std::string_view Effect = "Effect";
inline constexpr std::string_view Ambient = "Ambient";
inline constexpr std::string_view Resolution = "Resolution";
inline constexpr std::string_view RenderScale = "RenderScale";  // percent of the screen size for the 3D picture; 0 automatic
inline constexpr std::string_view ResWidth = "ResWidth";
inline constexpr std::string_view ResHeight = "ResHeight";
inline constexpr std::string_view CarVolume = "CarVolume";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view Controll = "Controll";
inline constexpr std::string_view carnumber = "carnumber";
inline constexpr std::string_view Scene = "Scene";
inline constexpr std::string_view Jungle = "Jungle";
inline constexpr std::string_view DockYard = "DockYard";
inline constexpr std::string_view CitySame = "City Same";
}  // namespace key

// The cars every player owns from the first run on; the car table must list them.
namespace car {
inline constexpr std::string_view Zerar = "Zerar";
inline constexpr std::string_view Car_20 = "Car_20";
}  // namespace car
inline constexpr std::string_view kStartingCars[] = {car::Zerar, car::Car_20};

namespace suffix {
inline constexpr std::string_view Owned = "";  // the bare CarName: 1 when the car is owned
inline constexpr std::string_view Red = "Red";
inline constexpr std::string_view Green = "Green";
inline constexpr std::string_view Blue = "Blue";
inline constexpr std::string_view Cl = "Cl";  // body texture index
inline constexpr std::string_view Wh = "Wh";  // tag of the wheel models shown
inline constexpr std::string_view sp = "sp";  // tag of the spoiler models shown; "0" for none
inline constexpr std::string_view GlassRed = "GlassRed";
inline constexpr std::string_view GlassGreen = "GlassGreen";
inline constexpr std::string_view GlassBlue = "GlassBlue";
inline constexpr std::string_view Shadow = "Shadow";  // underglow fitted
inline constexpr std::string_view Shadow_R = "Shadow_R";
inline constexpr std::string_view Shadow_G = "Shadow_G";
inline constexpr std::string_view Shadow_B = "Shadow_B";
inline constexpr std::string_view Pelak = "Pelak";  // licence-plate text
inline constexpr std::string_view Motor = "Motor";
inline constexpr std::string_view Break = "Break";
inline constexpr std::string_view Fuel = "Fuel";
inline constexpr std::string_view Nitro = "Nitro";
inline constexpr std::string_view FSus = "FSus";
inline constexpr std::string_view RSus = "RSus";
inline constexpr std::string_view degress = "degress";  // camber angle of all four wheels
inline constexpr std::string_view Fuel_Show = "Fuel_Show";  // fuel carried from one level run to the next
}  // namespace suffix

// The car's name for its keys: the object's name without the "(Clone)" that spawning adds
// (all of them, for a copy of a copy).
std::string CarName(std::string_view objectName);
std::string CarKey(std::string_view carName, std::string_view suffix);

}  // namespace game
