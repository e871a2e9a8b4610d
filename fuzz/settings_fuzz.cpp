// libFuzzer entry point for the settings file. Any text loads (maybe as damaged, with the defaults);
// every value read afterwards is of its key's type and range; and what a load kept survives a save and
// a load of the written file unchanged.

#include "fuzz_check.h"
#include "platform/engine/base/log.h"
#include "platform/services/settings.h"

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

std::filesystem::path g_dir;

void removeDir() {
    std::error_code ec;
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ec);
}

// A private folder for the saved file; in memory when /dev/shm exists, as every input syncs it.
std::filesystem::path makeDir() {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "rl-settings-fuzz-XXXXXX").string();
    rl::fuzz::check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
    return pattern;
}

bool sameValues(const rl::services::Settings& a, const rl::services::Settings& b) {
    for (const auto& def : rl::services::settingDefs()) {
        const std::string_view key = def.key;
        if (std::holds_alternative<bool>(def.defaultValue) && a.getBool(key) != b.getBool(key)) return false;
        if (std::holds_alternative<int>(def.defaultValue) && a.getInt(key) != b.getInt(key)) return false;
        if (std::holds_alternative<std::string>(def.defaultValue) && a.getString(key) != b.getString(key))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = makeDir();
    std::atexit(removeDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rl::services;
    using rl::fuzz::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = Settings::fileIn(g_dir);

    Settings read(file);
    const SettingsLoadReport report = read.loadFromText(text);
    check(report.fileFound, "text counts as a found file");
    check(!report.damaged || (report.unknownKeys == 0 && report.badValues == 0),
          "damaged text reads no keys");
    for (const auto& def : settingDefs()) {
        if (std::holds_alternative<int>(def.defaultValue)) {
            const int v = read.getInt(def.key);
            check(v >= def.minInt && v <= def.maxInt, "an integer setting is in its range");
        }
    }

    // Damaged text leaves the defaults, whose save is the same every time.
    if (report.damaged) {
        rl::Log::clearCapture();
        return 0;
    }
    check(read.save(), "loaded settings can be saved");
    Settings reread(file);
    const SettingsLoadReport again = reread.load();
    check(again.fileFound && !again.damaged && again.badValues == 0, "a saved file reads back cleanly");
    check(again.unknownKeys == report.unknownKeys, "unknown keys survive a save");
    check(sameValues(read, reread), "values survive a save");

    // The capture would otherwise grow with every input.
    rl::Log::clearCapture();
    return 0;
}
