#pragma once
// The sound device: SDL audio, stereo float at 48 kHz, fed by the mixer from SDL's audio thread.
// A machine without a sound device plays silently (the mixer still runs, for the game's state).
// The device is opened on a thread of its own: looking for one where there is none takes SDL a
// tenth of a second or more, which the window's first frame should not wait for.

#include "app/window/audio_mixer.h"

#include <cstdint>
#include <mutex>
#include <string>

struct SDL_Thread;

namespace rl::app {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    AudioMixer& mixer() { return m_mixer; }
    int sampleRate() const { return m_sampleRate; }  // 48000
    // Whether a device plays the mixer; waits for the opening to end.
    bool available();
    // "sound on pulseaudio", "no sound device: ..."; waits for the opening to end.
    std::string description();

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void open();
    void waitOpened();

    int m_sampleRate;
    AudioMixer m_mixer;
    SDL_Thread* m_opener = nullptr;
    std::once_flag m_joined;
    std::uint32_t m_device = 0;
    std::string m_description;
};

}  // namespace rl::app
