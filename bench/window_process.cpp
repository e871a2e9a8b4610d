// Whole-process figures of the game window (BENCHMARKS.md, "Window"), each from one command, run
// under an X server (xvfb-run, or a desktop). The clock of every run starts before fork and exec.
//
//   window_process marks SCENARIO [--runs 7] [--game PATH] [--mark first-frame]
//       plays `ridgeline --seed 1 --scenario SCENARIO` in its window and times, from exec, each line
//       the scenario prints (its `echo` lines, flushed as printed); shows the median and best of the
//       line given with --mark, and the run's peak resident memory.
//   window_process frames SCENARIO --from A --to B --frames N [--runs 3] [--game PATH]
//       the mean wall time of a frame between the lines A and B (the scenario runs N frames between
//       them, unpaced: each frame as soon as the last one is drawn and shown), and the peak memory.
//   window_process picture [--runs 7] -- COMMAND [ARG ...]
//       any program: the time until a new window of it is mapped and shows a picture (at least two
//       colours, where a mapped but undrawn window shows one); the program is then stopped.
//   window_process peak --for S -- COMMAND [ARG ...]
//       any program for S seconds (or to its end, if sooner): its peak resident memory.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of its stdout, or -1
};

// Starts `argv` with its stdout on a pipe (when `piped`) and its stderr thrown away.
Child start(const std::vector<std::string>& argv, bool piped) {
    int fds[2] = {-1, -1};
    if (piped && ::pipe(fds) != 0) return {};
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(piped ? fds[1] : null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (piped) {
            ::close(fds[0]);
            ::close(fds[1]);
        }
        ::setpgid(0, 0);  // so that stopping it stops what it started too
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    if (piped) ::close(fds[1]);
    return {pid, piped ? fds[0] : -1};
}

struct Ending {
    int status = -1;
    long peakKilobytes = 0;
};

Ending finish(const Child& c) {
    Ending e;
    int status = 0;
    rusage usage{};
    if (::wait4(c.pid, &status, 0, &usage) != c.pid) return e;
    e.peakKilobytes = usage.ru_maxrss;
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (c.out >= 0) ::close(c.out);
    return e;
}

struct MarkedRun {
    std::map<std::string, double> seconds;  // each printed line, when the parent read it
    long peakKilobytes = 0;
    int status = -1;
    std::string output;
};

// One run of the game on the scenario: when each line of its output arrived.
MarkedRun playMarked(const std::string& game, const std::string& scenario) {
    MarkedRun run;
    const auto t0 = Clock::now();
    const Child c = start({game, "--seed", "1", "--scenario", scenario}, true);
    if (c.pid < 0) return run;
    std::string line;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(c.out, buffer, sizeof buffer);
        if (n <= 0) break;
        const double at = secondsSince(t0);
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            run.seconds.emplace(line, at);  // the first time a line is printed
            run.output += line + '\n';
            line.clear();
        }
    }
    const Ending e = finish(c);
    run.peakKilobytes = e.peakKilobytes;
    run.status = e.status;
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The top-level windows of the screen now.
std::set<Window> topWindows(Display* d) {
    std::set<Window> all;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        all.insert(children, children + count);
        XFree(children);
    }
    return all;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }  // a window can go while it is looked at

// Whether the window is mapped and shows at least two colours (every fourth pixel looked at).
bool showsPicture(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 64 || a.height < 64)
        return false;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool two = false;
    for (int y = 0; y < a.height && !two; y += 4)
        for (int x = 0; x < a.width && !two; x += 4) two = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return two;
}

Ending stop(const Child& c);

