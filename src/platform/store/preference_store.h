#pragma once
// The game's persistent key-value store of 32-bit integers and strings. Every read comes from an
// in-memory copy; every set is committed to DIR/prefs.db (SQLite, WAL) at once. A missing integer
// reads 0 and a missing string "". Keys are never deleted. The store knows no key names.

#include "platform/store/open_report.h"
#include "platform/store/store_database.h"
#include "platform/store/store_keys.h"
#include "platform/store/store_lock.h"
#include "platform/store/value_table.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class PreferenceStore {
public:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore() { close(); }

    // Opens DIR/prefs.db (making DIR and the file if needed) and loads every row. A damaged file is
    // renamed to prefs.db.damaged-YYYYMMDD-HHMMSS and a new store started; a zero-byte file counts
    // as no store (it holds nothing to lose). Locked when another game holds DIR/prefs.lock; on a
    // folder that refuses writes, MemoryOnly with what the file holds. Handles made before stay valid.
    OpenReport open(const std::filesystem::path& dir);
    // For a store in a folder removed at the end (a scenario's, a benchmark's): nothing is ever
    // synced to the disk, which saves a process 10 to 70 ms of waiting at the end on a busy disk.
    // Committed sets still survive a killed process. Takes effect at the next open().
    void setDurable(bool durable) { m_db.setDurable(durable); }
    // True from an open() that was not Locked until close() or abandon().
    bool isOpen() const { return m_open; }
    // The folder given to the last open().
    const std::filesystem::path& folder() const { return m_dir; }

    // Makes every committed set durable against a power cut (WAL checkpoint); false on a fault.
    bool flush();
    // Flushes, closes the file and releases the lock. Values stay readable; sets need a new open().
    void close();
    // Closes as a killed process would: no checkpoint, no clean-up. For crash tests.
    void abandon();

    // Resolve a name once; reads and sets through a handle do no lookup. Same name, same slot.
    IntKey intKey(std::string_view name);
    StrKey strKey(std::string_view name);

    // An index into memory (a few ns); 0 when missing or stored as a string.
    std::int32_t getInt(IntKey key) const { return m_values.intAt(key.index); }
    // "" when missing or stored as an integer.
    std::string getString(StrKey key) const { return m_values.stringAt(key.index); }
    // By name: a hash lookup (about 50 ns); never makes a slot.
    std::int32_t getInt(std::string_view name) const;
    std::string getString(std::string_view name) const;
    // True when the name holds a value of either kind.
    bool hasKey(std::string_view name) const;

    // Sets memory and commits the row at once (25 to 35 us); setting the held value writes nothing.
    // On a disk fault the value lives in memory and the next set retries the disk with everything.
    // Throws std::logic_error when the store is not open, std::out_of_range for a foreign handle.
    void setInt(IntKey key, std::int32_t value);
    void setString(StrKey key, std::string value);
    void setInt(std::string_view name, std::int32_t value);
    void setString(std::string_view name, std::string value);

    // One game action's sets, committed together: see StoreTransaction, which is the way to use
    // these. Inside, sets change memory at once (reads see them) and reach the disk at the
    // outermost commit, in one SQLite transaction. Nested begins join the outer one.
    void beginTransaction();
    // Ends one level; the outermost writes every changed key at once. False when the disk refused
    // it: the file holds none of the action, the game plays on from memory (onFault tells the
    // player, once, as for any refused write) and the next write that works saves the action
    // whole with everything else. A store already playing from memory retries the same way.
    bool commitTransaction();
    // Undoes every set since the outermost begin, in memory; nothing reaches the disk.
    void rollbackTransaction();
    bool inTransaction() const { return m_depth > 0; }

    // Every name holding a value, sorted. For debugging and tests.
    std::vector<std::string> keys() const;

    // Called once when writing starts to fail (not again until a retry has succeeded), with a line
    // for the player. An open that ends MemoryOnly reports through its OpenReport instead.
    std::function<void(const std::string&)> onFault;
    // False from a disk fault until a retry has written everything.
    bool healthy() const { return m_healthy; }
    // The last fault seen, one line; empty if none since open().
    const std::string& lastFault() const { return m_lastFault; }

private:
    struct Connection {
        bool ready = false;
        bool lockedOut = false;
        bool created = false;
        bool newerFormat = false;
        std::filesystem::path setAside;
        std::string damage;  // why the old file was set aside, or could not be read
        std::string fault;   // why the disk cannot be written
        std::vector<StoredRow> rows;
    };

    Connection connect();
    void apply(const std::vector<StoredRow>& rows, bool onlyMissing);
    std::uint32_t checkedSlot(std::uint32_t index) const;
    void persist(std::uint32_t index);
    void rememberBefore(std::uint32_t index);
    void undoTransaction();
    bool retryDisk();
    void recordFault(const std::string& detail);
    OpenReport memoryOnly(Connection& connection);

    ValueTable m_values;
    StoreDatabase m_db;
    StoreLock m_lock;
    std::filesystem::path m_dir;
    std::filesystem::path m_file;
    bool m_open = false;
    bool m_healthy = true;
    std::string m_lastFault;

    // The open transaction: its depth, and each changed slot's value before its first set.
    struct Before {
        std::uint32_t index;
        ValueKind kind;
        std::int32_t ivalue;
        std::string svalue;
    };
    int m_depth = 0;
    bool m_doomed = false;  // an inner level rolled back: the outermost commit undoes it all
    std::vector<Before> m_before;
};

}  // namespace rl
