// libFuzzer entry point: the scenario parser must return a script or an error for any bytes, never
// crash, hang or throw. A script it accepts reads the same again from its commands' sources.

#include "app/scenario/scenario_parser.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using rl::app::scenario::Command;

bool sameCommand(const Command& a, const Command& b) {
    return a.kind == b.kind && a.verb == b.verb && a.word == b.word && a.source == b.source &&
           a.path.text == b.path.text && a.op == b.op && a.value.source == b.value.source &&
           a.seconds == b.seconds && a.count == b.count && a.args.size() == b.args.size() &&
           a.text == b.text && a.on == b.on && a.finish == b.finish;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using rl::fuzz::check;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    auto result = rl::app::scenario::parseScenario(text, "fuzz.scn");
    if (auto* error = std::get_if<rl::app::scenario::ParseError>(&result)) {
        // Also exercises the message formatting.
        check(error->line >= 1 && static_cast<std::size_t>(error->line) <= lines,
              "the error is on a line of the input");
        check(!error->toString().empty(), "the error has a message");
        return 0;
    }
    const auto& commands = std::get<rl::app::scenario::Script>(result).commands;
    int previous = 0;
    // The trailing blank keeps a source ending in '\r' from losing it as a line end.
    std::string sources;
    for (const auto& command : commands) {
        check(command.line > previous && static_cast<std::size_t>(command.line) <= lines,
              "commands are in file order, each on a line of the input");
        previous = command.line;
        sources += command.source + " \n";
    }
    const auto again = rl::app::scenario::parseScenario(sources, "again.scn");
    const auto* script = std::get_if<rl::app::scenario::Script>(&again);
    check(script && script->commands.size() == commands.size(), "the sources of a script parse again");
    for (std::size_t i = 0; i < commands.size(); ++i)
        check(sameCommand(commands[i], script->commands[i]), "a command reads the same from its source");
    return 0;
}
