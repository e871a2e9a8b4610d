#pragma once
// How a show of the secondary network ended. The numbers are the network's own: 0, 1, 2.

#include <optional>
#include <string_view>

namespace rl::ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// "failed", "skipped", "finished": the words the scenario files use.
constexpr std::string_view showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "unknown";
}

// The inverse of showResultName; nothing for any other word.
constexpr std::optional<ShowResult> parseShowResult(std::string_view word) {
    for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
        if (showResultName(r) == word) return r;
    return std::nullopt;
}

}  // namespace rl::ads
