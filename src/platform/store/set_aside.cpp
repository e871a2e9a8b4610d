#include "platform/store/set_aside.h"

#include <array>
#include <ctime>
#include <string_view>
#include <system_error>

namespace rl {
namespace {

// SQLite's companions of a database file; a stale one left beside a new store would be replayed into it.
constexpr std::array<std::string_view, 4> kSuffixes{"", "-wal", "-shm", "-journal"};

std::string timestamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool present(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

}  // namespace

SetAsideResult setAsideDamaged(const std::filesystem::path& file, std::chrono::system_clock::time_point now) {
    const std::string stem = file.filename().string() + ".damaged-" + timestamp(now);
    // Nothing else writes in this folder while the store's lock is held, so a name found free stays free.
    std::filesystem::path target;
    for (int n = 0; n < 1000 && target.empty(); ++n) {
        auto candidate = file.parent_path() / (n == 0 ? stem : stem + "-" + std::to_string(n));
        bool taken = false;
        for (auto suffix : kSuffixes) taken = taken || present(withSuffix(candidate, suffix));
        if (!taken) target = candidate;
    }
    SetAsideResult result;
    if (target.empty()) {
        result.error = "no free name for " + stem;
        return result;
    }
    result.path = target;
    for (auto suffix : kSuffixes) {
        const auto from = withSuffix(file, suffix);
        if (!present(from)) continue;
        std::error_code ec;
        std::filesystem::rename(from, withSuffix(target, suffix), ec);
        if (ec) {
            result.error = "cannot rename " + from.string() + ": " + ec.message();
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace rl
