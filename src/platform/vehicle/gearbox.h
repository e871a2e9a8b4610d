#pragma once
// The engine speed a driver hears: a simple automatic gearbox over the vehicle's road speed. The
// physics drives the wheels directly; this only turns speed and throttle into revolutions, a gear
// and a load, with shifts that dip the revs the way a real one does. Deterministic and cheap: the
// window's sound follows it, headless runs never make one.

namespace rl::vehicle {

struct GearboxSettings {
    int gears = 5;
    float idleRpm = 850.0f;
    float redlineRpm = 6200.0f;
    float upshiftRpm = 5400.0f;    // shifts up above this, throttle on
    float downshiftRpm = 2300.0f;  // shifts down below this
    float shiftSeconds = 0.22f;    // the throttle is cut while the clutch is out
    float firstGearShare = 0.24f;  // the first gear's speed at the redline, as a share of top speed
};

class Gearbox {
public:
    // `topSpeed` in m/s: the top gear reaches the redline just beyond it.
    explicit Gearbox(float topSpeed, GearboxSettings settings = {});

    // One frame: `speed` m/s (either direction), `throttle` 0..1, `dt` seconds.
    void update(float speed, float throttle, bool engineRunning, float dt);

    float rpm() const { return m_rpm; }  // 0 with the engine off
    int gear() const { return m_gear; }  // 1..gears; reverse counts as first
    bool shifting() const { return m_shiftLeft > 0.0f; }
    // How hard the engine works, 0..1: the throttle, cut while shifting.
    float load() const { return m_load; }
    const GearboxSettings& settings() const { return m_settings; }

    // The revolutions the wheels ask for in `gear` at `speed` (clutch engaged).
    float wheelRpm(int gear, float speed) const;

private:
    GearboxSettings m_settings;
    float m_topSpeed;
    int m_gear = 1;
    float m_rpm = 0.0f;
    float m_load = 0.0f;
    float m_shiftLeft = 0.0f;
};

}  // namespace rl::vehicle
