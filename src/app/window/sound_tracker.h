#pragma once
// Follows the scene's sound sources into the mixer, once a frame: a source starts when its play
// serial changes while it plays, stops when it no longer plays, and sounds at its volume times the
// listener volume. The engine note follows the player vehicle's speed while its engine runs.

#include "app/window/audio_mixer.h"

#include "platform/engine/handle.h"
#include "platform/engine/media/sound_source.h"

#include <map>
#include <string>
#include <unordered_map>

namespace rl {
class Engine;
}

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
    // Silences everything it started (the engine is going away).
    void stopAll();
    std::size_t trackedSources() const { return m_sources.size(); }

private:
    struct Tracked {
        Handle<SoundSource> source;
        std::uint64_t serial = 0;
        std::uint64_t voice = 0;  // 0: not sounding
    };
    void updateEngineNote(const Engine& engine);

    AudioMixer& m_mixer;
    ClipLibrary& m_clips;
    int m_sampleRate;
    std::unordered_map<const SoundSource*, Tracked> m_sources;
    std::uint64_t m_nextVoice = 1;
};

// The engine note's pitch for a speed in m/s: idle at 55 Hz, rising with speed, capped.
float engineNoteHertz(float speed);

}  // namespace rl::app
