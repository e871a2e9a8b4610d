#pragma once
// The store's file: one SQLite database in WAL mode holding one table of rows
// (key TEXT PRIMARY KEY, kind, ivalue, svalue). Checks a file before trusting it and keeps the
// statements of the write path prepared. SQLite's types stay out of this header.

#include "platform/store/value_table.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rl {

struct StoredRow {
    std::string key;
    ValueKind kind = ValueKind::Int;
    std::int32_t ivalue = 0;
    std::string svalue;
};

enum class DbOutcome {
    Ready,    // checked and loaded
    Damaged,  // not a store of ours or of a format we can read: set it aside
    Fault,    // the disk refused (read-only, full, cannot open): the file may be fine
};

struct DbOpenResult {
    DbOutcome outcome = DbOutcome::Fault;
    bool created = false;      // Ready: there was no store yet, a new one was made
    bool newerFormat = false;  // Damaged: the format number is newer than ours
    std::string detail;        // what went wrong, for the log
};

class StoreDatabase {
public:
    static constexpr int kFormat = 1;  // PRAGMA user_version of the stores this code writes

    StoreDatabase() = default;
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;
    ~StoreDatabase() { close(); }

    // Opens FILE for writing, making it if needed, checks it and loads every row into ROWS. On
    // anything but Ready the file and its WAL are left as they were and the connection closed.
    DbOpenResult open(const std::filesystem::path& file, std::vector<StoredRow>& rows);
    // Checks and loads FILE without writing anything, for a folder that cannot be written. Closes
    // the connection afterwards.
    DbOpenResult loadReadOnly(const std::filesystem::path& file, std::vector<StoredRow>& rows);

    // True while a connection that can write is held.
    bool isOpen() const { return m_db != nullptr; }
    // Off for a store in a folder thrown away at the end: it never syncs (a killed process still
    // loses nothing; only a power cut would, and the folder goes anyway). From the next open.
    void setDurable(bool durable) { m_durable = durable; }

    // One row, committed as its own transaction (25 to 35 us on ext4 with other work running).
    bool write(std::string_view key, ValueKind kind, std::int32_t ivalue, std::string_view svalue);
    // Every value of the table in one transaction, after the disk failed and came back.
    bool writeAll(const ValueTable& table);
    // The values of these slots in one transaction: all of them reach the file or none does.
    bool writeSlots(const ValueTable& table, const std::vector<std::uint32_t>& slots);
    // Moves the WAL into the database file and syncs both.
    bool checkpoint();

    // Checkpoints and closes.
    void close();
    // Closes as a killed process would leave the files: no checkpoint, WAL and -shm stay.
    void abandon();

    // SQLite's message for the last failure.
    const std::string& lastError() const { return m_lastError; }

private:
    DbOpenResult inspect(std::vector<StoredRow>& rows, bool& fresh);
    DbOpenResult configure(bool fresh);
    // A result for an SQLite failure: damage for a file that is not a sound database, else a fault.
    DbOpenResult fail(int rc, std::string_view what);
    // Runs SQL, calling onRow for each row until it returns false; an SQLite result code.
    int query(const char* sql, const std::function<bool(sqlite3_stmt*)>& onRow = {});
    int stepOnce(sqlite3_stmt* stmt);
    void rollbackIfOpen();
    void setCheckpointOnClose(bool on);
    void closeConnection(bool checkpointFirst);

    sqlite3* m_db = nullptr;
    bool m_durable = true;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    std::string m_lastError;
};

}  // namespace rl
