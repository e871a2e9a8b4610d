#pragma once
// Dotted paths as scenario files write them: `MainMenu.lvlstars[0].stars[5]`, `prefs.int.TOTALSCORE`,
// `JeepColorSettings.colorsPanel1["Paint6"]["Button"]`. Only the syntax is checked here; the
// executor decides what a path names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl::app::scenario {

struct PathStep {
    bool isIndex = false;    // true for `[K]` and `["Name"]`
    std::string name;        // a name step: class, field, member, or a preference key; `["Name"]`: Name
    std::int64_t index = 0;  // an index step: K >= 0
    bool byName() const { return isIndex && !name.empty(); }
};

struct Path {
    std::string text;             // as written, e.g. "GameManager.gamePlayPanels[5].active"
    std::vector<PathStep> steps;  // "GameManager", "gamePlayPanels", [5], "active"
};

// `prefs.int.`, `prefs.str.` and `prefs.has.` are followed by a key of any non-space characters, kept
// as one name step; everything else is identifiers joined by '.', each with optional `[K]` or
// `["Name"]` brackets (Name: no quote, no space, not empty), and at least two names. Returns nothing and sets
// `error` (no file or line) when the text is no path.
std::optional<Path> parsePath(std::string_view text, std::string& error);

}  // namespace rl::app::scenario
