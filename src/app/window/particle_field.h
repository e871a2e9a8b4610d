#pragma once
// The particles of the scene's particle effects, simulated for drawing as billboards. Each
// effect's look comes from its `effect` name: "smoke" (a steady trail that thickens with speed),
// "tyresmoke" and "dust" (a tyre's puffs at the rate its slip sets), "gateflash" (a ring of light
// through a passed gate), "magnetfield" (motes drawn in to the vehicle), "sparkle" (one burst), "fireworks"
// (bursts overhead, again and again), "explosion" (fire and smoke once); any other name sparkles steadily.
// Runs on scaled time: it freezes with the game.

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/media/particle_effect.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rl {
class Engine;
}

namespace rl::app {

struct Particle {
    Vec3 position{0.0f};  // world
    Vec3 velocity{0.0f};  // m/s
    Color color{1.0f};
    float age = 0.0f;                        // seconds
    float life = 1.0f;                       // seconds
    float startSize = 0.3f, endSize = 0.3f;  // metres across
    float gravity = 0.0f;                    // m/s^2 downwards
    bool glow = false;                       // added light (fire, sparks) rather than blended (smoke)
    bool second = false;  // every other one an effect spawns: left out where smoke is thinned

    float size() const { return startSize + (endSize - startSize) * (age / life); }
    float alpha() const;  // fades in fast and out slowly
};

// How much of a particle `distance` metres from the eye is drawn (0..1): a puff drifting into the
// chase camera would cover half the screen in a blur (and a software renderer blends every pixel
// of it), so it fades out as it comes within a few of its sizes of the eye.
float eyeFade(float distance, float size);

class ParticleField {
public:
    // Advances every effect by `seconds` of scaled time, emitting and ageing particles.
    void update(const Engine& engine, double seconds);
    const std::vector<Particle>& particles() const { return m_particles; }
    void clear();
    // An effect emits no more than this many live particles (the screen stays readable).
    static constexpr std::size_t kMaxPerEffect = 400;

private:
    struct Emitter {
        Handle<ParticleEffect> effect;
        double age = 0.0;
        double owed = 0.0;  // fractional particles to emit
        double nextBurst = 0.0;
        bool burstDone = false;
        Vec3 lastPosition{0.0f};
        bool placed = false;
        std::size_t live = 0;
    };
    void emit(Emitter& emitter, const ParticleEffect& effect, double seconds);
    void spawn(Emitter& emitter, const Particle& p);
    float random01();
    Vec3 randomDirection();

    std::unordered_map<const ParticleEffect*, Emitter> m_emitters;
    std::vector<Particle> m_particles;
    std::vector<const ParticleEffect*> m_owners;  // per particle, for the per-effect cap
    std::uint32_t m_seed = 12345u;
};

}  // namespace rl::app
