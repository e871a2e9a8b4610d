/*
 * Opens SDL's audio device on a separate thread, after which SDL pulls sound from the mixer
 * through callback(). open() writes m_device and m_description on that thread, so available(),
 * description() and the destructor call waitOpened() before reading them.
 */
#include "app/window/audio_output.h"

#include "app/window/clip_synth.h"
#include "platform/engine/base/log.h"

#include <SDL.h>

namespace rl::app {

// The thread starts in the body, once all members are constructed, because open() uses them.
AudioOutput::AudioOutput() : m_sampleRate(kSampleRate), m_mixer(kSampleRate) {
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text) only
    // for threads of its own.
    m_opener = SDL_CreateThread(
        [](void* self) {
            static_cast<AudioOutput*>(self)->open();
            return 0;
        },
        "sound device", this);
    if (!m_opener) open();  // no thread to be had: open it here
}

AudioOutput::~AudioOutput() {
    waitOpened();
    // When opening failed, open() has left no audio subsystem to shut down.
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_description = std::string("no sound: ") + SDL_GetError();
        Log::info("window: " + m_description);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = m_sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The final 0 allows no format changes: SDL converts if the hardware differs, so `got` needs
    // no check.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (m_device == 0) {
        m_description = std::string("no sound device: ") + SDL_GetError();
        Log::info("window: " + m_description);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_description = std::string("sound on ") + SDL_GetCurrentAudioDriver();
    Log::info("window: " + m_description);
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(m_device, 0);
}

void AudioOutput::waitOpened() {
    // SDL_WaitThread may be called once per thread; later callers pass straight through.
    std::call_once(m_joined, [this] {
        if (m_opener) SDL_WaitThread(m_opener, nullptr);
        m_opener = nullptr;
    });
}

bool AudioOutput::available() {
    waitOpened();
    return m_device != 0;
}

std::string AudioOutput::description() {
    waitOpened();
    return m_description;
}

void AudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    // A stereo frame takes 8 bytes, so 8192 bytes are 1024 frames.
    static_cast<AudioOutput*>(self)->m_mixer.mix(out, static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace rl::app
