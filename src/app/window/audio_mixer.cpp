/*
 * Sums the music, the voices and the driving sounds into one stereo buffer. Each method holds the
 * same mutex throughout, so a change falls between two buffers and never inside one. Clips are
 * mono: each sample goes equally to left and right.
 */
#include "app/window/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace rl::app {

AudioMixer::AudioMixer(int sampleRate) : m_drive(sampleRate) {}

void AudioMixer::start(std::uint64_t voice, Samples samples, bool loop, float gain, std::size_t offset) {
    std::lock_guard lock(m_mutex);
    // An id names one voice at most. The old one goes before the checks below, so starting with
    // empty samples still ends it.
    std::erase_if(m_voices, [&](const Voice& v) { return v.id == voice; });
    if (!samples || samples->empty()) return;
    if (offset >= samples->size()) {
        if (!loop) return;
        // A loop of 1000 samples started at offset 2500 begins at 500.
        offset %= samples->size();
    }
    m_voices.push_back(Voice{voice, std::move(samples), offset, loop, std::clamp(gain, 0.0f, 1.0f)});
}

void AudioMixer::stop(std::uint64_t voice) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::setGain(std::uint64_t voice, float gain) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        if (v.id == voice) v.gain = std::clamp(gain, 0.0f, 1.0f);
}

void AudioMixer::stopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
    // The driving sounds are reset too, but the music is left playing.
    m_drive.set(DriveSound{});
}

bool AudioMixer::playing(std::uint64_t voice) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

void AudioMixer::setDriveSound(const DriveSound& sound) {
    std::lock_guard lock(m_mutex);
    m_drive.set(sound);
}

void AudioMixer::setMusic(Samples loop, float gain) {
    std::lock_guard lock(m_mutex);
    // Compared before the move below. Passing the same loop again changes only the gain and keeps
    // its place.
    if (loop != m_music) m_musicPosition = 0;
    m_music = std::move(loop);
    m_musicGain = std::clamp(gain, 0.0f, 1.0f);
}

float AudioMixer::musicGain() const {
    std::lock_guard lock(m_mutex);
    return m_music ? m_musicGain : 0.0f;
}

void AudioMixer::mix(float* out, std::size_t frames) {
    std::lock_guard lock(m_mutex);
    std::fill(out, out + frames * 2, 0.0f);
    // At gain 0 the position stands still, so the music later resumes where it fell silent.
    if (m_music && !m_music->empty() && m_musicGain > 0.0f) {
        const std::vector<float>& s = *m_music;
        for (std::size_t i = 0; i < frames; ++i) {
            if (m_musicPosition >= s.size()) m_musicPosition = 0;
            const float x = s[m_musicPosition++] * m_musicGain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
    }
    for (Voice& v : m_voices) {
        const std::vector<float>& s = *v.samples;
        for (std::size_t i = 0; i < frames; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            const float x = s[v.position++] * v.gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
    }
    // A loop that ended exactly at its last sample stays and wraps in the next buffer.
    std::erase_if(m_voices, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });

    m_drive.render(out, frames);
    // Clamped last, so the limit holds for the sum: 0.8 and 0.7 together give 1.0.
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace rl::app
