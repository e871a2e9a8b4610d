#include "app/window/sound_tracker.h"

#include "app/window/clip_synth.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/settings.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <cmath>

namespace rl::app {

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

float engineNoteHertz(float speed) { return std::min(55.0f + std::fabs(speed) * 5.5f, 320.0f); }

namespace {
// A volume of the settings screen as a share, or full without the settings (a bare engine).
float settingShare(const Engine& engine, const char* key) {
    const auto* settings = engine.service<services::Settings>();
    return settings ? static_cast<float>(settings->getInt(key)) / 100.0f : 1.0f;
}
}  // namespace

void SoundTracker::update(const Engine& engine) {
    const float listener = engine.listenerVolume() * settingShare(engine, "effectsVolume");
    // The music plays under the game wherever the settings ask for some.
    if (engine.service<services::Settings>()) {
        const float music = 0.5f * engine.listenerVolume() * settingShare(engine, "musicVolume");
        m_mixer.setMusic(music > 0.0f ? m_clips.clip("music", 8.0) : nullptr, music);
    }
    std::unordered_map<const SoundSource*, Tracked> seen;
    for (Component* c : engine.componentsOf(SoundSource::classInfo())) {
        auto* source = static_cast<SoundSource*>(c);
        Tracked tracked;
        if (auto it = m_sources.find(source); it != m_sources.end() && it->second.source.get() == source) {
            tracked = it->second;
            m_sources.erase(it);
        } else {
            tracked.source = Handle<SoundSource>(source);
        }
        const bool playing = source->isPlaying();
        if (playing && source->playSerial() != tracked.serial) {
            // Played again while sounding: it starts over rather than doubling up.
            if (tracked.voice) m_mixer.stop(tracked.voice);
            tracked.serial = source->playSerial();
            tracked.voice = m_nextVoice++;
            const Samples samples = m_clips.clip(source->clip.name, source->clip.seconds);
            // A source started before this frame is already that far into its clip.
            const auto offset =
                static_cast<std::size_t>(std::max(0.0, source->playedSeconds()) * m_sampleRate);
            m_mixer.start(tracked.voice, samples, source->loop, source->volume * listener, offset);
        } else if (!playing && tracked.voice) {
            m_mixer.stop(tracked.voice);
            tracked.voice = 0;
        }
        if (tracked.voice) m_mixer.setGain(tracked.voice, source->volume * listener);
        seen.emplace(source, tracked);
    }
    // Whatever is left went with its object.
    for (auto& [source, tracked] : m_sources)
        if (tracked.voice) m_mixer.stop(tracked.voice);
    m_sources = std::move(seen);
    updateEngineNote(engine);
}

void SoundTracker::updateEngineNote(const Engine& engine) {
    float gain = 0.0f, hertz = 55.0f;
    auto* registry = engine.service<vehicle::VehicleRegistry>();
    const vehicle::VehicleController* vehicle = registry ? registry->playerVehicle() : nullptr;
    // Frozen behind a panel, the engine is as quiet as the rest of the game.
    if (vehicle && vehicle->engineOn() && vehicle->gameObject().activeInHierarchy() &&
        engine.timeScale() > 0.01f) {
        hertz = engineNoteHertz(vehicle->speed());
        gain = 0.16f * engine.listenerVolume() * settingShare(engine, "effectsVolume") *
               (vehicle->engineStarting() ? 0.5f : 1.0f);
    }
    m_mixer.setEngineNote(hertz, gain);
}

void SoundTracker::stopAll() {
    for (auto& [source, tracked] : m_sources)
        if (tracked.voice) m_mixer.stop(tracked.voice);
    m_sources.clear();
    m_mixer.setEngineNote(55.0f, 0.0f);
    m_mixer.setMusic(nullptr, 0.0f);
}

}  // namespace rl::app
