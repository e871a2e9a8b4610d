#pragma once
// One parsed scenario line, ready for the executor.

#include "app/scenario/date_time.h"
#include "app/scenario/path.h"
#include "app/scenario/value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rl::app::scenario {

// One entry per command form, so the executor can switch instead of comparing words.
enum class CommandKind {
    Fps,                 // fps N                 count: 1..1000
    Frames,              // frames N              count >= 0
    Wait,                // wait S                seconds >= 0
    Until,               // until PATH OP VALUE within S   path, op, value, seconds
    Launch,              // launch
    Goto,                // goto SCENE            value: Word or String (a name) or Integer >= 0 (build index)
    Relaunch,            // relaunch
    RelaunchCrash,       // relaunch crash        word "crash"
    Set,                 // set PATH VALUE        path, value
    Call,                // call Class.operation [ARG ...]   path (two names), args
    Click,               // click PATH            path
    Trigger,             // trigger TAG [K]       text: the tag, count: K (default 0)
    Autopilot,           // autopilot on|off      on
    AdsFill,             // ads fill on|off       on
    AdsLatency,          // ads latency S         seconds >= 0
    AdsWatch,            // ads watch
    AdsClose,            // ads close
    AdsFailNext,         // ads fail-next
    AdsSecondaryReady,   // ads secondary-ready on|off   on
    AdsSecondaryFinish,  // ads secondary-finish PLACEMENT RESULT   text: placement, finish
    ClockSet,            // clock set YYYY-MM-DDTHH:MM:SS   clock
    ClockAdvance,        // clock advance D       seconds >= 0 (D converted from s, m, h or d)
    WorldclockUp,        // worldclock up
    WorldclockDown,      // worldclock down
    WorldclockAnswer,    // worldclock answer "BODY"   text: the body
    Screenshot,          // screenshot FILE       text: the file as written
    Echo,         // echo TEXT             text: the rest of the line, or the one quoted string unquoted
    Expect,       // expect PATH OP VALUE  path, op, value
    ExpectLog,    // expect log "TEXT"     text
    ExpectNolog,  // expect nolog "TEXT"   text
    ReplaySave,   // replay save FILE      text: the file as written
    ReplayPlay,   // replay play FILE      text: the file as written
};

enum class AdFinish { Failed, Skipped, Finished };

struct Command {
    int line = 0;  // 1-based line in the file
    CommandKind kind = CommandKind::Launch;
    std::string verb;    // first word: "launch", "frames", "expect", "ads", ...
    std::string word;    // second keyword where there is one: "fill" (ads), "set" (clock), "up"
                         // (worldclock), "crash" (relaunch), "log" (expect), "on" (autopilot)
    std::string source;  // the line as written, without comment and outer blanks

    Path path;                     // Until, Set, Call, Click, Expect
    CompareOp op = CompareOp::Eq;  // Until, Expect
    Value value;                   // Until, Set, Expect, Goto
    double seconds = 0.0;          // Wait, Until (within), AdsLatency, ClockAdvance
    std::int64_t count = 0;        // Fps, Frames, Trigger (K)
    std::vector<Value> args;       // Call
    std::string text;  // Trigger, AdsSecondaryFinish, WorldclockAnswer, Screenshot, Echo, ExpectLog/Nolog
    bool on = false;   // Autopilot, AdsFill, AdsSecondaryReady
    AdFinish finish = AdFinish::Finished;  // AdsSecondaryFinish
    DateTime clock;                        // ClockSet
};

}  // namespace rl::app::scenario
