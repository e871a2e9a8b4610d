#pragma once
// Mixes the playing clips and the driving sounds into the sound device's buffer. The main thread
// starts, stops and turns voices up or down; the device's thread calls mix(). Thread-safe.

#include "app/window/drive_synth.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace rl::app {

using Samples = std::shared_ptr<const std::vector<float>>;

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate);

    // Plays `samples` from `offset` samples in (looped: wrapped) at `gain` (0..1).
    void start(std::uint64_t voice, Samples samples, bool loop, float gain, std::size_t offset = 0);
    void stop(std::uint64_t voice);
    void setGain(std::uint64_t voice, float gain);
    void stopAll();
    bool playing(std::uint64_t voice) const;
    std::size_t voiceCount() const;

    // The engine note, squeal, wind and gravel (all gains 0 silence them); they glide to new values.
    void setDriveSound(const DriveSound& sound);

    // The background music: a loop played on its own, not a voice; gain 0 silences it.
    void setMusic(Samples loop, float gain);
    float musicGain() const;

    // Adds nothing to `out` beyond the voices: it is overwritten. Interleaved stereo, `frames` pairs.
    void mix(float* out, std::size_t frames);

private:
    struct Voice {
        std::uint64_t id;
        Samples samples;
        std::size_t position;
        bool loop;
        float gain;
    };
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    DriveSynth m_drive;
    Samples m_music;
    std::size_t m_musicPosition = 0;
    float m_musicGain = 0.0f;
};

}  // namespace rl::app
