#pragma once
// The level's small objects and scenery, in their objects' frames (+z along the road, +y up).

#include "app/window/mesh_builder.h"

namespace rl::app {

void addCoin(MeshBuilder& builder);         // a disc facing +z, 1.1 m across
void addStar(MeshBuilder& builder);         // a five-pointed star facing +z, 1.5 m across
void addMagnet(MeshBuilder& builder);       // a horseshoe magnet, poles down, metal tips in slot 3
void addFuelCan(MeshBuilder& builder);      // a jerrycan standing on its base at y = -0.5
void addGate(MeshBuilder& builder);         // two striped posts either side of the road, 6 m tall
void addMarker(MeshBuilder& builder);       // the banner across a gate's top, around its origin
void addFinishArch(MeshBuilder& builder);   // a chequered arch over the road, its feet 1 m below the origin
void addSky(MeshBuilder& builder);          // a dome around the origin, lighter at the horizon
void addFallbackBox(MeshBuilder& builder);  // a 1 m cube for a mesh name nobody generates

}  // namespace rl::app
