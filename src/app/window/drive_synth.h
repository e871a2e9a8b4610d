#pragma once
// The continuous sounds of driving, synthesised sample by sample like the game's other sounds:
// the engine note (its pitch from the gearbox's revs, its tone from the load), tyre squeal while
// the wheels slip, wind that rises with speed, and gravel crunch off the road. Every value glides
// to its target, so a frame's step never clicks.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rl::app {

// What makes each vehicle's engine its own.
struct EngineCharacter {
    int cylinders = 4;
    float roughness = 0.3f;   // 0..1: how uneven the firing sounds (a lumpy old engine is high)
    float brightness = 0.5f;  // 0..1: how buzzy it is at full load
};
// By showroom index (0..4); another index gets the first one's.
EngineCharacter engineCharacter(int vehicleIndex);

struct DriveSound {
    float engineRpm = 0.0f;   // 0: no engine note
    float engineLoad = 0.0f;  // 0..1
    float engineGain = 0.0f;  // 0..1
    EngineCharacter character;
    float squealGain = 0.0f;  // 0..1, with the slip
    float windGain = 0.0f;    // 0..1
    float gravelGain = 0.0f;  // 0..1, with speed on dirt
    float speed = 0.0f;       // m/s: the wind's and the gravel's colour
};

class DriveSynth {
public:
    explicit DriveSynth(int sampleRate);
    void set(const DriveSound& sound) { m_target = sound; }
    const DriveSound& target() const { return m_target; }
    // Adds `frames` samples of every driving sound to `out` (interleaved stereo).
    void render(float* out, std::size_t frames);
    // Mono: the same, into a plain buffer (for tests and recordings).
    std::vector<float> renderMono(std::size_t frames);

private:
    float next();
    float noise();

    int m_sampleRate;
    DriveSound m_target;
    // Gliding values.
    double m_rpm = 0.0, m_load = 0.0, m_engineGain = 0.0, m_squeal = 0.0, m_wind = 0.0, m_gravel = 0.0,
           m_speed = 0.0;
    // Oscillators and filters.
    double m_crankPhase = 0.0, m_firePhase = 0.0, m_squealPhase = 0.0, m_vibratoPhase = 0.0;
    double m_engineLow = 0.0, m_windLow = 0.0, m_windLow2 = 0.0, m_bandLow = 0.0, m_bandBand = 0.0;
    double m_gravelEnvelope = 0.0;
    std::uint32_t m_noise = 0x9e3779b9u;
};

}  // namespace rl::app
