#pragma once
// Every mesh the window draws is generated here from a renderer's mesh name:
//   "terrain:N", "road:N"     level N's land and road (0..19), from its track data
//   "danger:N"                level N's warning posts, rails and signs at its deep edges
//   "vehicleN.body"           body of vehicle N (1..5); "vehicleN.wreck" its burnt-out shell;
//   "vehicleN"                the body with its wheels in one piece (the showroom)
//   "wheelN"                  one wheel of vehicle N
//   "coin", "star", "magnet", "fuelcan", "gate", "marker", "finish", "sky"
// Any other name gets a 1 m box (flagged `fallback`), so a new object shows up instead of vanishing.

#include "app/window/mesh_data.h"

#include <string>
#include <string_view>

namespace rl::app {

// Never throws: a name whose data cannot be made (a level that does not load) logs why and gives
// the fallback box.
MeshData buildNamedMesh(std::string_view name);

}  // namespace rl::app
