/*
 * Keeps the fastest run of each slot in memory, backed by one SQLite table. open() fills m_best
 * from the file if there is one; best() answers from that map, and offer() changes the map first
 * and then hands the run to write(). While m_file is set and m_db is null, write() calls connect()
 * again, so the first record and a record after a failed connection both try the disk.
 */
#include "platform/store/best_runs.h"

#include "platform/store/set_aside.h"

#include <sqlite3.h>

#include <chrono>

namespace rl {
namespace {

constexpr int kFormat = 1;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS best_runs (slot INTEGER PRIMARY KEY, seconds REAL NOT NULL, "
    "stars INTEGER NOT NULL, coins INTEGER NOT NULL, date TEXT NOT NULL, replay BLOB NOT NULL, ghost BLOB "
    "NOT NULL)";

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Reads every row; false when the file is not a records file of ours.
bool load(sqlite3* db, std::map<int, BestRun>& out) {
    sqlite3_stmt* version = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) != SQLITE_OK) return false;
    const int format = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int(version, 0) : -1;
    sqlite3_finalize(version);
    if (format != 0 && format != kFormat) return false;
    // SQLite reports format 0 for a database that was never stamped, such as one just created. The
    // 1 written here has to follow kFormat, or the next load would refuse the file.
    if (format == 0 && !(exec(db, kSchema) && exec(db, "PRAGMA user_version = 1"))) return false;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT slot, seconds, stars, coins, date, replay, ghost FROM best_runs", -1,
                           &rows, nullptr) != SQLITE_OK)
        return false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        BestRun r;
        r.slot = sqlite3_column_int(rows, 0);
        r.seconds = static_cast<float>(sqlite3_column_double(rows, 1));
        r.stars = sqlite3_column_int(rows, 2);
        r.coins = sqlite3_column_int(rows, 3);
        if (const unsigned char* d = sqlite3_column_text(rows, 4)) r.date = reinterpret_cast<const char*>(d);
        const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(rows, 5));
        r.replay.assign(blob, blob + sqlite3_column_bytes(rows, 5));
        const auto* ghost = static_cast<const float*>(sqlite3_column_blob(rows, 6));
        // The column holds raw floats and its length is in bytes: 24 bytes give 6 floats.
        r.ghost.assign(ghost, ghost + sqlite3_column_bytes(rows, 6) / static_cast<int>(sizeof(float)));
        out[r.slot] = std::move(r);
    }
    sqlite3_finalize(rows);
    // The loop also ends on an error; only SQLITE_DONE proves that the last row was read.
    return rc == SQLITE_DONE;
}

}  // namespace

std::string BestRuns::open(const std::filesystem::path& dir) {
    close();
    m_file = dir / "records.db";
    std::error_code ec;
    // Made with the first record: a game that never finished a level leaves no file.
    if (!std::filesystem::exists(m_file, ec)) return {};
    return connect();
}

std::string BestRuns::connect() {
    const std::filesystem::path file = m_file;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string note;
    // The second round runs only after the damaged file was moved away, so it starts on a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(file.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK &&
            load(m_db, m_best))
            return note;
        // A failed load may have left some rows in m_best, and the file has to be closed before it
        // is renamed.
        sqlite3_close(m_db);
        m_db = nullptr;
        m_best.clear();
        if (attempt == 1 || !std::filesystem::exists(file, ec)) break;
        const SetAsideResult moved = setAsideDamaged(file, std::chrono::system_clock::now());
        if (!moved.ok) break;
        note = "the records file was damaged; it was set aside as " + moved.path.filename().string();
    }
    return "the records cannot be kept on disk this session (" + file.string() + ")";
}

void BestRuns::close() {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_best.clear();
    m_file.clear();
}

// The pointer leads into m_best: close() ends its life, and a later offer() may overwrite or move
// the run.
const BestRun* BestRuns::best(int slot) const {
    auto it = m_best.find(slot);
    return it == m_best.end() ? nullptr : &it->second;
}

bool BestRuns::offer(const BestRun& run) {
    const BestRun* old = best(run.slot);
    // A tie keeps the older run: with 41.5 held, 41.5 is turned down and 41.2 replaces it.
    if (old && old->seconds <= run.seconds) return false;
    m_best[run.slot] = run;
    // The result is dropped: true from offer() means the run is the best in memory, whether or not
    // the disk took it.
    write(run);
    return true;
}

bool BestRuns::write(const BestRun& run) {
    if (!m_db && !m_file.empty()) {
        // The first record: the kept ones (none on disk yet) stay as they are in memory.
        std::map<int, BestRun> kept = std::move(m_best);
        // connect() fills m_best from the file and clears it on failure, which is why the map was
        // moved out first; the kept runs then go over whatever was loaded.
        connect();
        for (auto& [slot, best] : kept) m_best[slot] = std::move(best);
    }
    if (!m_db) return false;
    sqlite3_stmt* put = nullptr;
    if (sqlite3_prepare_v2(
            m_db,
            "INSERT OR REPLACE INTO best_runs (slot, seconds, stars, coins, date, replay, ghost) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            -1, &put, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int(put, 1, run.slot);
    sqlite3_bind_double(put, 2, run.seconds);
    sqlite3_bind_int(put, 3, run.stars);
    sqlite3_bind_int(put, 4, run.coins);
    sqlite3_bind_text(put, 5, run.date.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(put, 6, run.replay.data(), static_cast<int>(run.replay.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(put, 7, run.ghost.data(), static_cast<int>(run.ghost.size() * sizeof(float)),
                      SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(put) == SQLITE_DONE;
    sqlite3_finalize(put);
    return ok;
}

}  // namespace rl