// One run of any program: seconds until a new window of it shows a picture, or -1.
double timePicture(Display* d, const std::vector<std::string>& argv, double timeout) {
    const std::set<Window> before = topWindows(d);
    const auto t0 = Clock::now();
    const Child c = start(argv, false);
    if (c.pid < 0) return -1.0;
    double seen = -1.0;
    while (seen < 0.0 && secondsSince(t0) < timeout) {
        for (Window w : topWindows(d))
            if (!before.count(w) && showsPicture(d, w)) {
                seen = secondsSince(t0);
                break;
            }
        if (seen >= 0.0) break;
        int status = 0;
        if (::waitpid(c.pid, &status, WNOHANG) == c.pid) return -1.0;  // it ended without a picture
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop(c);
    return seen;
}

// Stops the program's process group: politely, then not.
Ending stop(const Child& c) {
    ::kill(-c.pid, SIGTERM);
    const auto asked = Clock::now();
    int status = 0;
    rusage usage{};
    pid_t got = 0;
    while ((got = ::wait4(c.pid, &status, WNOHANG, &usage)) == 0) {
        if (secondsSince(asked) > 5.0) ::kill(-c.pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Ending e;
    if (got == c.pid) e.peakKilobytes = usage.ru_maxrss;
    return e;
}

int usage() {
    std::fprintf(stderr,
                 "usage: window_process marks SCENARIO [--runs N] [--game PATH] [--mark TEXT]\n"
                 "       window_process frames SCENARIO --from A --to B --frames N [--runs N] [--game PATH]\n"
                 "       window_process picture [--runs N] [--timeout S] -- COMMAND [ARG ...]\n"
                 "       window_process peak --for S -- COMMAND [ARG ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode != "marks" && mode != "frames" && mode != "picture" && mode != "peak") return usage();
    // The game binary of the same build: build-perf/bench/window_process plays build-perf/ridgeline.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string game =
        ((ec ? std::filesystem::path(argv[0]) : self).parent_path().parent_path() / "ridgeline").string();
    std::string scenario, mark = "first-frame", from, to;
    int runs = mode == "frames" ? 3 : 7, frames = 0;
    double timeout = 60.0;
    std::vector<std::string> command;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--") {
            command.assign(argv + i + 1, argv + argc);
            break;
        } else if (a == "--runs" && more) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--game" && more) {
            game = argv[++i];
        } else if (a == "--mark" && more) {
            mark = argv[++i];
        } else if (a == "--from" && more) {
            from = argv[++i];
        } else if (a == "--to" && more) {
            to = argv[++i];
        } else if (a == "--frames" && more) {
            frames = std::atoi(argv[++i]);
        } else if ((a == "--timeout" || a == "--for") && more) {
            timeout = std::atof(argv[++i]);
        } else if (scenario.empty() && a.rfind("--", 0) != 0 && mode != "picture" && mode != "peak") {
            scenario = a;
        } else {
            return usage();
        }
    }

    if (mode == "peak") {
        if (command.empty()) return usage();
        const auto t0 = Clock::now();
        const Child c = start(command, false);
        if (c.pid < 0) return 1;
        int status = 0;
        rusage usage{};
        bool ended = false;
        while (secondsSince(t0) < timeout) {
            if (::wait4(c.pid, &status, WNOHANG, &usage) == c.pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const long kb = ended ? usage.ru_maxrss : stop(c).peakKilobytes;
        std::printf("%s: peak %.1f MB in %.1f s (%s)\n", command[0].c_str(), static_cast<double>(kb) / 1024.0,
                    secondsSince(t0), ended ? "it ended" : "then stopped");
        return 0;
    }

    if (mode == "picture") {
        if (command.empty()) return usage();
        Display* d = XOpenDisplay(nullptr);
        if (!d) {
            std::fprintf(stderr, "window_process: no X display (run it under xvfb-run)\n");
            return 2;
        }
        XSetErrorHandler(ignoreXErrors);
        std::vector<double> all;
        for (int i = 0; i < runs; ++i) {
            const double s = timePicture(d, command, timeout);
            if (s < 0.0) {
                std::fprintf(stderr, "window_process: %s showed no picture within %.0f s\n",
                             command[0].c_str(), timeout);
                return 1;
            }
            all.push_back(s);
        }
        XCloseDisplay(d);
        std::printf("%s: picture in its window %.4f s median of %d runs (best %.4f s)\n", command[0].c_str(),
                    median(all), runs, *std::min_element(all.begin(), all.end()));
        return 0;
    }

    if (scenario.empty() || (mode == "frames" && (from.empty() || to.empty() || frames <= 0))) return usage();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "window_process: no display for the game window (run it under xvfb-run)\n");
        return 2;
    }
    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        const MarkedRun r = playMarked(game, scenario);
        const std::string first = mode == "marks" ? mark : from;
        const std::string last = mode == "marks" ? mark : to;
        if (r.status != 0 || !r.seconds.count(first) || !r.seconds.count(last)) {
            std::fprintf(stderr, "window_process: %s --seed 1 --scenario %s: exit status %d\n%s",
                         game.c_str(), scenario.c_str(), r.status, r.output.c_str());
            return 1;
        }
        peak = std::max(peak, r.peakKilobytes);
        times.push_back(mode == "marks" ? r.seconds.at(mark) : r.seconds.at(to) - r.seconds.at(from));
    }
    const double best = *std::min_element(times.begin(), times.end());
    if (mode == "marks") {
        std::printf("%s: \"%s\" %.4f s after exec, median of %d runs (best %.4f s), peak %.1f MB\n",
                    scenario.c_str(), mark.c_str(), median(times), runs, best,
                    static_cast<double>(peak) / 1024.0);
    } else {
        std::printf("%s: frame %.2f ms mean over %d frames, median of %d runs (best %.2f ms), peak %.1f MB\n",
                    scenario.c_str(), 1000.0 * median(times) / frames, frames, runs, 1000.0 * best / frames,
                    static_cast<double>(peak) / 1024.0);
    }
    return 0;
}
