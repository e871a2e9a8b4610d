/*
 * Turns parsed paths, values and commands into text that tests compare as whole strings. A
 * command's line starts with its kind and adds key=value parts in a fixed order, calling the path
 * and value renderers for its operands; a value that refers to a path calls the path renderer in
 * turn. A change to a separator, a number format or the order of the parts changes the text that
 * the test tables must hold.
 */
#include "app/scenario/describe.h"

#include <charconv>

namespace rl::app::scenario::test {
namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 5.0 gives "5" and 0.00001 gives "1e-05". A whole Number therefore looks
// like an Integer, and the prefix from describe(Value) tells them apart.
std::string number(double value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : "?";
}

// There is no default case, so a compiler that checks enum switches can point out a CommandKind
// without a name here; such a kind renders as "?".
const char* kindName(CommandKind kind) {
    switch (kind) {
        case CommandKind::Fps:
            return "Fps";
        case CommandKind::Frames:
            return "Frames";
        case CommandKind::Wait:
            return "Wait";
        case CommandKind::Until:
            return "Until";
        case CommandKind::Launch:
            return "Launch";
        case CommandKind::Goto:
            return "Goto";
        case CommandKind::Relaunch:
            return "Relaunch";
        case CommandKind::RelaunchCrash:
            return "RelaunchCrash";
        case CommandKind::Set:
            return "Set";
        case CommandKind::Call:
            return "Call";
        case CommandKind::Click:
            return "Click";
        case CommandKind::Trigger:
            return "Trigger";
        case CommandKind::Autopilot:
            return "Autopilot";
        case CommandKind::AdsFill:
            return "AdsFill";
        case CommandKind::AdsLatency:
            return "AdsLatency";
        case CommandKind::AdsWatch:
            return "AdsWatch";
        case CommandKind::AdsClose:
            return "AdsClose";
        case CommandKind::AdsFailNext:
            return "AdsFailNext";
        case CommandKind::AdsSecondaryReady:
            return "AdsSecondaryReady";
        case CommandKind::AdsSecondaryFinish:
            return "AdsSecondaryFinish";
        case CommandKind::ClockSet:
            return "ClockSet";
        case CommandKind::ClockAdvance:
            return "ClockAdvance";
        case CommandKind::WorldclockUp:
            return "WorldclockUp";
        case CommandKind::WorldclockDown:
            return "WorldclockDown";
        case CommandKind::WorldclockAnswer:
            return "WorldclockAnswer";
        case CommandKind::Screenshot:
            return "Screenshot";
        case CommandKind::Echo:
            return "Echo";
        case CommandKind::Expect:
            return "Expect";
        case CommandKind::ExpectLog:
            return "ExpectLog";
        case CommandKind::ExpectNolog:
            return "ExpectNolog";
        case CommandKind::ReplaySave:
            return "ReplaySave";
        case CommandKind::ReplayPlay:
            return "ReplayPlay";
    }
    return "?";
}

bool uses(CommandKind kind, std::initializer_list<CommandKind> kinds) {
    for (auto k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

// The slash is written in front of a step unless the output is still empty, so a.grid[1][22] gives
// a/grid/[1]/[22]. A step by name keeps its brackets and quotes, which sets ["3"] apart from the
// index [3].
std::string describe(const Path& path) {
    std::string out;
    for (const auto& step : path.steps) {
        if (!out.empty()) out += '/';
        out += step.byName()  ? "[\"" + step.name + "\"]"
               : step.isIndex ? "[" + std::to_string(step.index) + "]"
                              : step.name;
    }
    return out;
}

// String text is put between quotes without escaping, so a quote inside the string appears as it
// is.
std::string describe(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Integer:
            return "Integer:" + std::to_string(value.integer);
        case Value::Kind::Number:
            return "Number:" + number(value.number);
        case Value::Kind::Bool:
            return value.boolean ? "Bool:true" : "Bool:false";
        case Value::Kind::String:
            return "String:\"" + value.text + "\"";
        case Value::Kind::None:
            return "None";
        case Value::Kind::Word:
            return "Word:" + value.text;
        case Value::Kind::PathRef:
            return "PathRef:" + describe(value.path);
        case Value::Kind::Vector: {
            std::string out = "Vector:(";
            for (std::size_t i = 0; i < value.components.size(); ++i)
                out += (i ? "," : "") + number(value.components[i]);
            return out + ")";
        }
    }
    return "?";
}

// A field the kind uses is printed even at its default, so "wait 0" still gives seconds=0. Other
// fields are printed when they differ from their default, so a value the parser stored in the
// wrong field shows up and breaks the comparison.
std::string describe(const Command& c) {
    using K = CommandKind;
    std::string out = kindName(c.kind);
    auto add = [&](const char* key, const std::string& text) { out += std::string(" ") + key + "=" + text; };
    if (!c.word.empty()) add("word", c.word);
    if (!c.path.steps.empty() || !c.path.text.empty()) add("path", describe(c.path));
    // The key's "=" and the operator run together, so equality reads "op===".
    if (uses(c.kind, {K::Until, K::Expect}) || c.op != CompareOp::Eq) add("op", std::string(opText(c.op)));
    // Presence is judged by the source text, because a Value has some kind even when the line held
    // no value.
    if (!c.value.source.empty()) add("value", describe(c.value));
    if (uses(c.kind, {K::Wait, K::Until, K::AdsLatency, K::ClockAdvance}) || c.seconds != 0)
        add("seconds", number(c.seconds));
    if (uses(c.kind, {K::Fps, K::Frames, K::Trigger}) || c.count != 0) add("count", std::to_string(c.count));
    for (const auto& arg : c.args) add("arg", describe(arg));
    if (uses(c.kind, {K::Trigger, K::AdsSecondaryFinish, K::WorldclockAnswer, K::Screenshot, K::ReplaySave,
                      K::ReplayPlay, K::Echo, K::ExpectLog, K::ExpectNolog}) ||
        !c.text.empty())
        add("text", "\"" + c.text + "\"");
    if (uses(c.kind, {K::Autopilot, K::AdsFill, K::AdsSecondaryReady}) || c.on)
        add("on", c.on ? "true" : "false");
    if (c.kind == K::AdsSecondaryFinish || c.finish != AdFinish::Finished) {
        // The names are indexed by the enum's number, so their order must match AdFinish: failed
        // 0, skipped 1, finished 2.
        const char* names[] = {"failed", "skipped", "finished"};
        add("finish", names[static_cast<int>(c.finish)]);
    }
    // The parts are printed without padding: 2000-02-29T00:00:00 gives "2000-2-29 0:0:0".
    if (c.kind == K::ClockSet) {
        const DateTime& t = c.clock;
        add("clock", std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) +
                         " " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
                         std::to_string(t.second));
    }
    return out;
}

}  // namespace rl::app::scenario::test
