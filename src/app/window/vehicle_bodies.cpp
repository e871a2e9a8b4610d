#include "app/window/vehicle_bodies.h"

#include "app/window/vehicle_parts.h"

#include <algorithm>

namespace rl::app {
namespace {
using namespace parts;

// The measures every body is drawn around, from the tuning: the box, the wheels at rest.
struct Frame {
    Vec3 h;        // chassis half extents
    float r;       // wheel radius
    float tyre;    // half the tyre's width
    float wy, wz;  // wheel centre height and distance fore and aft of the middle
    float bw;      // half the body's width: inside the tyres, which the flares cover
    float sill;    // the body's lowest edge
    float belt;    // where the windows start
    explicit Frame(const physics::VehicleTuning& t) {
        h = t.chassisHalfExtents;
        r = t.wheelRadius;
        tyre = t.wheelWidth * 0.5f;
        const Vec3 front = physics::wheelAtRest(t, 0);
        wy = front.y;
        wz = front.z;
        bw = h.x - tyre - 0.03f;
        sill = wy + 0.02f;
        belt = wy + r + 0.4f;
    }
    Vec3 wheel(float side, float front) const { return {side * h.x, wy, front * wz}; }
};

void arches(MeshBuilder& b, const Frame& f, const Paint& paint, float grow = 1.0f) {
    for (float side : {1.0f, -1.0f})
        for (float end : {1.0f, -1.0f})
            wheelArch(b, f.wheel(side, end) - Vec3(side * 0.02f, 0.0f, 0.0f), f.r * grow, f.tyre * 1.1f,
                      paint);
}

// Both door mirrors at height y, fore-aft z, on the body's sides.
void mirrors(MeshBuilder& b, const Frame& f, float y, float z) {
    for (float side : {1.0f, -1.0f}) mirror(b, Vec3(side * (f.bw - 0.02f), y, z));
}

void tailLamps(MeshBuilder& b, const Frame& f, float y, float z, float halfHeight) {
    for (float side : {1.0f, -1.0f})
        b.box(Vec3(side * (f.bw - 0.1f), y, z - 0.012f), Vec3(0.07f, halfHeight, 0.015f), kTailLamp);
}

// 1: the old open jeep: a flat-sided tub, a flat bonnet with a slotted grille between round lamps, an
// upright windscreen frame, a roll bar, the spare on the back.
void openJeep(MeshBuilder& b, const Frame& f) {
    const float front = f.h.z, back = -f.h.z * 0.92f, cowl = 0.22f * f.h.z;
    sideProfile(b,
                {{back, f.sill + 0.06f},
                 {front - 0.04f, f.sill + 0.1f},
                 {front, f.belt - 0.1f},
                 {front - 0.06f, f.belt - 0.04f},
                 {cowl, f.belt},
                 {back, f.belt}},
                0.0f, f.bw, kPaint);
    // The open cabin: a dark floor inside the tub's lip, seats, a dash.
    b.box(Vec3(0.0f, f.belt + 0.005f, (cowl + back) * 0.5f),
          Vec3(f.bw - 0.06f, 0.01f, (cowl - back) * 0.5f - 0.06f), kTrim);
    for (float side : {1.0f, -1.0f}) {
        b.box(Vec3(side * 0.36f * f.bw, f.belt + 0.14f, -0.05f * f.h.z), Vec3(0.2f, 0.14f, 0.05f),
              kTrimLight);
        b.box(Vec3(side * 0.36f * f.bw, f.belt + 0.04f, 0.02f * f.h.z), Vec3(0.2f, 0.04f, 0.17f), kTrimLight);
    }
    b.box(Vec3(0.0f, f.belt + 0.12f, -0.6f * f.h.z), Vec3(f.bw - 0.15f, 0.12f, 0.06f), kTrimLight);
    b.box(Vec3(0.0f, f.belt + 0.06f, cowl - 0.05f), Vec3(f.bw - 0.1f, 0.06f, 0.05f), kTrim);
    // Grille slots and round lamps on the nose.
    for (int k = -3; k <= 3; ++k)
        b.box(Vec3(0.07f * static_cast<float>(k), (f.sill + f.belt) * 0.5f + 0.03f, front + 0.004f),
              Vec3(0.018f, 0.15f, 0.01f), kTrim);
    for (float side : {1.0f, -1.0f})
        lamp(b, Vec3(side * 0.55f * f.bw, f.belt - 0.2f, front + 0.01f), 0.085f, false, kHeadlamp);
    // Windscreen frame with its glass, folded up.
    const float wy = f.belt + 0.5f;
    tube(b,
         {{f.bw - 0.03f, f.belt, cowl},
          {f.bw - 0.03f, wy, cowl - 0.08f},
          {-f.bw + 0.03f, wy, cowl - 0.08f},
          {-f.bw + 0.03f, f.belt, cowl}},
         0.03f, kTrim);
    pane(b, {cowl, f.belt + 0.02f}, {cowl - 0.075f, wy - 0.02f}, f.bw - 0.07f, 0.0f, kGlass);
    mirrors(b, f, f.belt + 0.12f, cowl);
    // The roll bar over the back seat.
    const float rz = -0.45f * f.h.z, top = f.belt + 0.78f;
    for (float side : {1.0f, -1.0f})
        tube(b,
             {{side * (f.bw - 0.05f), f.belt, rz},
              {side * (f.bw - 0.08f), top, rz},
              {side * (f.bw - 0.08f), top, cowl - 0.12f}},
             0.04f, kTrim);
    tube(b, {{f.bw - 0.08f, top, rz}, {-f.bw + 0.08f, top, rz}}, 0.04f, kTrim);
    // Bumpers, flares, tail lamps, spare.
    b.box(Vec3(0.0f, f.sill + 0.08f, front + 0.08f), Vec3(f.h.x, 0.06f, 0.06f), kTrim);
    b.box(Vec3(0.0f, f.sill + 0.1f, back - 0.06f), Vec3(f.bw, 0.06f, 0.05f), kTrim);
    arches(b, f, kTrim);
    tailLamps(b, f, f.belt - 0.15f, back, 0.05f);
    spareWheel(b, Vec3(0.0f, f.belt - 0.05f, back - 0.16f), f.r * 0.95f, f.tyre * 0.9f);
}

// 2: the pickup: a long bonnet, a closed cab with a sloped windscreen, an open bed with a tailgate,
// chrome bumpers and a light bar on the roll bar behind the cab.
void pickup(MeshBuilder& b, const Frame& f) {
    const float front = f.h.z, back = -f.h.z;
    const float cabFront = 0.2f * f.h.z, cabBack = -0.3f * f.h.z, roof = f.belt + 0.5f;
    sideProfile(b,
                {{back, f.sill + 0.1f},
                 {front - 0.05f, f.sill + 0.12f},
                 {front, f.belt - 0.12f},
                 {front - 0.14f, f.belt - 0.02f},
                 {cabFront, f.belt + 0.02f},
                 {back, f.belt}},
                0.0f, f.bw, kPaint);
    // The cab, a little narrower than the body, glass all round.
    const std::vector<Vec2> cab{
        {cabFront, f.belt}, {cabFront - 0.3f, roof}, {cabBack + 0.04f, roof}, {cabBack, f.belt}};
    sideProfile(b, cab, 0.0f, f.bw - 0.05f, kPaint);
    pane(b, {cabFront + 0.01f, f.belt + 0.03f}, {cabFront - 0.28f, roof - 0.04f}, f.bw - 0.1f, 0.0f, kGlass);
    pane(b, {cabBack - 0.01f, f.belt + 0.08f}, {cabBack + 0.03f, roof - 0.06f}, f.bw - 0.12f, 0.0f, kGlass);
    for (float side : {1.0f, -1.0f})
        sideWindow(b,
                   {{cabFront - 0.06f, f.belt + 0.06f},
                    {cabFront - 0.3f, roof - 0.05f},
                    {cabBack + 0.08f, roof - 0.05f},
                    {cabBack + 0.05f, f.belt + 0.06f}},
                   side * (f.bw - 0.045f), kGlass);
    mirrors(b, f, f.belt + 0.06f, cabFront - 0.04f);
    // The bed: a dark floor, walls a hand above the body, the tailgate.
    const float bedFront = cabBack - 0.06f;
    b.box(Vec3(0.0f, f.belt + 0.01f, (bedFront + back) * 0.5f),
          Vec3(f.bw - 0.07f, 0.012f, (bedFront - back) * 0.5f - 0.05f), kTrim);
    for (float side : {1.0f, -1.0f})
        bevelBox(b, Vec3(side * (f.bw - 0.035f), f.belt + 0.11f, (bedFront + back) * 0.5f),
                 Vec3(0.035f, 0.11f, (bedFront - back) * 0.5f), 0.015f, kPaint);
    b.box(Vec3(0.0f, f.belt + 0.11f, back + 0.035f), Vec3(f.bw, 0.11f, 0.035f), kPaintShade);
    b.box(Vec3(0.0f, f.belt + 0.11f, bedFront), Vec3(f.bw - 0.05f, 0.11f, 0.03f), kPaintShade);
    // Roll bar with its lamps.
    const float rollZ = bedFront - 0.12f, rollTop = roof + 0.1f;
    tube(b,
         {{f.bw - 0.06f, f.belt + 0.2f, rollZ},
          {f.bw - 0.1f, rollTop, rollZ},
          {-f.bw + 0.1f, rollTop, rollZ},
          {-f.bw + 0.06f, f.belt + 0.2f, rollZ}},
         0.035f, kMetal);
    for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
        lamp(b, Vec3(x * f.bw, rollTop + 0.09f, rollZ + 0.03f), 0.06f, false, kHeadlamp);
    // Grille, square lamps, chrome bumpers, indicators, tail lamps.
    for (int k = 0; k < 4; ++k)
        b.box(Vec3(0.0f, f.belt - 0.16f - 0.055f * static_cast<float>(k), front + 0.005f),
              Vec3(0.42f * f.bw, 0.014f, 0.01f), kMetal);
    for (float side : {1.0f, -1.0f}) {
        b.box(Vec3(side * 0.74f * f.bw, f.belt - 0.2f, front + 0.004f), Vec3(0.12f, 0.06f, 0.012f),
              kHeadlamp);
        b.box(Vec3(side * 0.74f * f.bw, f.belt - 0.3f, front + 0.004f), Vec3(0.08f, 0.025f, 0.012f), kAmber);
    }
    b.box(Vec3(0.0f, f.sill + 0.1f, front + 0.06f), Vec3(f.h.x - 0.02f, 0.07f, 0.05f), kMetal);
    b.box(Vec3(0.0f, f.sill + 0.12f, back - 0.05f), Vec3(f.bw, 0.06f, 0.05f), kMetal);
    tailLamps(b, f, f.belt - 0.1f, back, 0.12f);
    arches(b, f, kTrim);
}

// 3: the rally wagon: a low sloping nose, a long glasshouse with a raked windscreen and hatch, a roof
// rack with a light bar, a snorkel, a stripe, mud flaps and the spare on the hatch.
void rallyWagon(MeshBuilder& b, const Frame& f) {
    const float front = f.h.z, back = -f.h.z;
    const float roof = f.belt + 0.55f, screenFoot = 0.42f * f.h.z, screenTop = 0.08f * f.h.z;
    sideProfile(b,
                {{back, f.sill + 0.12f},
                 {front - 0.08f, f.sill + 0.14f},
                 {front, f.belt - 0.24f},
                 {front - 0.1f, f.belt - 0.1f},
                 {screenFoot, f.belt},
                 {back + 0.04f, f.belt + 0.02f},
                 {back, f.belt - 0.1f}},
                0.0f, f.bw, kPaint);
    const std::vector<Vec2> house{
        {screenFoot, f.belt}, {screenTop, roof}, {back + 0.2f, roof}, {back + 0.05f, f.belt}};
    sideProfile(b, house, 0.0f, f.bw - 0.06f, kPaint);
    pane(b, {screenFoot + 0.01f, f.belt + 0.03f}, {screenTop + 0.01f, roof - 0.03f}, f.bw - 0.11f, 0.0f,
         kGlass);
    pane(b, {back + 0.04f, f.belt + 0.06f}, {back + 0.19f, roof - 0.04f}, f.bw - 0.13f, 0.0f, kGlass);
    for (float side : {1.0f, -1.0f}) {
        sideWindow(b,
                   {{screenFoot - 0.08f, f.belt + 0.05f},
                    {screenTop - 0.02f, roof - 0.05f},
                    {back + 0.24f, roof - 0.05f},
                    {back + 0.12f, f.belt + 0.05f}},
                   side * (f.bw - 0.055f), kGlass);
        // The pillar between the doors' windows.
        b.box(Vec3(side * (f.bw - 0.045f), (f.belt + roof) * 0.5f, -0.12f * f.h.z),
              Vec3(0.012f, (roof - f.belt) * 0.5f - 0.03f, 0.04f), kPaint);
        // A white stripe along the flank.
        b.box(Vec3(side * (f.bw + 0.002f), f.belt - 0.16f, 0.0f), Vec3(0.004f, 0.035f, 0.8f * f.h.z),
              Paint{2, Vec3(8.5f)});
        // Mud flaps behind each wheel.
        for (float end : {1.0f, -1.0f})
            b.box(Vec3(side * f.h.x, f.wy - 0.05f, end * f.wz - f.r - 0.08f), Vec3(f.tyre, f.r * 0.6f, 0.01f),
                  kTrim);
    }
    mirrors(b, f, f.belt + 0.06f, screenFoot - 0.06f);
    // Roof rack and its light bar.
    const float rack = roof + 0.1f;
    for (float side : {1.0f, -1.0f})
        tube(b,
             {{side * (f.bw - 0.12f), roof, screenTop - 0.05f},
              {side * (f.bw - 0.12f), rack, screenTop - 0.12f},
              {side * (f.bw - 0.12f), rack, back + 0.35f},
              {side * (f.bw - 0.12f), roof, back + 0.28f}},
             0.025f, kTrim);
    for (float z : {0.0f, -0.35f, -0.7f})
        tube(b, {{f.bw - 0.12f, rack, z * f.h.z}, {-f.bw + 0.12f, rack, z * f.h.z}}, 0.02f, kTrim);
    b.box(Vec3(0.0f, rack + 0.05f, screenTop - 0.1f), Vec3(f.bw - 0.2f, 0.045f, 0.04f), kTrim);
    for (float x : {-0.6f, -0.2f, 0.2f, 0.6f})
        lamp(b, Vec3(x * f.bw, rack + 0.05f, screenTop - 0.06f), 0.04f, false, kHeadlamp);
    // Snorkel up the right pillar.
    tube(b,
         {{-f.bw - 0.04f, f.belt - 0.2f, screenFoot + 0.1f},
          {-f.bw - 0.04f, f.belt + 0.1f, screenFoot - 0.02f},
          {-f.bw + 0.02f, roof + 0.05f, screenTop + 0.02f}},
         0.045f, kTrim);
    // Nose: lamps in a slim band, a skid plate; spare on the hatch, tail lamps.
    for (float side : {1.0f, -1.0f}) {
        b.box(Vec3(side * 0.68f * f.bw, f.belt - 0.22f, front - 0.03f), Vec3(0.16f, 0.045f, 0.03f),
              kHeadlamp);
        lamp(b, Vec3(side * 0.35f * f.bw, f.sill + 0.2f, front + 0.03f), 0.07f, false, kAmber);
    }
    b.box(Vec3(0.0f, f.sill + 0.08f, front - 0.02f), Vec3(f.bw - 0.1f, 0.05f, 0.08f), kMetal);
    b.box(Vec3(0.0f, f.sill + 0.14f, back - 0.03f), Vec3(f.bw - 0.02f, 0.06f, 0.04f), kTrim);
    tailLamps(b, f, f.belt - 0.02f, back + 0.04f, 0.09f);
    spareWheel(b, Vec3(0.0f, f.belt - 0.12f, back - 0.14f), f.r * 0.92f, f.tyre * 0.85f);
    arches(b, f, kTrim);
}

// 4: the expedition truck: a flat-faced cab forward, a tall camper box behind with windows, a
// roof rack with jerry cans, a ladder, a winch bumper, a snorkel and a ladder-frame chassis.
void expeditionTruck(MeshBuilder& b, const Frame& f) {
    const float front = f.h.z, back = -f.h.z;
    const float floor = f.wy + f.r + 0.06f;  // the cab and box sit above the tyres
    const float cabBack = 0.28f * f.h.z, cabRoof = floor + 1.05f, boxRoof = floor + 1.2f;
    // Ladder frame rails under it all.
    for (float side : {1.0f, -1.0f})
        b.box(Vec3(side * 0.45f * f.bw, f.wy + 0.08f, 0.0f), Vec3(0.05f, 0.09f, f.h.z - 0.05f), kTrim);
    // The cab: a flat face, a windscreen with a slight rake.
    sideProfile(b,
                {{cabBack, floor - 0.12f},
                 {front, floor - 0.12f},
                 {front, floor + 0.45f},
                 {front - 0.12f, cabRoof},
                 {cabBack, cabRoof}},
                0.0f, f.bw + 0.02f, kPaint);
    pane(b, {front + 0.004f, floor + 0.5f}, {front - 0.11f, cabRoof - 0.05f}, f.bw - 0.05f, 0.0f, kGlass);
    for (float side : {1.0f, -1.0f})
        sideWindow(b,
                   {{front - 0.1f, floor + 0.48f},
                    {front - 0.2f, cabRoof - 0.06f},
                    {cabBack + 0.1f, cabRoof - 0.06f},
                    {cabBack + 0.1f, floor + 0.48f}},
                   side * (f.bw + 0.025f), kGlass);
    mirrors(b, f, floor + 0.55f, front - 0.1f);
    // The camper box, a step behind the cab.
    bevelBox(b, Vec3(0.0f, (floor + boxRoof) * 0.5f - 0.06f, (cabBack - 0.04f + back) * 0.5f),
             Vec3(f.bw + 0.04f, (boxRoof - floor) * 0.5f + 0.06f, (cabBack - 0.04f - back) * 0.5f), 0.08f,
             kPaintShade);
    for (float side : {1.0f, -1.0f}) {
        for (float z : {-0.2f, -0.7f})
            b.box(Vec3(side * (f.bw + 0.045f), floor + 0.72f, z * f.h.z), Vec3(0.01f, 0.16f, 0.24f), kGlass);
        b.box(Vec3(side * (f.bw + 0.046f), floor + 0.72f, -0.45f * f.h.z), Vec3(0.008f, 0.2f, 0.012f), kTrim);
    }
    // Door on the left flank.
    b.box(Vec3(f.bw + 0.046f, floor + 0.55f, 0.05f * f.h.z), Vec3(0.006f, 0.48f, 0.2f), kTrim);
    b.box(Vec3(f.bw + 0.05f, floor + 0.5f, 0.12f * f.h.z), Vec3(0.01f, 0.03f, 0.015f), kMetal);
    // Roof rack with jerry cans and a ladder down the back.
    const float rack = boxRoof + 0.12f;
    for (float side : {1.0f, -1.0f})
        tube(b,
             {{side * (f.bw - 0.02f), boxRoof, back + 0.1f},
              {side * (f.bw - 0.02f), rack, back + 0.1f},
              {side * (f.bw - 0.02f), rack, cabBack - 0.1f},
              {side * (f.bw - 0.02f), boxRoof, cabBack - 0.1f}},
             0.025f, kTrim);
    for (int k = 0; k < 4; ++k)
        b.box(
            Vec3(-0.55f * f.bw + 0.3f * static_cast<float>(k) * f.bw * 0.55f, boxRoof + 0.17f, -0.2f * f.h.z),
            Vec3(0.08f, 0.16f, 0.12f), Paint{2, Vec3(2.4f, 4.0f, 1.6f)});
    for (float side : {1.0f, -1.0f})
        b.bar(Vec3(side * 0.3f, f.sill + 0.25f, back - 0.06f), Vec3(side * 0.3f, rack, back - 0.06f), 0.02f,
              kMetal);
    for (int k = 0; k < 6; ++k) {
        const float y = f.sill + 0.35f + (rack - f.sill - 0.4f) * static_cast<float>(k) / 5.0f;
        b.bar(Vec3(0.3f, y, back - 0.06f), Vec3(-0.3f, y, back - 0.06f), 0.015f, kMetal);
    }
    // Winch bumper, grille, lamps, snorkel, tail lamps.
    b.box(Vec3(0.0f, floor - 0.2f, front + 0.1f), Vec3(f.h.x + 0.03f, 0.11f, 0.1f), kTrim);
    b.cylinderX(Vec3(0.0f, floor - 0.2f, front + 0.21f), 0.07f, 0.22f, 10, kMetal, kMetal);
    for (int k = 0; k < 5; ++k)
        b.box(Vec3(0.0f, floor + 0.05f + 0.07f * static_cast<float>(k), front + 0.005f),
              Vec3(0.45f * f.bw, 0.018f, 0.01f), kTrim);
    for (float side : {1.0f, -1.0f}) {
        lamp(b, Vec3(side * 0.78f * f.bw, floor + 0.18f, front + 0.01f), 0.1f, false, kHeadlamp);
        lamp(b, Vec3(side * 0.4f * f.bw, cabRoof + 0.08f, front - 0.12f), 0.07f, false, kHeadlamp);
    }
    b.box(Vec3(0.0f, cabRoof + 0.03f, front - 0.15f), Vec3(0.55f * f.bw, 0.03f, 0.05f), kTrim);
    tube(b, {{-f.bw - 0.06f, floor + 0.1f, front - 0.25f}, {-f.bw - 0.06f, cabRoof + 0.15f, front - 0.25f}},
         0.05f, kTrim);
    tailLamps(b, f, floor + 0.05f, back - 0.02f, 0.06f);
    arches(b, f, kTrim, 1.05f);
}

// 5: the buggy: a floor pan with side pods, a wedge nose, an open tube cage, the engine out at the
// back with its exhausts, a wing, big flares on struts.
void buggy(MeshBuilder& b, const Frame& f) {
    const float front = f.h.z, back = -f.h.z;
    const float pan = f.wy + 0.02f;
    b.box(Vec3(0.0f, pan, -0.05f * f.h.z), Vec3(0.7f * f.bw, 0.04f, 0.78f * f.h.z), kTrim);
    // The wedge nose and the side pods.
    sideProfile(b,
                {{0.2f * f.h.z, pan},
                 {front, pan + 0.05f},
                 {front - 0.06f, pan + 0.2f},
                 {0.15f * f.h.z, pan + 0.48f}},
                0.0f, 0.72f * f.bw, kPaint);
    for (float side : {1.0f, -1.0f})
        bevelBox(b, Vec3(side * 0.78f * f.bw, pan + 0.16f, -0.15f * f.h.z), Vec3(0.14f, 0.14f, 0.42f * f.h.z),
                 0.06f, kPaint);
    // Cockpit: seats behind a deflector.
    b.box(Vec3(0.0f, pan + 0.3f, -0.08f * f.h.z), Vec3(0.5f * f.bw, 0.25f, 0.1f), kTrimLight);
    pane(b, {0.16f * f.h.z, pan + 0.48f}, {0.1f * f.h.z, pan + 0.66f}, 0.55f * f.bw, 0.0f, kGlass);
    // The cage.
    const float top = pan + 1.12f, sx = 0.78f * f.bw;
    const float hoopF = 0.05f * f.h.z, hoopR = -0.38f * f.h.z;
    for (float side : {1.0f, -1.0f}) {
        tube(b,
             {{side * sx, pan + 0.05f, 0.45f * f.h.z},
              {side * 0.8f * sx, top, hoopF},
              {side * 0.8f * sx, top, hoopR},
              {side * sx, pan + 0.05f, hoopR - 0.1f}},
             0.035f, kMetal);
        tube(b, {{side * 0.8f * sx, top, hoopR}, {side * 0.5f * sx, pan + 0.45f, back + 0.25f}}, 0.03f,
             kMetal);
        tube(b, {{side * sx, pan + 0.4f, 0.55f * f.h.z}, {side * sx, pan + 0.4f, back + 0.3f}}, 0.03f,
             kMetal);
    }
    tube(b, {{0.8f * sx, top, hoopF}, {-0.8f * sx, top, hoopF}}, 0.035f, kMetal);
    tube(b, {{0.8f * sx, top, hoopR}, {-0.8f * sx, top, hoopR}}, 0.035f, kMetal);
    for (float side : {1.0f, -1.0f})
        lamp(b, Vec3(side * 0.45f * sx, top + 0.05f, hoopF + 0.04f), 0.07f, false, kHeadlamp);
    // Engine, exhausts, wing.
    b.box(Vec3(0.0f, pan + 0.3f, -0.72f * f.h.z), Vec3(0.42f * f.bw, 0.24f, 0.2f * f.h.z), kMetal);
    b.box(Vec3(0.0f, pan + 0.58f, -0.72f * f.h.z), Vec3(0.2f * f.bw, 0.05f, 0.12f * f.h.z), kPaintShade);
    for (float side : {1.0f, -1.0f})
        tube(b,
             {{side * 0.3f * f.bw, pan + 0.25f, -0.85f * f.h.z},
              {side * 0.34f * f.bw, pan + 0.4f, back - 0.04f}},
             0.035f, kMetal);
    for (float side : {1.0f, -1.0f})
        b.bar(Vec3(side * 0.5f * f.bw, pan + 0.5f, back + 0.15f),
              Vec3(side * 0.5f * f.bw, top - 0.1f, back + 0.05f), 0.025f, kTrim);
    bevelBox(b, Vec3(0.0f, top - 0.08f, back + 0.02f), Vec3(f.bw, 0.025f, 0.16f), 0.02f, kPaint);
    for (float side : {1.0f, -1.0f})
        b.box(Vec3(side * f.bw, top - 0.2f, back + 0.02f), Vec3(0.01f, 0.14f, 0.16f), kPaint);
    b.box(Vec3(0.0f, pan + 0.08f, front + 0.03f), Vec3(0.5f * f.bw, 0.04f, 0.04f), kTrim);
    tailLamps(b, f, pan + 0.3f, back + 0.05f, 0.04f);
    arches(b, f, kPaint, 1.08f);
}

}  // namespace

void addBodyOfStyle(MeshBuilder& builder, content::BodyStyle style, const physics::VehicleTuning& tuning) {
    const Frame f(tuning);
    switch (style) {
        case content::BodyStyle::OpenJeep:
            openJeep(builder, f);
            break;
        case content::BodyStyle::Pickup:
            pickup(builder, f);
            break;
        case content::BodyStyle::RallySuv:
            rallyWagon(builder, f);
            break;
        case content::BodyStyle::ExpeditionTruck:
            expeditionTruck(builder, f);
            break;
        case content::BodyStyle::Buggy:
            buggy(builder, f);
            break;
    }
    builder.resetTransform();
}

}  // namespace rl::app
