#pragma once
// Follows the scene's sound sources into the mixer, once a frame: a source starts when its play
// serial changes while it plays, stops when it no longer plays, and sounds at its volume times the
// listener volume. The driving sounds follow the player vehicle: the engine note its gearbox's revs
// and the throttle, squeal its slip, wind its speed, a thump its landings.

#include "app/window/audio_mixer.h"

#include "platform/engine/handle.h"
#include "platform/engine/media/sound_source.h"
#include "platform/vehicle/gearbox.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rl {
class Engine;
namespace vehicle {
class VehicleController;
}
}  // namespace rl

namespace rl::app {

// Clips by name and length, synthesized once each.
class ClipLibrary {
public:
    explicit ClipLibrary(int sampleRate) : m_sampleRate(sampleRate) {}
    Samples clip(const std::string& name, double seconds);
    std::size_t size() const { return m_clips.size(); }

private:
    int m_sampleRate;
    std::map<std::pair<std::string, long>, Samples> m_clips;
};

class SoundTracker {
public:
    SoundTracker(AudioMixer& mixer, ClipLibrary& clips, int sampleRate)
        : m_mixer(mixer), m_clips(clips), m_sampleRate(sampleRate) {}

    void update(const Engine& engine);
    // What happened in the last update that a player could also feel: the clips that started and
    // the strength of a landing (0: none). A gamepad's rumble follows them.
    const std::vector<std::string>& startedClips() const { return m_started; }
    float landingImpact() const { return m_landing; }
    // Silences everything it started (the engine is going away).
    void stopAll();
    std::size_t trackedSources() const { return m_sources.size(); }

private:
    struct Tracked {
        Handle<SoundSource> source;
        std::uint64_t serial = 0;
        std::uint64_t voice = 0;  // 0: not sounding
    };
    void updateDriveSound(const Engine& engine);
    // The thump of a landing: true once when the wheels meet the ground after a while in the air.
    bool landed(const vehicle::VehicleController& vehicle, float dt, float& impact);
    // Whether the vehicle stands on the bare mountain rather than the road (gravel crunch).
    static bool onDirt(const Engine& engine, const vehicle::VehicleController& vehicle);

    AudioMixer& m_mixer;
    ClipLibrary& m_clips;
    int m_sampleRate;
    std::unordered_map<const SoundSource*, Tracked> m_sources;
    std::uint64_t m_nextVoice = 1;
    // The player vehicle the gearbox belongs to, and how long it has been in the air.
    const vehicle::VehicleController* m_vehicle = nullptr;
    std::optional<vehicle::Gearbox> m_gearbox;
    float m_airborne = 0.0f, m_fallSpeed = 0.0f;
    std::vector<std::string> m_started;
    float m_landing = 0.0f;
};

// A gamepad rumble: motor strengths 0..1 and how long, in milliseconds (0: none).
struct Rumble {
    float low = 0.0f, high = 0.0f;
    int milliseconds = 0;
};
// The rumble for a frame's clips and landing: the explosion of a fatal fall the strongest, then
// landings by their impact, then pickups and checkpoints as a short tick.
Rumble rumbleFor(const std::vector<std::string>& startedClips, float landingImpact);

// How much the tyres slip, 0..1, from the chassis' sideways speed and the driver's input: what
// the squeal follows.
float tyreSlip(float forwardSpeed, float sidewaysSpeed, float brake, bool handbrake);

}  // namespace rl::app
