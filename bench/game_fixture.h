#pragma once
// The game as the benchmarks drive it: a headless session on a fresh store in a scratch folder,
// taken to a scene by scenario lines (as a test or a player would get there), then run frame by
// frame by the benchmark itself.

#include "app/game_session.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_parser.h"
#include "app/scenario/scenario_runner.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace bench {

class BenchGame {
public:
    BenchGame() : m_dir(makeScratch()), m_session(options(m_dir)), m_runner(m_session, m_out) {
        rl::app::scenario::registerScenarioExtensions(m_runner);
    }
    ~BenchGame() {
        m_session.quit();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Plays scenario lines against the session; false, with the runner's output in `error`, when a
    // line could not run or an expectation failed.
    bool play(std::string_view lines, std::string& error) {
        auto parsed = rl::app::scenario::parseScenario(lines, "bench");
        if (auto* bad = std::get_if<rl::app::scenario::ParseError>(&parsed)) {
            error = bad->toString();
            return false;
        }
        m_out.str({});
        if (m_runner.run(std::get<rl::app::scenario::Script>(parsed)) != 0) {
            error = m_out.str();
            return false;
        }
        return true;
    }

    rl::app::GameSession& session() { return m_session; }
    rl::Engine& engine() { return m_session.engine(); }

private:
    static std::filesystem::path makeScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rl-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        for (const char* sub : {"data", "config", "state"})
            std::filesystem::create_directories(pattern + "/" + sub);
        return pattern;
    }
    static rl::app::SessionOptions options(const std::filesystem::path& dir) {
        return rl::app::SessionOptions{dir / "data", dir / "config", dir / "state", 1, true};
    }

    std::filesystem::path m_dir;
    std::ostringstream m_out;
    rl::app::GameSession m_session;
    rl::app::scenario::ScenarioRunner m_runner;
};

}  // namespace bench
