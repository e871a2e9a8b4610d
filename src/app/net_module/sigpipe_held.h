#pragma once
// A write to a socket the server has closed raises SIGPIPE, which would end the game: held back on
// this thread (and the threads it starts meanwhile) while a request runs, and dropped afterwards.

#include <csignal>

namespace rl::services {

class SigpipeHeld {
public:
    // Blocks SIGPIPE on the calling thread; threads started from here on inherit the mask.
    SigpipeHeld();
    // Drops a SIGPIPE raised meanwhile (one pending from before is left alone) and restores the mask.
    ~SigpipeHeld();
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t m_pipe{};
    sigset_t m_old{};
    bool m_wasPending = false;
    bool m_held = false;
};

}  // namespace rl::services
