#pragma once
// One game action's writes as a unit: every set made while a StoreTransaction lives reaches the
// disk in one commit, or none of it does. Reads inside see the action's own sets, so the game's
// logic reads the same as without it. Scopes nest: an inner one joins the outer one.
//
//     rl::StoreTransaction purchase(prefs);
//     prefs.setInt(owned, 1);
//     prefs.setInt(coins, prefs.getInt(coins) - price);
//     purchase.commit();  // all of it on the disk, or (a refusing disk) none of it, saved later

#include "platform/store/preference_store.h"

#include <exception>

namespace rl {

class StoreTransaction {
public:
    explicit StoreTransaction(PreferenceStore& store)
        : m_store(store), m_exceptions(std::uncaught_exceptions()) {
        m_store.beginTransaction();
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;
    // A scope left without commit() commits, unless an exception is leaving it: then it rolls back.
    ~StoreTransaction() {
        if (m_done) return;
        if (std::uncaught_exceptions() > m_exceptions)
            m_store.rollbackTransaction();
        else
            m_store.commitTransaction();
    }

    // True when the action is on the disk (a nested scope: not doomed so far); false when it was
    // rolled back, or the disk refused it: then it lives in memory only until a later write works.
    bool commit() {
        m_done = true;
        return m_store.commitTransaction();
    }
    // Undoes the action's sets (a nested scope undoes the whole outer action at its end).
    void rollback() {
        m_done = true;
        m_store.rollbackTransaction();
    }

private:
    PreferenceStore& m_store;
    int m_exceptions;
    bool m_done = false;
};

}  // namespace rl
