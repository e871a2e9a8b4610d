// libFuzzer entry point: a level file's text gives a level or an error, never a crash or a throw; a
// level it accepts is valid and survives being written and read back unchanged.

#include "content/track/level_data.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using rl::fuzz::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto level = rl::content::parseLevelData(text, error);
    if (!level) {
        check(!error.empty(), "a refused level says why");
        return 0;
    }
    check(error.empty(), "an accepted level has no error");
    check(rl::content::validateLevelData(*level).empty(), "an accepted level passes validateLevelData");
    std::string again;
    const auto reread = rl::content::parseLevelData(rl::content::levelDataToJson(*level), again);
    check(reread && *reread == *level, "an accepted level reads back equal from levelDataToJson");
    return 0;
}
