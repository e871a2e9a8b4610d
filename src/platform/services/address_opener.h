#pragma once
// Opening a web address in the player's browser (store pages, links). Only http and https
// addresses go out, each as a single argument of xdg-open, never through a shell.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rl::services {

class AddressOpener {
public:
    // Starts a program with argv (argv[0] is the program, looked up on PATH); true if it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // The default launcher spawns the program with posix_spawnp and reaps it in the background.
    AddressOpener();
    // Tests pass a launcher that records instead of spawning.
    explicit AddressOpener(Launcher launcher);

    // Opens url with {"xdg-open", url}; false (and a log line) for an empty address, a scheme other
    // than http:// or https:// (any case), a missing host, spaces, control or non-ASCII bytes.
    bool openAddress(std::string_view url) const;

    // Whether openAddress would pass url on.
    static bool isAllowed(std::string_view url);

    // The default launcher, for whoever needs to start a helper program the same safe way.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    Launcher m_launcher;
};

}  // namespace rl::services
