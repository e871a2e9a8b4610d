#include "game/replay/level_map_records.h"

#include "game/replay/record_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/store/best_runs.h"

const rl::ClassInfo& LevelMapRecords::classInfo() {
    using L = LevelMapRecords;
    static const rl::ClassInfo info = rl::ClassBuilder<L>("LevelMapRecords", &rl::Behaviour::classInfo())
                                          .field("bestTimes", &L::bestTimes)
                                          .op("refresh", &L::refresh)
                                          .build();
    return info;
}

void LevelMapRecords::refresh() {
    const rl::BestRuns* records = engine().service<rl::BestRuns>();
    for (std::size_t level = 0; level < bestTimes.size(); ++level) {
        rl::TextLabel* label = bestTimes[level].get();
        if (!label) continue;
        const rl::BestRun* best = records ? records->best(static_cast<int>(level)) : nullptr;
        label->text = best ? game::recordTimeText(best->seconds) : "";
        label->gameObject().setActive(best != nullptr);
    }
}
