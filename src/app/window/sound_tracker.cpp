/*
 * Each update compares the scene's sound sources with the voices remembered from the frame before,
 * and starts, stops or re-levels mixer voices by the difference. It then fills a new DriveSound
 * from the player vehicle's state and hands it to the mixer whole, so a part not set this frame is
 * back at its default. Source voices and landing thumps take their ids from one counter, with 0
 * kept for no voice. The started clips and the landing strength last only until the next update,
 * so a rumble has to be worked out before then.
 */
#include "app/window/sound_tracker.h"

#include "app/window/clip_synth.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/vehicle_body.h"
#include "platform/services/settings.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <algorithm>
#include <cmath>

namespace rl::app {

// Lengths are rounded to whole milliseconds for the key (0.35 s becomes 350), so two that round
// alike share the clip synthesized first. Entries are kept for the library's lifetime.
Samples ClipLibrary::clip(const std::string& name, double seconds) {
    const auto key = std::make_pair(name, std::lround(seconds * 1000.0));
    auto it = m_clips.find(key);
    if (it == m_clips.end())
        it = m_clips
                 .emplace(key, std::make_shared<const std::vector<float>>(
                                   synthesizeClip(name, seconds, m_sampleRate)))
                 .first;
    return it->second;
}

// The causes are combined by the largest, not by adding, which keeps the result within 0..1. A
// sideways speed of 3.2 gives (3.2 - 1.2) / 4 = 0.5; pulling the handbrake at a forward speed of 9
// raises that to 9 / 15 = 0.6.
float tyreSlip(float forwardSpeed, float sidewaysSpeed, float brake, bool handbrake) {
    const float speed = std::fabs(forwardSpeed);
    // Sliding sideways beyond what cornering grip explains.
    float slip = std::clamp((std::fabs(sidewaysSpeed) - 1.2f) / 4.0f, 0.0f, 1.0f);
    // Locked rear wheels, and a hard stop from speed.
    if (handbrake && speed > 3.0f) slip = std::max(slip, std::clamp(speed / 15.0f, 0.3f, 0.8f));
    // Only a floor: a stronger slip from above is kept.
    if (brake > 0.8f && speed > 8.0f) slip = std::max(slip, 0.35f);
    return slip;
}

Rumble rumbleFor(const std::vector<std::string>& startedClips, float landingImpact) {
    Rumble r;
    auto take = [&](float low, float high, int ms) {
        // The candidate with the larger sum of both motors wins whole, and a tie keeps the earlier
        // one. A landing of 0.5 sums to 0.7 + 0.1 = 0.8, which beats a pickup's 0.35 but not the
        // explosion's 1.8.
        if (low + high <= r.low + r.high) return;
        r = Rumble{low, high, ms};
    };
    for (const std::string& clip : startedClips) {
        if (clip == "explosion")
            take(1.0f, 0.8f, 600);
        else if (clip == "coin" || clip == "star" || clip == "fuelcan" || clip == "magnet" ||
                 clip == "checkpoint")
            take(0.0f, 0.35f, 60);
    }
    // Zero has to be skipped, as the formula would still give a low motor strength of 0.4 for 120
    // ms.
    if (landingImpact > 0.0f)
        take(0.4f + 0.6f * landingImpact, 0.2f * landingImpact, 120 + static_cast<int>(180 * landingImpact));
    return r;
}

namespace {
// A volume of the settings screen as a share, or full without the settings (a bare engine).
float settingShare(const Engine& engine, const char* key) {
    const auto* settings = engine.service<services::Settings>();
    return settings ? static_cast<float>(settings->getInt(key)) / 100.0f : 1.0f;
}
}  // namespace

void SoundTracker::update(const Engine& engine) {
    m_started.clear();
    m_landing = 0.0f;
    const float listener = engine.listenerVolume() * settingShare(engine, "effectsVolume");
    // The music plays under the game wherever the settings ask for some.
    if (engine.service<services::Settings>()) {
        const float music = 0.5f * engine.listenerVolume() * settingShare(engine, "musicVolume");
        // The clip is asked for every frame but synthesized only the first time; at zero volume it
        // is not asked for at all.
        m_mixer.setMusic(music > 0.0f ? m_clips.clip("music", 8.0) : nullptr, music);
    }
    std::unordered_map<const SoundSource*, Tracked> seen;
    for (Component* c : engine.componentsOf(SoundSource::classInfo())) {
        auto* source = static_cast<SoundSource*>(c);
        Tracked tracked;
        // The key is a bare address, which a new source can take over from a destroyed one. If the
        // handle no longer leads to this source, the old entry stays behind for the clean-up below
        // and the new source begins with an empty record.
        if (auto it = m_sources.find(source); it != m_sources.end() && it->second.source.get() == source) {
            tracked = it->second;
            m_sources.erase(it);
        } else {
            tracked.source = Handle<SoundSource>(source);
        }
        const bool playing = source->isPlaying();
        // The serial shows a replay that isPlaying alone would miss, when a source was restarted
        // between two updates.
        if (playing && source->playSerial() != tracked.serial) {
            // Played again while sounding: it starts over rather than doubling up.
            if (tracked.voice) m_mixer.stop(tracked.voice);
            tracked.serial = source->playSerial();
            tracked.voice = m_nextVoice++;
            const Samples samples = m_clips.clip(source->clip.name, source->clip.seconds);
            // A source started before this frame is already that far into its clip.
            const auto offset =
                static_cast<std::size_t>(std::max(0.0, source->playedSeconds()) * m_sampleRate);
            // The offset counts samples, so m_sampleRate has to match the rate the clips are
            // synthesized at: at 48000, 0.25 s already played skips 12000 samples.
            m_mixer.start(tracked.voice, samples, source->loop, source->volume * listener, offset);
            m_started.push_back(source->clip.name);
        } else if (!playing && tracked.voice) {
            m_mixer.stop(tracked.voice);
            tracked.voice = 0;
        }
        // Set every frame, so that a change of the source's, listener's or settings' volume
        // reaches voices already sounding.
        if (tracked.voice) m_mixer.setGain(tracked.voice, source->volume * listener);
        seen.emplace(source, tracked);
    }
    // Whatever is left went with its object.
    for (auto& [source, tracked] : m_sources)
        if (tracked.voice) m_mixer.stop(tracked.voice);
    // The leftover voices must be stopped before this, which drops the records holding their ids.
    m_sources = std::move(seen);
    updateDriveSound(engine);
}

// Gathers air time and the fastest fall while fewer than two wheels touch, then judges and clears
// both on the first grounded frame. Later grounded frames find zero air time and return false, so
// one landing gives one thump.
bool SoundTracker::landed(const vehicle::VehicleController& vehicle, float dt, float& impact) {
    const physics::VehicleBody* body = vehicle.body();
    const physics::RigidBody* rb = vehicle.rigidBody();
    if (!body || !rb) return false;
    const bool grounded = body->wheelsInContact() >= 2;
    if (!grounded) {
        m_airborne += dt;
        m_fallSpeed = std::max(m_fallSpeed, -rb->velocity().y);
        return false;
    }
    const bool thump = m_airborne > 0.35f && m_fallSpeed > 2.0f;
    // A fall speed of 6 gives 0.6. This is written on every grounded frame, so the caller may use
    // it only when the result is true.
    impact = std::clamp(m_fallSpeed / 10.0f, 0.2f, 1.0f);
    m_airborne = 0.0f;
    m_fallSpeed = 0.0f;
    return thump;
}

bool SoundTracker::onDirt(const Engine& engine, const vehicle::VehicleController& vehicle) {
    auto* physics = engine.service<physics::PhysicsSystem>();
    const physics::VehicleBody* body = vehicle.body();
    if (!physics || !body || body->wheelsInContact() == 0) return false;
    // Off the road is the mountain itself: the level's ground object is its "Terrain".
    const Vec3 at = vehicle.gameObject().position();
    const Collider* below = physics->raycast(at, at - Vec3(0.0f, 3.0f, 0.0f));
    // The ground is known by its object's name alone, so renaming that object would silence the
    // gravel. No hit within 3 units below counts as not dirt.
    return below && below->gameObject().name() == "Terrain";
}

void SoundTracker::updateDriveSound(const Engine& engine) {
    DriveSound sound;
    auto* registry = engine.service<vehicle::VehicleRegistry>();
    const vehicle::VehicleController* vehicle = registry ? registry->playerVehicle() : nullptr;
    const float dt = static_cast<float>(engine.time().deltaTime);
    // Frozen behind a panel, driving is as quiet as the rest of the game.
    const bool live = vehicle && vehicle->gameObject().activeInHierarchy() && engine.timeScale() > 0.01f;
    // The default sound is still sent, or the mixer would be left with the last one it was given.
    // Gearbox and air time are kept, so a pause does not reset them.
    if (!live) {
        m_mixer.setDriveSound(sound);
        return;
    }
    // The gearbox is built for one vehicle's top speed. Clearing the air time keeps one vehicle's
    // fall from sounding as another's landing.
    if (vehicle != m_vehicle || !m_gearbox) {
        m_vehicle = vehicle;
        m_gearbox.emplace(vehicle->tuning.topSpeed);
        m_airborne = m_fallSpeed = 0.0f;
    }
    const float listener = engine.listenerVolume() * settingShare(engine, "effectsVolume");
    const float speed = vehicle->speed();
    const vehicle::VehicleInput& input = vehicle->input();
    // Below a speed of 0.5, and so at any negative speed, the brake also revs the engine: brake
    // 0.8 with no throttle gives 0.8 at speed -2, but 0 at speed 10.
    const float throttle =
        vehicle->canControl ? std::max(input.throttle, input.brake * (speed < 0.5f ? 1.0f : 0.0f)) : 0.0f;
    m_gearbox->update(speed, throttle, vehicle->engineRunning(), dt);
    if (vehicle->engineOn()) {
        // Starting, the starter turns the engine over slowly before it catches.
        sound.engineRpm = vehicle->engineStarting() ? 350.0f : m_gearbox->rpm();
        sound.engineLoad = m_gearbox->load();
        sound.engineGain = 0.22f * listener * (vehicle->engineStarting() ? 0.5f : 1.0f);
        sound.character = engineCharacter(vehicle->vehicleIndex);
    }
    sound.speed = std::fabs(speed);
    // Wind grows with the square of the speed: at 20 it is 0.5 * 0.5 * 0.25 = 0.0625 of the
    // listener volume, and from 40 on it stays at 0.25.
    sound.windGain = listener * std::clamp(sound.speed / 40.0f, 0.0f, 1.0f) *
                     std::clamp(sound.speed / 40.0f, 0.0f, 1.0f) * 0.25f;
    if (const physics::RigidBody* rb = vehicle->rigidBody();
        rb && vehicle->body() && vehicle->body()->wheelsInContact() > 0) {
        const Vec3 right = vehicle->gameObject().rotation() * Vec3(-1.0f, 0.0f, 0.0f);
        const float sideways = glm::dot(rb->velocity(), right);
        // The sign of the sideways speed does not matter, as tyreSlip takes its size. Without
        // control, only sliding can squeal.
        sound.squealGain = 0.3f * listener *
                           tyreSlip(speed, sideways, vehicle->canControl ? input.brake : 0.0f,
                                    vehicle->canControl && input.handbrake);
    }
    if (onDirt(engine, *vehicle))
        sound.gravelGain = 0.5f * listener * std::clamp(sound.speed / 8.0f, 0.0f, 1.0f);
    float impact = 0.0f;
    if (landed(*vehicle, dt, impact)) {
        m_landing = impact;
        const std::uint64_t voice = m_nextVoice++;
        // A one-shot whose id is not kept, so its gain stays as set here.
        m_mixer.start(voice, m_clips.clip("thump", 0.35), false, std::min(1.0f, 0.8f * impact * listener));
    }
    m_mixer.setDriveSound(sound);
}

// Forgetting the vehicle and gearbox makes the next live update build them afresh. The voice
// counter runs on, so ids are not handed out twice.
void SoundTracker::stopAll() {
    for (auto& [source, tracked] : m_sources)
        if (tracked.voice) m_mixer.stop(tracked.voice);
    m_sources.clear();
    m_mixer.setDriveSound(DriveSound{});
    m_vehicle = nullptr;
    m_gearbox.reset();
    m_mixer.setMusic(nullptr, 0.0f);
}

}  // namespace rl::app
