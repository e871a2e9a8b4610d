// libFuzzer entry point for a shared replay file. Any bytes are either refused with one line or
// accepted as a run whose values are in range; an accepted run survives writing and reading again
// unchanged. Each input is tried as it is and sealed with a good check sum, so that the reader's
// checks past the check sum see the mutations too.

#include "fuzz_check.h"
#include "game/replay/replay_codec.h"
#include "game/state/game_rules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace {

void tryOne(const std::uint8_t* data, std::size_t size) {
    using rl::fuzz::check;
    auto decoded = game::decodeReplay(data, size);
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        check(!error->empty() && error->find('\n') == std::string::npos, "a refusal is one line");
        return;
    }
    const game::RunRecording& run = std::get<game::RunRecording>(decoded);
    check(run.level >= 0 && run.level < game::LevelCount, "the level is one of the game's");
    check(run.vehicle >= 0 && run.vehicle < 5, "the vehicle is one of the five");
    check(run.steps.size() <= game::kMaxReplaySteps, "at most an hour of steps");
    check(run.finishStep < static_cast<std::int64_t>(run.steps.size()) + 1, "the finish lies within the run");
    for (const game::RecordedStep& s : run.steps)
        check(s.steer >= -game::kSteerSteps && s.steer <= game::kSteerSteps, "steering within full lock");
    const std::vector<std::uint8_t> again = game::encodeReplay(run);
    auto back = game::decodeReplay(again.data(), again.size());
    check(std::holds_alternative<game::RunRecording>(back), "a written run reads back");
    check(std::get<game::RunRecording>(back) == run, "a written run reads back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tryOne(data, size);
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint32_t sum = game::replayCheckSum(sealed.data(), sealed.size());
    for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    tryOne(sealed.data(), sealed.size());
    return 0;
}
