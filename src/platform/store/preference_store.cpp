/*
 * Holds integers and strings by name in memory and mirrors them to a SQLite file. open() goes
 * through connect(), which takes the lock, checks the file and loads its rows, and apply() puts
 * those into m_values. A set changes m_values first; then persist() writes that one row, or the
 * outermost commitTransaction() writes the changed slots together. m_healthy chooses the path:
 * after a fault, the next set, commit or flush goes to retryDisk(), which reconnects if needed and
 * writes the whole table.
 */
#include "platform/store/preference_store.h"

#include "platform/store/set_aside.h"

#include "platform/engine/base/bounded_file.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <system_error>

namespace rl {
namespace {

// Damage SQLite would not notice or would "repair" by deleting: a folder where the file belongs,
// a WAL whose database is missing or empty (SQLite discards such a WAL on open), or a file cut off
// short of a whole page with no WAL to complete it: SQLite reads a file shorter than its header as
// a new, empty database (and writes one over it), and a cut-off last page as if zeros followed
// (loading changed values). SQLite itself only ever writes whole pages.
std::string damageBeforeOpening(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return file.filename().string() + " is not a regular file";
    }
    const std::uintmax_t size = std::filesystem::exists(status) ? std::filesystem::file_size(file, ec) : 0;
    const bool hasData = !ec && size > 0;
    auto wal = file;
    wal += "-wal";
    const bool walHasData =
        std::filesystem::is_regular_file(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
    if (!hasData && walHasData) return "a WAL without its database";
    if (hasData && !walHasData) {
        // A SQLite header is 100 bytes long, so a shorter file cannot hold one. A WAL with data
        // skips these checks, since it may supply the missing pages.
        if (size < 100) return file.filename().string() + " is cut off inside its header";
        unsigned char header[18] = {};
        FileReadStatus readStatus = FileReadStatus::Ok;
        std::string error;
        const int fd = openRegularFile(file, Links::Follow, readStatus, error);
        if (fd < 0) return error;
        const bool whole = ::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
        ::close(fd);
        // The page size sits in bytes 16 and 17, high byte first; 65536 does not fit there and is
        // stored as 1. Bytes 16 and 0 give 16 * 256 + 0 = 4096, and a file of 10000 bytes then
        // leaves 1808 over and counts as cut off.
        const std::uintmax_t pageSize =
            header[16] == 0 && header[17] == 1 ? 65536u : header[16] * 256u + header[17];
        const bool validPageSize = pageSize >= 512 && (pageSize & (pageSize - 1)) == 0;
        // A header that names an impossible page size says nothing about the right length; that
        // file is left for SQLite to judge on opening.
        if (whole && validPageSize && size % pageSize != 0)
            return file.filename().string() + " is cut off inside a page (" + std::to_string(size) +
                   " bytes)";
    }
    return {};
}

}  // namespace

OpenReport PreferenceStore::open(const std::filesystem::path& dir) {
    close();
    // Handles from before this call are slot indexes, so only the values may go here, not the
    // slots.
    m_values.clearValues();
    m_dir = dir;
    m_file = dir / "prefs.db";
    m_healthy = true;
    m_lastFault.clear();
    m_depth = 0;
    m_before.clear();

    Connection connection = connect();
    OpenReport report;
    // Returning here leaves m_open false, so sets throw until an open() gets the lock.
    if (connection.lockedOut) {
        report.status = OpenStatus::Locked;
        report.message = "Another copy of the game is already using the saved progress in " + m_dir.string() +
                         "; close it and start again.";
        report.detail = connection.fault;
        return report;
    }
    // Set before looking at connection.ready: a store without a disk still takes sets and retries
    // with them.
    m_open = true;
    if (!connection.ready) return memoryOnly(connection);

    apply(connection.rows, false);
    report.setAsidePath = connection.setAside;
    report.detail = connection.damage;
    // Tested before connection.created, which is true as well when a new file replaced the one set
    // aside.
    if (!connection.setAside.empty()) {
        report.status = OpenStatus::RecoveredFromDamage;
        const std::string name = connection.setAside.filename().string();
        report.message =
            connection.newerFormat
                ? "Your saved progress comes from a newer version of the game; it was set aside as " + name +
                      " and a new one was started."
                : "Your saved progress could not be read; it was set aside as " + name +
                      " and a new one was started.";
    } else if (connection.created) {
        report.status = OpenStatus::Created;
        report.message = "No saved progress was found; a new one was started.";
    } else {
        report.status = OpenStatus::Opened;
        report.message = "Your saved progress was loaded.";
    }
    return report;
}

OpenReport PreferenceStore::memoryOnly(Connection& connection) {
    OpenReport report;
    report.status = OpenStatus::MemoryOnly;
    report.setAsidePath = connection.setAside;
    report.detail =
        connection.damage.empty() ? connection.fault : connection.damage + "; " + connection.fault;
    // With damage set, the file has already been judged unreadable. The read-only load is tried
    // only when the trouble was the folder, the lock file or the disk.
    bool unreadable = !connection.damage.empty();
    std::error_code ec;
    if (!unreadable && std::filesystem::exists(m_file, ec)) {
        // The file is likely sound and only the folder refuses writes: play on with what it holds.
        std::vector<StoredRow> rows;
        const auto loaded = m_db.loadReadOnly(m_file, rows);
        if (loaded.outcome == DbOutcome::Ready) {
            apply(rows, false);
        } else {
            report.detail += "; reading it: " + loaded.detail;
            unreadable = loaded.outcome == DbOutcome::Damaged;
        }
    }
    if (!connection.setAside.empty()) {
        report.message = "Your saved progress could not be read; it was set aside as " +
                         connection.setAside.filename().string() +
                         ", but a new one cannot be saved right now; the game goes on and will keep trying.";
    } else if (unreadable) {
        report.message =
            "Your saved progress could not be read or set aside; the game goes on without it "
            "and will keep trying to save.";
    } else {
        report.message = "Your progress cannot be saved in " + m_dir.string() +
                         " right now; the game goes on and will keep trying.";
    }
    // Set directly and not through recordFault(), which would also call onFault for what the
    // report already says. The next set now goes to retryDisk().
    m_healthy = false;
    m_lastFault = report.detail;
    return report;
}

// Serves open() and again retryDisk(). Every early return leaves ready false and the cause in
// fault. The lock comes before the checks, because a damaged file is renamed here and no other
// game may be using it then.
PreferenceStore::Connection PreferenceStore::connect() {
    Connection connection;
    std::error_code ec;
    std::filesystem::create_directories(m_dir, ec);
    if (ec) {
        connection.fault = "cannot make the folder " + m_dir.string() + ": " + ec.message();
        return connection;
    }
    // The lock stays held after a failed connection, so a retry must not acquire it a second time.
    if (!m_lock.held()) {
        const auto lock = m_lock.acquire(m_dir / "prefs.lock");
        if (lock != LockResult::Acquired) {
            connection.lockedOut = lock == LockResult::HeldElsewhere;
            connection.fault = m_lock.error();
            return connection;
        }
    }

    connection.damage = damageBeforeOpening(m_file);
    DbOpenResult db;
    if (connection.damage.empty()) {
        // Only damage leads to the rename below; after a fault the file stays where it is.
        db = m_db.open(m_file, connection.rows);
        if (db.outcome == DbOutcome::Damaged) {
            connection.damage = db.detail;
            connection.newerFormat = db.newerFormat;
        }
    }
    if (!connection.damage.empty()) {
        const auto aside = setAsideDamaged(m_file, std::chrono::system_clock::now());
        if (!aside.ok) {
            connection.fault = "cannot set the damaged store aside: " + aside.error;
            return connection;
        }
        connection.setAside = aside.path;
        // The old name is free now, so this makes a new file. The damage text stays set, as open()
        // and memoryOnly() put it in the report.
        db = m_db.open(m_file, connection.rows);
    }
    if (db.outcome != DbOutcome::Ready) {
        connection.fault = db.detail;
        return connection;
    }
    connection.ready = true;
    connection.created = db.created;
    return connection;
}

void PreferenceStore::apply(const std::vector<StoredRow>& rows, bool onlyMissing) {
    for (const auto& row : rows) {
        const auto index = m_values.slot(row.key);
        // In a retry, memory wins: if it holds 7 for a key and the file 5, the 7 stays and is
        // written back by writeAll(). A key found only in the file is still taken over.
        if (onlyMissing && m_values.kindAt(index) != ValueKind::None) continue;
        if (row.kind == ValueKind::Int) {
            m_values.setInt(index, row.ivalue);
        } else {
            m_values.setString(index, row.svalue);
        }
    }
}

bool PreferenceStore::flush() {
    if (!m_open) return false;
    // A checkpoint can only settle what the file already took, so a store playing from memory must
    // first write everything.
    if (!m_healthy && !retryDisk()) return false;
    if (m_db.checkpoint()) return true;
    recordFault(m_db.lastError());
    return false;
}

// flush() can call onFault, so the callback must still be usable when the destructor comes through
// here. The lock goes last, so that another game cannot open the file while this one is still
// closing it.
void PreferenceStore::close() {
    if (!m_open) return;
    flush();
    m_db.close();
    m_lock.release();
    m_open = false;
}

void PreferenceStore::abandon() {
    m_db.abandon();
    m_lock.release();
    m_open = false;
}

IntKey PreferenceStore::intKey(std::string_view name) { return IntKey{m_values.slot(name)}; }

StrKey PreferenceStore::strKey(std::string_view name) { return StrKey{m_values.slot(name)}; }

std::int32_t PreferenceStore::getInt(std::string_view name) const {
    const auto index = m_values.find(name);
    return index ? m_values.intAt(*index) : 0;
}

std::string PreferenceStore::getString(std::string_view name) const {
    const auto index = m_values.find(name);
    return index ? m_values.stringAt(*index) : std::string();
}

bool PreferenceStore::hasKey(std::string_view name) const {
    const auto index = m_values.find(name);
    // intKey() and strKey() make a slot for a name that has no value yet, so finding the name is
    // not enough.
    return index && m_values.kindAt(*index) != ValueKind::None;
}

void PreferenceStore::setInt(IntKey key, std::int32_t value) {
    const auto index = checkedSlot(key.index);
    // This must come before the set, which overwrites the old value. Inside a transaction nothing
    // is persisted here; the outermost commit does that.
    if (m_depth > 0) rememberBefore(index);
    if (m_values.setInt(index, value) && m_depth == 0) persist(index);
}

void PreferenceStore::setString(StrKey key, std::string value) {
    const auto index = checkedSlot(key.index);
    if (m_depth > 0) rememberBefore(index);
    if (m_values.setString(index, std::move(value)) && m_depth == 0) persist(index);
}

// Keeps only the first value seen: a key going 5, 6, 7 in one transaction has a single entry with
// 5, so a rollback restores 5 and a commit writes 7.
void PreferenceStore::rememberBefore(std::uint32_t index) {
    for (const Before& b : m_before)
        if (b.index == index) return;  // its value before the transaction is kept already
    m_before.push_back(
        Before{index, m_values.kindAt(index), m_values.intAt(index), m_values.stringAt(index)});
}

void PreferenceStore::beginTransaction() {
    if (!m_open) throw std::logic_error("PreferenceStore: a transaction while the store is not open");
    if (m_depth++ == 0) {
        m_doomed = false;
        m_before.clear();
    }
}

bool PreferenceStore::commitTransaction() {
    if (m_depth == 0) throw std::logic_error("PreferenceStore: a commit without a transaction");
    // An inner commit writes nothing; its result only tells whether an inner rollback has already
    // doomed the whole action.
    if (--m_depth > 0) return !m_doomed;
    if (m_doomed) {
        undoTransaction();
        return false;
    }
    // Only the indexes are taken. writeSlots() reads the values from m_values, so a key set three
    // times is written once, with its last value.
    std::vector<std::uint32_t> slots;
    slots.reserve(m_before.size());
    for (const Before& b : m_before) slots.push_back(b.index);
    if (slots.empty()) return true;
    if (!m_healthy) {
        // Memory is the truth already and says so to the player; the retry writes it all at once.
        const bool saved = retryDisk();
        m_before.clear();
        return saved;
    }
    if (m_db.writeSlots(m_values, slots)) {
        m_before.clear();
        return true;
    }
    // The file holds none of it (SQLite rolled the commit back). The game plays on from memory,
    // as after any refused write, and the next write that works saves the action whole with the rest.
    recordFault("writing " + std::to_string(slots.size()) + " keys of one action: " + m_db.lastError());
    m_before.clear();
    return false;
}

void PreferenceStore::rollbackTransaction() {
    if (m_depth == 0) throw std::logic_error("PreferenceStore: a rollback without a transaction");
    if (--m_depth > 0) {
        // Nothing is undone yet: m_before does not tell the levels apart, so the outermost commit
        // or rollback undoes the whole action.
        m_doomed = true;
        return;
    }
    undoTransaction();
}

// Each slot occurs once in m_before, so the order of restoring does not matter. The kind is put
// back too, so a key first set in this action holds nothing again.
void PreferenceStore::undoTransaction() {
    for (Before& b : m_before) m_values.restore(b.index, b.kind, b.ivalue, std::move(b.svalue));
    m_before.clear();
    m_doomed = false;
}

void PreferenceStore::setInt(std::string_view name, std::int32_t value) { setInt(intKey(name), value); }

void PreferenceStore::setString(std::string_view name, std::string value) {
    setString(strKey(name), std::move(value));
}

std::vector<std::string> PreferenceStore::keys() const { return m_values.presentNames(); }

// Runs before anything changes, so a refused set leaves the values and m_before as they were.
std::uint32_t PreferenceStore::checkedSlot(std::uint32_t index) const {
    if (!m_open) throw std::logic_error("PreferenceStore: set while the store is not open");
    if (index >= m_values.size()) throw std::out_of_range("PreferenceStore: a key handle of another store");
    return index;
}

void PreferenceStore::persist(std::uint32_t index) {
    // No single-row write is needed here: retryDisk() writes the whole table, this slot included.
    if (!m_healthy) {
        retryDisk();
        return;
    }
    const auto& name = m_values.nameAt(index);
    if (m_db.write(name, m_values.kindAt(index), m_values.intAt(index), m_values.stringAt(index))) return;
    recordFault("writing " + name + ": " + m_db.lastError());
}

// If only a write failed, the database is still open and writeAll() is enough. After a failed
// connection, connect() runs again first, with its lock, checks and load.
bool PreferenceStore::retryDisk() {
    if (!m_db.isOpen()) {
        Connection connection = connect();
        if (!connection.ready) {
            recordFault(connection.fault);
            return false;
        }
        // Memory has been the truth since the fault; the file only fills in what memory never held.
        apply(connection.rows, true);
    }
    if (!m_db.writeAll(m_values)) {
        recordFault("writing everything: " + m_db.lastError());
        return false;
    }
    m_healthy = true;
    return true;
}

void PreferenceStore::recordFault(const std::string& detail) {
    m_lastFault = detail;
    if (!m_healthy) return;
    // Cleared before the callback runs: if onFault sets a key itself, that set goes to
    // retryDisk(), and another fault there returns above without calling onFault again.
    m_healthy = false;
    if (onFault) {
        onFault("Your progress could not be saved in " + m_dir.string() + " (" + detail +
                "); the game goes on and will keep trying.");
    }
}

}  // namespace rl
