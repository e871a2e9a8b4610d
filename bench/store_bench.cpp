// The preference store's hot paths: a read through a handle (per frame), a committed write (per
// game event), a purchase's three keys in one commit, a string read. Run: build/bench/store_bench
#include "platform/store/preference_store.h"
#include "platform/store/store_transaction.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// A store in a fresh folder under the system's temp folder, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        auto pattern = (std::filesystem::temp_directory_path() / "rl-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
        if (!store.open(m_dir).usable()) throw std::runtime_error("cannot open a store in " + pattern);
        // A store of the size the game keeps: a few hundred keys.
        for (int i = 0; i < 300; ++i) store.setInt("stars" + std::to_string(i), i);
    }
    ~ScratchStore() {
        store.close();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    rl::PreferenceStore store;

private:
    std::filesystem::path m_dir;
};

void BM_StoreReadInt(benchmark::State& state) {
    ScratchStore scratch;
    const rl::IntKey key = scratch.store.intKey("TOTALSCORE");
    scratch.store.setInt(key, 1250);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scratch.store.getInt(key));
        benchmark::ClobberMemory();  // read the table again each time, as a frame would
    }
}
BENCHMARK(BM_StoreReadInt);

void BM_StoreWriteIntCommitted(benchmark::State& state) {
    ScratchStore scratch;
    const rl::IntKey key = scratch.store.intKey("TOTALSCORE");
    std::int32_t value = 0;
    for (auto _ : state) {
        value ^= 1;  // a new value each time, so every set is a real commit
        scratch.store.setInt(key, value);
    }
    if (!scratch.store.healthy()) state.SkipWithError(scratch.store.lastFault().c_str());
}
BENCHMARK(BM_StoreWriteIntCommitted);

// A purchase: the item, the choice and the wallet, committed together in one transaction.
void BM_StorePurchaseOfThreeKeys(benchmark::State& state) {
    ScratchStore scratch;
    rl::PreferenceStore& prefs = scratch.store;
    const rl::IntKey owned = prefs.intKey("jeep2color3"), coins = prefs.intKey("TOTALSCORE");
    const rl::StrKey chosen = prefs.strKey("jeep2color");
    prefs.setInt(coins, 1'000'000);
    std::int32_t flag = 0;
    for (auto _ : state) {
        flag ^= 1;
        rl::StoreTransaction purchase(prefs);
        prefs.setString(chosen, flag ? "red" : "blue");
        prefs.setInt(owned, flag);
        prefs.setInt(coins, prefs.getInt(coins) - 1);
        purchase.commit();
    }
    if (!prefs.healthy()) state.SkipWithError(prefs.lastFault().c_str());
}
BENCHMARK(BM_StorePurchaseOfThreeKeys);

void BM_StoreReadString(benchmark::State& state) {
    ScratchStore scratch;
    const rl::StrKey key = scratch.store.strKey("LastRewardTime");
    scratch.store.setString(key, "2026-12-23T10:15:00.0000000+00:00");
    for (auto _ : state) {
        benchmark::DoNotOptimize(scratch.store.getString(key));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StoreReadString);

}  // namespace

BENCHMARK_MAIN();
