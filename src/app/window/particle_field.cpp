/*
 * Simulates short-lived particles for the scene's effects on the CPU. Each update first ages and
 * moves the living particles, then matches an emitter to each effect the engine lists and lets
 * emit add new ones according to the effect's name. Particles and their owners sit in two parallel
 * arrays that must change together. What an emitter remembers between updates (age, fractions
 * owed, bursts done, last position) is carried over by rebuilding the map, so effects that are
 * gone drop out.
 */
#include "app/window/particle_field.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cmath>

namespace rl::app {

float Particle::alpha() const {
    const float t = life > 0.0f ? age / life : 1.0f;
    return color.a * std::min(1.0f, t * 10.0f) * (1.0f - t) * (1.0f - t * 0.3f);
}

// For a size of 1 m the particle is gone within 2 m and drawn in full from 5 m; at 3.5 m it is
// half drawn. The range is 2 + size wide, so it cannot be zero for a size of zero or more.
float eyeFade(float distance, float size) {
    const float gone = 1.0f + size, full = 3.0f + 2.0f * size;
    const float t = std::clamp((distance - gone) / (full - gone), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A linear congruential step that relies on unsigned wrap-around. The low 8 bits are dropped and
// the other 24 fit a float exactly, so the result stays below 1. The seed has a fixed start, so
// the same calls give the same sequence.
float ParticleField::random01() {
    m_seed = m_seed * 1664525u + 1013904223u;
    return static_cast<float>(m_seed >> 8) / static_cast<float>(1u << 24);
}

// Draws points in a cube and keeps those inside the unit ball; scaling each point of the cube
// instead would favour its corners. Very short vectors are refused because dividing by their
// length is unstable.
Vec3 ParticleField::randomDirection() {
    for (;;) {
        const Vec3 v(random01() * 2.0f - 1.0f, random01() * 2.0f - 1.0f, random01() * 2.0f - 1.0f);
        const float l = glm::length(v);
        if (l > 0.05f && l <= 1.0f) return v / l;
    }
}

// The emitters go too, so one-time bursts fire again at the next update. The random sequence
// carries on from where it was.
void ParticleField::clear() {
    m_emitters.clear();
    m_particles.clear();
    m_owners.clear();
}

// Over the cap the particle is dropped, not queued: the caller has already taken it off `owed`, so
// no backlog bursts out later.
void ParticleField::spawn(Emitter& emitter, const Particle& p) {
    if (emitter.live >= kMaxPerEffect) return;
    ++emitter.live;
    m_particles.push_back(p);
    // The owner's pointer serves as an identity to compare with; it is not followed, so it may
    // outlive its effect.
    m_owners.push_back(emitter.effect.get());
}

void ParticleField::update(const Engine& engine, double seconds) {
    const float dt = static_cast<float>(std::max(0.0, seconds));
    // Age and move what is alive.
    std::size_t kept = 0;
    // Compacts in place: `kept` never passes `i`, so no entry is overwritten before it is read,
    // and the order of the survivors stays.
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity.y -= p.gravity * dt;
        // Without the floor at zero, a step longer than about 1.67 s would turn the velocity
        // round. A step of 0.1 s keeps 94% of it.
        p.velocity *= std::max(0.0f, 1.0f - 0.6f * dt);  // air drag
        p.position += p.velocity * dt;
        m_particles[kept] = p;
        m_owners[kept] = m_owners[i];
        ++kept;
    }
    m_particles.resize(kept);
    m_owners.resize(kept);

    // Filled afresh each time. An effect the engine no longer lists loses its emitter, while its
    // particles live out their time above, where no owner is asked for.
    std::unordered_map<const ParticleEffect*, Emitter> emitters;
    for (Component* c : engine.componentsOf(ParticleEffect::classInfo())) {
        auto* effect = static_cast<ParticleEffect*>(c);
        Emitter emitter;
        // The pointer as key is not enough, since a new effect could get the address of a
        // destroyed one; the handle must still give this same effect.
        if (auto it = m_emitters.find(effect); it != m_emitters.end() && it->second.effect.get() == effect)
            emitter = it->second;
        else
            emitter.effect = Handle<ParticleEffect>(effect);
        // Recounted from the survivors, so that expired particles free their places under the cap.
        emitter.live = 0;
        for (const ParticleEffect* owner : m_owners)
            if (owner == effect) ++emitter.live;
        const bool on = effect->enabled() && effect->gameObject().activeInHierarchy();
        // Just the handle is kept. Losing `placed` as well means that a move made while hidden
        // does not count as speed. Particles already in the air carry on.
        if (!on) {
            // Hidden, it starts over when shown again (a burst bursts again).
            emitter = Emitter{emitter.effect};
        } else {
            emit(emitter, *effect, dt);
        }
        emitters.emplace(effect, emitter);
    }
    m_emitters = std::move(emitters);
}

// Position and age are brought up to date before the `emitting` check, so an effect switched off
// for a while does not come back with a false jump in speed. Each named branch returns, which
// leaves the glitter at the end for other names.
void ParticleField::emit(Emitter& e, const ParticleEffect& effect, double seconds) {
    const Vec3 at = effect.gameObject().position();
    const float dt = static_cast<float>(seconds);
    // The object's velocity from its last two positions. It is zero on the first update, with no
    // earlier position to compare, and on a zero step, which would divide by zero.
    const Vec3 moved = e.placed && dt > 0.0f ? (at - e.lastPosition) / dt : Vec3(0.0f);
    e.lastPosition = at;
    e.placed = true;
    e.age += seconds;
    const Color c = effect.startColor;
    if (!effect.emitting) return;

    if (effect.effect == "smoke") {
        // A standing vehicle puffs a little; a moving one leaves a trail.
        const float speed = glm::length(moved);
        // At rest 8% of the rate is emitted, at 6 m/s half of it, from 12 m/s the whole.
        const double rate = effect.rate * std::clamp(speed / 12.0, 0.08, 1.0);
        // Fractions carry over between updates: 0.6 particles per step gives totals of 0.6, 1.2,
        // 0.8 and 1.4, so the second and the fourth step emit one each.
        e.owed += rate * seconds;
        while (e.owed >= 1.0) {
            e.owed -= 1.0;
            Particle p;
            p.position = at + randomDirection() * 0.15f;
            p.velocity = Vec3(0.0f, 0.7f, 0.0f) + randomDirection() * 0.5f - moved * 0.1f;
            p.color = c;
            p.life = 1.0f + random01() * 0.6f;
            p.startSize = 0.35f;
            p.endSize = 1.8f;
            spawn(e, p);
        }
        return;
    }
    if (effect.effect == "tyresmoke" || effect.effect == "dust") {
        // A tyre's puffs, as many as the rate its slip sets: billowing smoke in the effect's colour,
        // or low brown dust thrown back off loose ground.
        const bool dust = effect.effect == "dust";
        // The rate is used as it stands, without the speed scaling that smoke has.
        e.owed += static_cast<double>(effect.rate) * seconds;
        while (e.owed >= 1.0) {
            e.owed -= 1.0;
            Particle p;
            p.position = at + randomDirection() * 0.12f;
            p.velocity = (dust ? Vec3(0.0f, 0.9f, 0.0f) : Vec3(0.0f, 0.5f, 0.0f)) + randomDirection() * 0.6f -
                         moved * (dust ? 0.25f : 0.15f);
            p.color = c;
            p.life = dust ? 0.9f + random01() * 0.5f : 1.4f + random01() * 0.8f;
            p.startSize = dust ? 0.3f : 0.45f;
            p.endSize = dust ? 1.4f : 2.6f;
            p.gravity = dust ? 0.6f : 0.0f;
            spawn(e, p);
        }
        return;
    }
    if (effect.effect == "gateflash") {
        // Once: a ring of light spreading through the gate and sparks shooting up its posts.
        if (e.burstDone) return;
        e.burstDone = true;
        // The object's own sideways axis, so the ring and the posts' sparks turn with the gate
        // while up stays the world's up.
        const Vec3 right = effect.gameObject().rotation() * Vec3(1.0f, 0.0f, 0.0f);
        // 36 sparks, 10 degrees apart. At 7 m/s for 0.45 s each travels a little under 3.2 m
        // outwards.
        for (int k = 0; k < 36; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 36.0f;
            const Vec3 out = right * std::cos(a) + Vec3(0.0f, std::sin(a), 0.0f);
            Particle p;
            p.position = at + Vec3(0.0f, 2.0f, 0.0f) + out * 0.5f;
            p.velocity = out * 7.0f;
            p.color = c;
            p.life = 0.45f;
            p.startSize = 0.7f;
            p.endSize = 0.2f;
            p.glow = true;
            spawn(e, p);
        }
        for (int k = 0; k < 24; ++k) {
            Particle p;
            // Even and odd sparks take opposite sides, 2 to 5 m from the middle.
            p.position = at + right * ((k % 2 == 0 ? 1.0f : -1.0f) * (2.0f + random01() * 3.0f));
            p.velocity = Vec3(0.0f, 4.0f + random01() * 4.0f, 0.0f) + randomDirection() * 0.6f;
            p.color = glm::mix(c, Color(1.0f), 0.4f);
            p.life = 0.7f + random01() * 0.4f;
            p.startSize = 0.3f;
            p.endSize = 0.08f;
            p.gravity = 4.0f;
            p.glow = true;
            spawn(e, p);
        }
        return;
    }
    if (effect.effect == "magnetfield") {
        // Motes drawn in from all round towards the vehicle, moving with it.
        e.owed += static_cast<double>(effect.rate) * seconds;
        while (e.owed >= 1.0) {
            e.owed -= 1.0;
            const Vec3 d = randomDirection();
            // The absolute value keeps the starts above the object's position, 0.3 to 3.3 m up, so
            // motes do not come out of the ground.
            const Vec3 from(d.x * 6.0f, std::abs(d.y) * 3.0f + 0.3f, d.z * 6.0f);
            Particle p;
            p.position = at + from;
            p.life = 0.7f;
            // Without drag a mote would reach the centre exactly as its life ends; the drag in
            // update leaves it a little short.
            p.velocity = -from / p.life + moved;
            p.color = c;
            p.startSize = 0.22f;
            p.endSize = 0.08f;
            p.glow = true;
            spawn(e, p);
        }
        return;
    }
    if (effect.effect == "sparkle") {
        if (e.burstDone) return;
        e.burstDone = true;
        for (int k = 0; k < 28; ++k) {
            Particle p;
            p.position = at;
            p.velocity = randomDirection() * (2.0f + random01() * 3.0f);
            p.color = glm::mix(c, Color(1.0f), random01() * 0.5f);
            p.life = 0.5f + random01() * 0.3f;
            p.startSize = 0.25f;
            p.endSize = 0.05f;
            p.glow = true;
            spawn(e, p);
        }
        return;
    }
    if (effect.effect == "explosion") {
        // At once: a white flash, a ball of fire and debris flung out; then a column of dark smoke
        // rising from the wreck for a few seconds, fed by a little fire at its foot.
        if (!e.burstDone) {
            // The flash, 55 fireballs and 26 bits of debris make 82 particles, which leaves most
            // of the cap for the smoke column.
            e.burstDone = true;
            Particle flash;
            flash.position = at + Vec3(0.0f, 0.6f, 0.0f);
            flash.color = Color(1.0f, 0.97f, 0.85f, 1.0f);
            flash.life = 0.18f;
            flash.startSize = 7.0f;
            flash.endSize = 11.0f;
            flash.glow = true;
            spawn(e, flash);
            for (int k = 0; k < 55; ++k) {
                Particle p;
                p.position = at + randomDirection() * 0.5f;
                p.velocity = randomDirection() * (3.0f + random01() * 5.0f) + Vec3(0.0f, 3.0f, 0.0f);
                p.color = glm::mix(c, Color(1.0f, 0.95f, 0.6f, 1.0f), random01() * 0.5f);
                p.life = 0.5f + random01() * 0.6f;
                p.startSize = 1.0f + random01() * 0.8f;
                p.endSize = 2.6f;
                p.gravity = 1.0f;
                p.glow = true;
                spawn(e, p);
            }
            for (int k = 0; k < 26; ++k) {
                Particle p;  // debris: small dark bits on arcs
                p.position = at + Vec3(0.0f, 0.4f, 0.0f);
                const Vec3 d = randomDirection();
                // The upward part is between 4 and 10 m/s whatever the direction drawn, so debris
                // leaves upwards before gravity bends it back.
                p.velocity = Vec3(d.x * 7.0f, 4.0f + std::abs(d.y) * 6.0f, d.z * 7.0f);
                p.color = Color(0.09f, 0.08f, 0.07f, 1.0f);
                p.life = 1.2f + random01() * 0.6f;
                p.startSize = 0.16f + random01() * 0.14f;
                p.endSize = 0.12f;
                p.gravity = 14.0f;
                spawn(e, p);
            }
        }
        // The emitter's age starts at zero when the effect is first seen or shown again, so the
        // column stops after 3.5 s, at about 77 puffs.
        if (e.age < 3.5) {
            e.owed += 22.0 * seconds;
            while (e.owed >= 1.0) {
                e.owed -= 1.0;
                Particle smoke;
                smoke.position = at + Vec3(random01() - 0.5f, 0.5f, random01() - 0.5f) * 0.8f;
                smoke.velocity = Vec3(0.0f, 2.6f + random01() * 1.2f, 0.0f) + randomDirection() * 0.4f;
                const float grey = 0.1f + random01() * 0.08f;
                smoke.color = Color(grey, grey * 0.95f, grey * 0.9f, 0.75f);
                smoke.life = 3.0f + random01() * 1.5f;
                smoke.startSize = 1.2f;
                smoke.endSize = 5.5f;
                spawn(e, smoke);
                // Fire comes with about six puffs in ten and ends before the smoke does.
                if (e.age < 2.0 && random01() < 0.6f) {
                    Particle fire;
                    fire.position = at + Vec3(random01() - 0.5f, 0.3f, random01() - 0.5f) * 0.9f;
                    fire.velocity = Vec3(0.0f, 1.8f + random01(), 0.0f);
                    fire.color = glm::mix(c, Color(1.0f, 0.8f, 0.3f, 1.0f), random01() * 0.4f);
                    fire.life = 0.5f + random01() * 0.3f;
                    fire.startSize = 0.9f;
                    fire.endSize = 0.3f;
                    fire.glow = true;
                    spawn(e, fire);
                }
            }
        }
        return;
    }
    if (effect.effect == "fireworks") {
        // Starts at zero, so the first burst comes at once. The wait is then set anew rather than
        // added to, so one long step fires a single burst and not a volley.
        e.nextBurst -= seconds;
        if (e.nextBurst > 0.0) return;
        e.nextBurst = 0.45 + random01() * 0.35;
        const Vec3 centre =
            at + Vec3(random01() * 16.0f - 8.0f, 6.0f + random01() * 8.0f, random01() * 16.0f - 8.0f);
        // Each burst in its own shade around the effect's colour.
        const Color shade(glm::clamp(c.r + random01() * 0.6f - 0.3f, 0.2f, 1.0f),
                          glm::clamp(c.g + random01() * 0.6f - 0.3f, 0.2f, 1.0f),
                          glm::clamp(c.b + random01() * 0.8f - 0.2f, 0.2f, 1.0f), 1.0f);
        // Lives of at most 1.6 s and waits of at least 0.45 s leave no more than four bursts
        // alive, 180 particles, well under the cap.
        for (int k = 0; k < 45; ++k) {
            Particle p;
            p.position = centre;
            p.velocity = randomDirection() * (6.0f + random01() * 2.0f);
            p.color = shade;
            p.life = 1.1f + random01() * 0.5f;
            p.startSize = 0.45f;
            p.endSize = 0.15f;
            p.gravity = 3.0f;
            p.glow = true;
            spawn(e, p);
        }
        return;
    }
    // Anything else: a steady glitter at the effect's rate.
    e.owed += effect.rate * seconds;
    while (e.owed >= 1.0) {
        e.owed -= 1.0;
        Particle p;
        p.position = at;
        p.velocity = randomDirection() * 1.5f;
        p.color = c;
        p.life = 0.8f;
        p.startSize = 0.2f;
        p.endSize = 0.05f;
        p.glow = true;
        spawn(e, p);
    }
}

}  // namespace rl::app
