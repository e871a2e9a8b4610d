/*
 * Starts the built game as a child process, gathers what it prints through one pipe and reports
 * how it ended. playScenario takes the binary from gameBinary, then polls the pipe until end of
 * file; at the deadline it sends SIGKILL and goes on reading what is left. The child is reaped
 * only after the reading ends, so a game with much to print is not stuck on a full pipe while the
 * parent waits. A missing binary, pipe or spawn throws; later outcomes are in GameRun.
 */
#include "app/crash/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace rl::app::test {

std::filesystem::path gameBinary() {
    std::error_code ec;
    if (const char* dir = std::getenv("RL_BUILD_DIR")) {
        const auto path = std::filesystem::path(dir) / "ridgeline";
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up from the executable: for /b/tests/run this looks for /b/ridgeline.
        const auto path = self.parent_path().parent_path() / "ridgeline";
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    // A final line without a newline is kept, and a trailing newline adds no empty line:
    // "a\n\nb\n" gives "a", "", "b".
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

GameRun playScenario(const std::filesystem::path& scenario, const std::filesystem::path& prefsDir,
                     const std::filesystem::path& scratch, double killAfter, double limit,
                     const std::vector<std::string>& wrapper) {
    using Clock = std::chrono::steady_clock;
    const std::filesystem::path binary = gameBinary();
    if (binary.empty()) throw std::runtime_error("no ridgeline binary: build the ridgeline target first");

    int pipeFds[2];
    // Close-on-exec: a game started from another thread must not hold this pipe open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so these two survive the exec while the pipe's own
    // descriptors do not.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    env.push_back("TMPDIR=" + scratch.string());
    std::vector<std::string> args = wrapper;
    for (const std::string& arg :
         {binary.string(), std::string("--headless"), std::string("--seed"), std::string("1"),
          std::string("--scenario"), scenario.string(), std::string("--prefs-dir"), prefsDir.string()})
        args.push_back(arg);
    // The pointers lead into the strings of args and env, so neither vector may change between
    // here and the spawn. Both arrays must end in a null pointer.
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (auto& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    auto argv = pointers(args);
    auto envp = pointers(env);

    GameRun run;
    const auto start = Clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent's write end closes whether or not the spawn worked; left open, it would keep the
    // read below from ever seeing end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error(std::string("cannot start the game: ") + std::strerror(spawned));
    }

    // With killAfter 1.0 and limit 30.0 the kill is due after 1 second; with -1.0 and 60.0, after
    // 60.
    const auto killAt = start + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(killAfter > 0.0 ? killAfter : limit));
    bool signalled = false;
    char buffer[4096];
    for (;;) {
        int timeout = -1;
        if (!signalled) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
            if (left <= 0) {
                ::kill(pid, SIGKILL);
                signalled = true;
            } else {
                timeout = static_cast<int>(left);
            }
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready < 0 && errno != EINTR) break;
        // A timeout or an interrupted poll goes round again, where the time left is worked out
        // anew.
        if (ready <= 0) continue;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            run.output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;  // every writer has gone: the game ended or died
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The wait status decides, not signalled: a SIGKILL sent to a game that has already exited
    // leaves its exit status as it was.
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace rl::app::test
