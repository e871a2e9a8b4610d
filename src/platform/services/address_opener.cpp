#include "platform/services/address_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif
#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>

#include "platform/engine/base/log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace rl::services {
namespace {

constexpr std::size_t maxAddressLength = 4096;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a log line: printable, short.
std::string printable(std::string_view url) {
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < 200; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (url.size() > 200) out += "...";
    return out;
}

#ifdef __EMSCRIPTEN__
// In the browser the page is the desktop: {"xdg-open", url} becomes a new tab, cut off from the
// game's page. False when the browser blocked the pop-up.
bool openInNewTab(const std::vector<std::string>& argv) {
    if (argv.size() != 2) return false;
    // The formatter would take the JavaScript for C++ (=== becomes == =).
    // clang-format off
    return EM_ASM_INT(
               {
                   var tab = window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
                   // With noopener the browser returns null even when the tab opened.
                   return tab === null || tab ? 1 : 0;
               },
               argv[1].c_str()) != 0;
    // clang-format on
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
AddressOpener::AddressOpener() : m_launcher(&openInNewTab) {}
#else
AddressOpener::AddressOpener() : m_launcher(&AddressOpener::spawnDetached) {}
#endif

AddressOpener::AddressOpener(Launcher launcher) : m_launcher(std::move(launcher)) {}

bool AddressOpener::isAllowed(std::string_view url) {
    if (url.empty() || url.size() > maxAddressLength) return false;
    for (const char ch : url) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return false;  // spaces, controls, DEL and raw non-ASCII
    }
    std::size_t hostStart = 0;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    // A host must follow: "https://" or "http:///etc" name nothing to browse.
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

bool AddressOpener::openAddress(std::string_view url) const {
    if (url.empty()) {
        Log::error("Not opening an empty address");
        return false;
    }
    if (!isAllowed(url)) {
        Log::error("Not opening \"" + printable(url) + "\": only http and https addresses are opened");
        return false;
    }
    if (!m_launcher || !m_launcher({"xdg-open", std::string(url)})) {
        Log::error("Could not start xdg-open for " + printable(url));
        return false;
    }
    Log::info("Opening " + printable(url));
    return true;
}

bool AddressOpener::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
#ifdef __EMSCRIPTEN__
    Log::error("Cannot start " + argv[0] + ": a browser page starts no programs");
    return false;
#else
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::error("Cannot start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    // xdg-open may run until the browser is up; reap it without holding the game up.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::exception&) {
        // No thread to wait with: the child stays a zombie until the game exits, which is harmless.
    }
    return true;
#endif
}

}  // namespace rl::services
