#pragma once
// A sound source: plays one clip at the listener volume. Headless runs keep the same state
// (what plays, for how long) without producing sound.

#include "platform/engine/component.h"

#include <string>

namespace rl {

struct SoundClip {
    std::string name;      // the synthesized sound to play ("coin", "engine", ...)
    double seconds = 0.5;  // length of one play
};

class SoundSource : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    SoundClip clip;
    bool loop = false;
    float volume = 1.0f;

    // Starts the clip from its beginning (a disabled or hidden source stays silent).
    void play();
    void stop();
    bool isPlaying() const;

    int plays() const { return m_plays; }
    int stops() const { return m_stops; }
    // Real seconds since the current play started, for the mixer.
    double playedSeconds() const;
    std::uint64_t playSerial() const { return m_serial; }  // changes with every play

private:
    int m_plays = 0;
    int m_stops = 0;
    bool m_playing = false;
    double m_startedAt = 0.0;
    std::uint64_t m_serial = 0;
};

}  // namespace rl
