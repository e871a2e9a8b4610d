#pragma once
// Renders parsed commands as one compact line, so test tables can state a whole result at once:
// the kind, then every field the kind uses and any other field that is not at its default.

#include "app/scenario/scenario_parser.h"

#include <string>

namespace rl::app::scenario::test {

std::string describe(const Path& path);    // "GameManager/gamePlayPanels/[5]/active"
std::string describe(const Value& value);  // "Integer:3", "String:\"a b\"", "Vector:(1,2,3)", "PathRef:a/b"
std::string describe(const Command& command);

}  // namespace rl::app::scenario::test
