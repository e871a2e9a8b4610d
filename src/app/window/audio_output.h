#pragma once
// The sound device: SDL audio, stereo float at 48 kHz, fed by the mixer from SDL's audio thread.
// A machine without a sound device plays silently (the mixer still runs, for the game's state).

#include "app/window/audio_mixer.h"

#include <cstdint>
#include <string>

namespace rl::app {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    AudioMixer& mixer() { return m_mixer; }
    int sampleRate() const { return m_sampleRate; }
    bool available() const { return m_device != 0; }
    const std::string& description() const { return m_description; }

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    int m_sampleRate;
    AudioMixer m_mixer;
    std::uint32_t m_device = 0;
    std::string m_description;
};

}  // namespace rl::app
