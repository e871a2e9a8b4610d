#pragma once
// Scenario files: text to validated commands. Syntax and argument shapes are checked here; whether a
// path or an operation exists is the executor's question.

#include "app/scenario/command.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rl::app::scenario {

struct ParseError {
    std::string file;     // as given to parseScenario
    int line = 0;         // 1-based
    std::string message;  // e.g. "unknown command 'wiat'"

    // "FILE:LINE: message", the form every scenario message takes.
    std::string toString() const;
};

struct Script {
    std::string file;
    std::vector<Command> commands;  // in file order, one per non-blank, non-comment line
};

// Stops at the first bad line. Never throws for any input; lines may end in "\r\n".
std::variant<Script, ParseError> parseScenario(std::string_view text, std::string fileName);

}  // namespace rl::app::scenario
