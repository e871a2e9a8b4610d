#pragma once
// The game's records file, DIR/records.db (SQLite), beside the preference store and apart from it:
// for each level slot the best run (the time, its stars and coins, the day, the replay's bytes and
// the vehicle's path for a ghost).
// Reads come from memory; a better run is written at once. A file that is not ours is set aside
// (renamed, never deleted) and a new one started; without a writable folder the records live in
// memory for the session.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace rl {

struct BestRun {
    int slot = 0;          // the level, 0-based
    float seconds = 0.0f;  // the finishing time
    int stars = 0;
    int coins = 0;
    std::string date;                  // YYYY-MM-DD, local
    std::vector<std::uint8_t> replay;  // the run's replay file
    std::vector<float> ghost;          // where the vehicle was, for its ghost (the game's own layout)
};

class BestRuns {
public:
    BestRuns() = default;
    BestRuns(const BestRuns&) = delete;
    BestRuns& operator=(const BestRuns&) = delete;
    ~BestRuns() { close(); }

    // Opens DIR/records.db (made with the first record) and reads every row; a line for the log when
    // something was wrong (set aside, memory only), else "".
    std::string open(const std::filesystem::path& dir);
    void close();

    const BestRun* best(int slot) const;
    // Keeps `run` if its slot has none or a slower one; true when it was kept (a new record).
    bool offer(const BestRun& run);

private:
    bool write(const BestRun& run);
    std::string connect();  // opens m_file, setting a damaged one aside

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    std::map<int, BestRun> m_best;
};

}  // namespace rl
