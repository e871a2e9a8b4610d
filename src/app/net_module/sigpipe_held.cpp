/*
 * Blocks SIGPIPE for the object's lifetime and takes a newly pending one off before the old mask
 * returns.
 */
#include "app/net_module/sigpipe_held.h"

#include <pthread.h>

namespace rl::services {

SigpipeHeld::SigpipeHeld() {
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    m_held = pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old) == 0;
}

SigpipeHeld::~SigpipeHeld() {
    if (!m_held) return;
    sigset_t pending;
    sigemptyset(&pending);
    if (!m_wasPending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
        // A zero time-out makes this a poll: it consumes the pending signal without ever waiting.
        const timespec now{};
        sigtimedwait(&m_pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
}

}  // namespace rl::services
