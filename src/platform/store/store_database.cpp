/*
 * Reads and writes the one-table SQLite file behind the store, and tells a damaged or foreign file
 * from a disk that refuses. open() lets inspect() check the file and load its rows; configure()
 * then sets the journal and prepares the statements that write(), writeAll() and writeSlots()
 * reuse. Errors travel through m_lastError: fail() joins it with the result code into Damaged or
 * Fault. The connection is opened without SQLite's own mutex, so two threads must not use it at
 * once.
 */
#include "platform/store/store_database.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <array>
#include <limits>
#include <utility>

namespace rl {
namespace {

#ifdef __EMSCRIPTEN__
// The browser's persistent storage copies whole files: a WAL would only be copied beside the
// database each time, so the browser keeps a rollback journal, gone again once a commit returns.
constexpr const char* kJournalMode = "PRAGMA journal_mode = DELETE";
constexpr std::string_view kJournalModeName = "delete";
// The page copies the committed file into the browser's storage (pre.js), soon after each commit.
void afterCommit() {
    EM_ASM({
        if (Module.storeCommitted) Module.storeCommitted();
    });
}
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode = WAL";
constexpr std::string_view kJournalModeName = "wal";
// The file system keeps what SQLite wrote.
void afterCommit() {}
#endif

// WITHOUT ROWID keeps the primary key in the table itself, with no index of its own in the schema,
// so inspect() can expect "table prefs" as the only object.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (1, 2)), "
    "ivalue INTEGER NOT NULL DEFAULT 0, svalue TEXT NOT NULL DEFAULT '') WITHOUT ROWID";
// The whole row is replaced, kind included, so a key may change from string to integer without a
// second row.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (key) DO UPDATE "
    "SET kind = excluded.kind, ivalue = excluded.ivalue, svalue = excluded.svalue";
// The columns of prefs in order, and which one is the primary key.
constexpr std::array<std::pair<std::string_view, int>, 4> kColumns{
    {{"key", 1}, {"kind", 0}, {"ivalue", 0}, {"svalue", 0}}};

// Extended codes carry the primary one in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The length is asked for after the text, because fetching the text may convert the value. Using
// it keeps text with a zero byte inside whole.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// sqlite3_bind_text reads a null pointer as SQL NULL, which an empty string_view may carry.
const char* textPointer(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

// For the URI in loadReadOnly(), where a ? or # in the path would end the file name. A space
// (0x20) becomes %20. The bytes go through unsigned char, since a negative char would index
// outside kHex.
std::string uriEscaped(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

DbOpenResult StoreDatabase::open(const std::filesystem::path& file, std::vector<StoredRow>& rows) {
    close();
    rows.clear();
    const int rc = sqlite3_open_v2(file.c_str(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails. Its message has to be read before
        // closeConnection() gives the handle up.
        m_lastError = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        auto result = fail(rc, "opening " + file.string());
        closeConnection(false);
        return result;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Until the file has passed the checks, closing must leave it (and its WAL) exactly as found.
    setCheckpointOnClose(false);
    bool fresh = false;
    DbOpenResult result = inspect(rows, fresh);
    // SQLite opens a write-protected file for reading even when asked for writing. That is a fault
    // and not damage, so the caller leaves the file in place.
    if (result.outcome == DbOutcome::Ready && sqlite3_db_readonly(m_db, "main") == 1) {
        result = {DbOutcome::Fault, false, false, file.string() + " can only be read"};
    }
    // configure() may change the journal mode and make the table, so it runs only on a file that
    // inspect() has accepted.
    if (result.outcome == DbOutcome::Ready) result = configure(fresh);
    if (result.outcome != DbOutcome::Ready) {
        rows.clear();
        closeConnection(false);
        return result;
    }
    setCheckpointOnClose(true);
    result.created = fresh;
    return result;
}

DbOpenResult StoreDatabase::loadReadOnly(const std::filesystem::path& file, std::vector<StoredRow>& rows) {
    close();
    // A plain read-only open reads the WAL but needs its -shm; a folder that cannot be written and
    // holds no -shm (the store was closed cleanly, so there is no WAL either) opens as immutable.
    // Immutable ignores a WAL, so with one present it would load stale values: better none.
    auto wal = file;
    wal += "-wal";
    std::error_code ec;
    const bool walHasData = std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
    const std::array<std::pair<std::string, int>, 2> attempts{{
        {file.string(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX},
        {"file:" + uriEscaped(file.string()) + "?immutable=1",
         SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI},
    }};
    DbOpenResult result;
    for (const auto& [name, flags] : attempts) {
        if ((flags & SQLITE_OPEN_URI) != 0 && walHasData) break;
        // An attempt that failed partway may have left rows behind.
        rows.clear();
        const int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            m_lastError = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            result = fail(rc, "opening " + file.string() + " to read");
        } else {
            sqlite3_extended_result_codes(m_db, 1);
            bool fresh = false;
            result = inspect(rows, fresh);
        }
        closeConnection(false);
        // Ready and Damaged are final answers; only a fault is worth the second way of opening.
        if (result.outcome != DbOutcome::Fault) return result;
    }
    rows.clear();
    return result;
}

DbOpenResult StoreDatabase::inspect(std::vector<StoredRow>& rows, bool& fresh) {
    int format = 0;
    int rc = query("PRAGMA user_version", [&](sqlite3_stmt* stmt) {
        format = sqlite3_column_int(stmt, 0);
        return true;
    });
    if (rc != SQLITE_OK) return fail(rc, "reading the format");
    // Comes first, so that a file of a newer format is reported as newer even where the later
    // checks would find its tables wrong.
    if (format > kFormat) {
        DbOpenResult result{DbOutcome::Damaged, false, true,
                            "format " + std::to_string(format) + " is newer than " + std::to_string(kFormat)};
        return result;
    }

    std::string integrity;
    // A sound file gives the single row "ok"; otherwise up to five findings come back and are
    // joined into one text.
    rc = query("PRAGMA integrity_check(5)", [&](sqlite3_stmt* stmt) {
        integrity += (integrity.empty() ? "" : "; ") + columnText(stmt, 0);
        return true;
    });
    for (auto& c : integrity) c = c == '\n' ? ' ' : c;  // the detail is one log line
    if (rc != SQLITE_OK) return fail(rc, "checking integrity");
    if (integrity != "ok") return {DbOutcome::Damaged, false, false, "integrity check: " + integrity};

    std::vector<std::string> objects;
    rc = query("SELECT type || ' ' || name FROM sqlite_schema", [&](sqlite3_stmt* stmt) {
        objects.push_back(columnText(stmt, 0));
        return true;
    });
    if (rc != SQLITE_OK) return fail(rc, "reading the tables");
    // Format 0 without tables is a new or zero-length file. Format 0 with tables belongs to
    // something else and falls to the next check.
    if (format == 0 && objects.empty()) {
        fresh = true;
        return {DbOutcome::Ready, false, false, {}};
    }
    if (format != kFormat || objects != std::vector<std::string>{"table prefs"}) {
        return {DbOutcome::Damaged, false, false,
                "not a store: format " + std::to_string(format) + ", " + std::to_string(objects.size()) +
                    " schema objects"};
    }

    std::size_t column = 0;
    bool shapeOk = true;
    // Columns 1 and 5 of table_info are the name and the place in the primary key, 0 for none. A
    // fifth column fails the size test here; with only three, the count after the loop catches it.
    rc = query("PRAGMA table_info(prefs)", [&](sqlite3_stmt* stmt) {
        shapeOk = shapeOk && column < kColumns.size() && columnText(stmt, 1) == kColumns[column].first &&
                  sqlite3_column_int(stmt, 5) == kColumns[column].second;
        ++column;
        return shapeOk;
    });
    if (rc != SQLITE_OK) return fail(rc, "reading the columns");
    if (!shapeOk || column != kColumns.size())
        return {DbOutcome::Damaged, false, false, "prefs has other columns"};

    std::string badRow;
    rc = query("SELECT key, kind, ivalue, svalue FROM prefs", [&](sqlite3_stmt* stmt) {
        StoredRow row;
        row.key = columnText(stmt, 0);
        // Read as 64 bits so that a number out of range is noticed: 4294967301 cut to 32 bits
        // would pass as 5.
        const auto kind = sqlite3_column_int64(stmt, 1);
        const auto ivalue = sqlite3_column_int64(stmt, 2);
        const bool sound = sqlite3_column_type(stmt, 0) == SQLITE_TEXT &&
                           sqlite3_column_type(stmt, 2) == SQLITE_INTEGER &&
                           sqlite3_column_type(stmt, 3) == SQLITE_TEXT && (kind == 1 || kind == 2) &&
                           ivalue >= std::numeric_limits<std::int32_t>::min() &&
                           ivalue <= std::numeric_limits<std::int32_t>::max();
        if (!sound) {
            badRow = row.key;
            return false;
        }
        row.kind = kind == 1 ? ValueKind::Int : ValueKind::String;
        row.ivalue = static_cast<std::int32_t>(ivalue);
        row.svalue = columnText(stmt, 3);
        rows.push_back(std::move(row));
        return true;
    });
    if (rc != SQLITE_OK) return fail(rc, "reading the rows");
    if (!badRow.empty())
        return {DbOutcome::Damaged, false, false, "the row of '" + badRow + "' is malformed"};
    return {DbOutcome::Ready, false, false, {}};
}

// The order matters: WAL mode cannot be entered inside a transaction, and the upsert cannot be
// prepared before its table exists.
DbOpenResult StoreDatabase::configure(bool fresh) {
    std::string mode;
    int rc = query(kJournalMode, [&](sqlite3_stmt* stmt) {
        mode = columnText(stmt, 0);
        return true;
    });
    if (rc != SQLITE_OK) return fail(rc, "choosing the journal mode");
    // SQLite answers with the mode now in force and may keep the old one without an error, so the
    // answer itself has to be compared.
    if (mode != kJournalModeName)
        return {DbOutcome::Fault, false, false, "the store stayed in journal mode " + mode};
    // In WAL mode NORMAL loses no commit when the process dies, only on a power cut; flush() syncs.
    rc = query(m_durable ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = OFF");
    if (rc != SQLITE_OK) return fail(rc, "setting synchronous");
    if (fresh) {
        // The table and the format number commit together. A process killed between them would
        // otherwise leave a table with format 0, which inspect() calls damage.
        rc = query("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = query(kCreateTable);
        if (rc == SQLITE_OK) rc = query(("PRAGMA user_version = " + std::to_string(kFormat)).c_str());
        if (rc == SQLITE_OK) rc = query("COMMIT");
        if (rc != SQLITE_OK) {
            auto result = fail(rc, "making the table");
            rollbackIfOpen();
            return result;
        }
    }
    // These live as long as the connection. If a later one fails, open() calls closeConnection(),
    // which finalizes those already prepared.
    for (auto [sql, stmt] : {std::pair{kUpsert, &m_upsert}, std::pair{"BEGIN IMMEDIATE", &m_begin},
                             std::pair{"COMMIT", &m_commit}}) {
        rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            m_lastError = sqlite3_errmsg(m_db);
            return fail(rc, "preparing statements");
        }
    }
    return {DbOutcome::Ready, false, false, {}};
}

bool StoreDatabase::write(std::string_view key, ValueKind kind, std::int32_t ivalue,
                          std::string_view svalue) {
    if (m_upsert == nullptr) {
        m_lastError = "the store file is not open";
        return false;
    }
    // SQLITE_STATIC makes no copy, so the caller's text must live until stepOnce() returns. The
    // old pointers stay bound after that, but each call binds all four again before stepping.
    sqlite3_bind_text(m_upsert, 1, textPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
    // The enum's own number goes into the file, so renumbering ValueKind would change the format:
    // the table takes only 1 and 2, and inspect() reads 1 as Int.
    sqlite3_bind_int(m_upsert, 2, static_cast<int>(kind));
    sqlite3_bind_int(m_upsert, 3, ivalue);
    sqlite3_bind_text(m_upsert, 4, textPointer(svalue), static_cast<int>(svalue.size()), SQLITE_STATIC);
    const bool ok = stepOnce(m_upsert) == SQLITE_OK;
    // Autocommit is off between BEGIN and COMMIT, so a row written for writeAll() does not
    // announce a commit that has not happened yet.
    if (ok && sqlite3_get_autocommit(m_db) != 0) afterCommit();
    return ok;
}

bool StoreDatabase::writeAll(const ValueTable& table) {
    if (m_upsert == nullptr) {
        m_lastError = "the store file is not open";
        return false;
    }
    // The first failure stops the loop and skips COMMIT, and the rollback leaves the file as it
    // was. m_lastError still names the failed step, as rollbackIfOpen() does not touch it.
    bool ok = stepOnce(m_begin) == SQLITE_OK;
    for (std::uint32_t i = 0; ok && i < table.size(); ++i) {
        if (table.kindAt(i) == ValueKind::None) continue;
        ok = write(table.nameAt(i), table.kindAt(i), table.intAt(i), table.stringAt(i));
    }
    ok = ok && stepOnce(m_commit) == SQLITE_OK;
    if (!ok) rollbackIfOpen();
    if (ok) afterCommit();
    return ok;
}

// All or nothing, like writeAll(), but for the given slots: if the second of three is refused, the
// third is not tried and the first is rolled back.
bool StoreDatabase::writeSlots(const ValueTable& table, const std::vector<std::uint32_t>& slots) {
    if (m_upsert == nullptr) {
        m_lastError = "the store file is not open";
        return false;
    }
    bool ok = stepOnce(m_begin) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < slots.size(); ++i) {
        const std::uint32_t slot = slots[i];
        // A slot that held nothing before the transaction and nothing after it has no row to write.
        if (table.kindAt(slot) == ValueKind::None) continue;
        ok = write(table.nameAt(slot), table.kindAt(slot), table.intAt(slot), table.stringAt(slot));
    }
    ok = ok && stepOnce(m_commit) == SQLITE_OK;
    if (!ok) rollbackIfOpen();
    return ok;
}

bool StoreDatabase::checkpoint() {
    if (m_db == nullptr) {
        m_lastError = "the store file is not open";
        return false;
    }
    // TRUNCATE copies the WAL into the database and cuts it to zero bytes. Outside WAL mode there
    // is nothing to copy and SQLite answers OK.
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    m_lastError = std::string("checkpoint: ") + sqlite3_errmsg(m_db);
    return false;
}

void StoreDatabase::close() { closeConnection(true); }

void StoreDatabase::abandon() { closeConnection(false); }

// Expects m_lastError to be set already, since both the detail and the test for an unsupported
// format read it.
DbOpenResult StoreDatabase::fail(int rc, std::string_view what) {
    DbOpenResult result;
    // A schema format past what SQLite reads comes as a plain error; no retry will ever read it,
    // so it is damage (set aside), not a fault of the disk (which would play on without the file).
    const bool unreadableFormat = (rc & 0xff) == SQLITE_ERROR && m_lastError == "unsupported file format";
    result.outcome = isDamage(rc) || unreadableFormat ? DbOutcome::Damaged : DbOutcome::Fault;
    result.detail = std::string(what) + ": " + m_lastError;
    return result;
}

// Runs one statement to its end or until onRow returns false, which counts as success: a caller
// that stops early must record why itself. Without onRow, rows are skipped.
int StoreDatabase::query(const char* sql, const std::function<bool(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    bool more = true;
    while (rc == SQLITE_OK && more && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        more = !onRow || onRow(stmt);
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    // Taken before sqlite3_finalize(), which may change the connection's message.
    if (rc != SQLITE_OK) m_lastError = sqlite3_errmsg(m_db);
    sqlite3_finalize(stmt);
    return rc;
}

// For prepared statements that give no rows. The reset lets the statement run again and ends its
// hold on the database; the message is read before it.
int StoreDatabase::stepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) m_lastError = sqlite3_errmsg(m_db);
    sqlite3_reset(stmt);
    return rc;
}

void StoreDatabase::rollbackIfOpen() {
    // Autocommit is on if BEGIN itself failed or if SQLite already rolled back on its own, as it
    // may on a full disk; a ROLLBACK would then be an error.
    if (m_db != nullptr && sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void StoreDatabase::setCheckpointOnClose(bool on) {
    // The SQLite option is the negative one, "no checkpoint on close", hence the swapped 0 and 1.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

// With false the WAL is left beside the database as it is. True does not switch the checkpoint on;
// it keeps what open() chose.
void StoreDatabase::closeConnection(bool checkpointFirst) {
    for (sqlite3_stmt** stmt : {&m_upsert, &m_begin, &m_commit}) {
        // Statements go before the connection: sqlite3_close_v2() would otherwise keep it, and the
        // file, open until the last one is finalized. Finalizing a null statement does nothing.
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (m_db == nullptr) return;
    if (!checkpointFirst) setCheckpointOnClose(false);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

}  // namespace rl
