/*
 * Works out three per-user folders from the environment and creates them on demand. The Path
 * methods only compute, through resolve; the Dir methods hand the same path to ensure, which makes
 * the missing levels or logs and returns an empty path. Nothing is cached, so each call reads the
 * environment again.
 */
#include "platform/services/xdg_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/engine/base/log.h"

namespace rl::services {
namespace {

std::optional<std::string> realEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// HOME as the passwd database has it, for a process started without HOME.
std::string passwdHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found still null, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    // pw_dir points into buffer; the returned string copies it before buffer is freed.
    return found->pw_dir;
}

bool isAbsolute(const std::optional<std::string>& value) {
    return value && !value->empty() && (*value)[0] == '/';
}

}  // namespace

XdgFolders::XdgFolders() : XdgFolders("ridgeline", realEnv) {}

// An empty env is replaced, since calling an empty std::function throws.
XdgFolders::XdgFolders(std::string appName, EnvLookup env)
    : m_appName(std::move(appName)), m_env(env ? std::move(env) : EnvLookup(realEnv)) {}

std::filesystem::path XdgFolders::resolve(const char* variable, const char* fallbackUnderHome) const {
    const auto base = m_env(variable);
    if (isAbsolute(base)) return std::filesystem::path(*base) / m_appName;
    // With HOME=/home/u and XDG_CONFIG_HOME unset or relative, configPath gives
    // /home/u/.config/ridgeline.
    auto home = m_env("HOME");
    if (!isAbsolute(home)) home = passwdHome();
    if (!isAbsolute(home)) return {};
    return std::filesystem::path(*home) / fallbackUnderHome / m_appName;
}

std::filesystem::path XdgFolders::ensure(const std::filesystem::path& folder) const {
    if (folder.empty()) {
        Log::error("Folders: no home folder to keep " + m_appName + "'s files in (HOME is not set)");
        return {};
    }
    std::filesystem::path partial;
    // mkdir makes one level at a time, so this goes from the top down: /home, /home/u,
    // /home/u/.config and so on.
    for (const auto& part : folder.lexically_normal()) {
        partial /= part;
        if (partial == partial.root_path()) continue;  // always there; some systems refuse to "make" it
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::error("Folders: cannot create " + partial.string() + ": " + std::strerror(errno));
            return {};
        }
    }
    std::error_code ec;
    // EEXIST is also what mkdir reports for a plain file of that name, so the end result is
    // checked here; ec keeps the check from throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::error("Folders: " + folder.string() + " is not a folder");
        return {};
    }
    return folder;
}

std::filesystem::path XdgFolders::dataPath() const { return resolve("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path XdgFolders::configPath() const { return resolve("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path XdgFolders::statePath() const { return resolve("XDG_STATE_HOME", ".local/state"); }
std::filesystem::path XdgFolders::dataDir() const { return ensure(dataPath()); }
std::filesystem::path XdgFolders::configDir() const { return ensure(configPath()); }
std::filesystem::path XdgFolders::stateDir() const { return ensure(statePath()); }

}  // namespace rl::services
