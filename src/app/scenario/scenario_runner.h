#pragma once
// Plays a parsed scenario against the real game: launches, runs frames, acts as the player and
// the world, and checks expectations. Exit status: 0 all held, 1 some failed, 2 not runnable.

#include "app/game_session.h"
#include "app/scenario/scenario_parser.h"
#include "platform/engine/path.h"
#include "platform/engine/value.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace rl::app::scenario {

// What an extension answers for a path root it owns (`vehicle`, `ads`, `analytics` ...).
struct PathAnswer {
    rl::Value value;
    std::string error;  // non-empty: the path is unknown
};

class ScenarioRunner {
public:
    ScenarioRunner(GameSession& session, std::ostream& out);

    // Runs every command; returns the exit status.
    int run(const Script& script);

    // Extension points for the layers above the engine.
    using PathReader = std::function<PathAnswer(const Path& path)>;
    using PathWriter = std::function<std::string(const Path& path, const Value& value)>;  // error or ""
    using CommandHandler = std::function<std::string(const Command& command)>;            // error or ""
    void addPathRoot(std::string root, PathReader reader, PathWriter writer = {});
    void addCommand(CommandKind kind, CommandHandler handler);

    GameSession& session() { return m_session; }
    int fps() const { return m_fps; }
    // Runs one frame of 1/fps; the game may quit during it.
    void runFrame();
    void note(const std::string& text);

private:
    struct Stop {
        std::string message;
    };
    void execute(const Command& c);
    void requireRunning(const Command& c);
    PathAnswer read(const Path& path);
    rl::Value expectedValue(const Value& v);
    bool holds(const Path& path, CompareOp op, const Value& expected, std::string& got);
    void expectation(const Command& c, bool ok, const std::string& got);
    void runFrames(std::int64_t n);
    void gotoScene(const Command& c);
    void call(const Command& c);
    void click(const Command& c);
    void set(const Command& c);

    GameSession& m_session;
    std::ostream& m_out;
    std::string m_file;
    int m_fps = 60;
    int m_passed = 0;
    int m_failed = 0;
    std::map<std::string, std::pair<PathReader, PathWriter>> m_roots;
    std::map<CommandKind, CommandHandler> m_commands;
    // Class paths split once: `until` reads its path before every frame.
    std::map<std::string, std::vector<PathSegment>, std::less<>> m_splitPaths;
};

// Compares a value the game holds with an expected one, in the field's own type.
bool compareValues(const rl::Value& actual, CompareOp op, const rl::Value& expected);

}  // namespace rl::app::scenario
