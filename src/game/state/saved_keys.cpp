/*
 * Builds the numbered preference keys and values by joining text and numbers; no number is
 * range-checked here, so a wrong one simply names another key.
 */
#include "game/state/saved_keys.h"

namespace game::keys {

std::string stars(int levelIndex) { return "stars" + std::to_string(levelIndex); }
std::string unlockCar(int vehicleNumber) { return "UNLOCKCAR" + std::to_string(vehicleNumber); }
// The vehicle number goes in unshifted, unlike in colorJeep: vehicle 2 with paint 11 gives
// "jeep2color11".
std::string jeepColor(int vehicleNumber, int paint) {
    return "jeep" + std::to_string(vehicleNumber) + "color" + std::to_string(paint);
}
std::string jeepSmoke(int vehicleNumber, int smoke) {
    return "jeep" + std::to_string(vehicleNumber) + "smoke" + std::to_string(smoke);
}
// Vehicle 1's key has no number; the others carry number - 1.
std::string colorJeep(int vehicleNumber) {
    // Vehicle 3 gives "colorjeep2"; 0 and below share vehicle 1's key.
    return vehicleNumber <= 1 ? "colorjeep" : "colorjeep" + std::to_string(vehicleNumber - 1);
}
std::string smokeJeep(int vehicleNumber) {
    return vehicleNumber <= 1 ? "smokejeep" : "smokejeep" + std::to_string(vehicleNumber - 1);
}
std::string colorValue(int paint) { return "color" + std::to_string(paint); }
std::string smokeValue(int smoke) { return "smoke" + std::to_string(smoke); }

}  // namespace game::keys
