/*
 * Puts the stored best times on the level map and starts the best run of the chosen level. refresh
 * fills the labels each time the object is enabled, update keeps the button in step with
 * MainMenu::levelSelected, and watchBest decodes the stored replay and hands it to
 * game::startReplay. All three ask the record store afresh, and a missing store counts as no
 * records.
 */
#include "game/replay/level_map_records.h"

#include "game/menu/main_menu.h"
#include "game/replay/record_text.h"
#include "game/replay/replay_codec.h"
#include "game/replay/replay_start.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/store/best_runs.h"

const rl::ClassInfo& LevelMapRecords::classInfo() {
    using L = LevelMapRecords;
    static const rl::ClassInfo info = rl::ClassBuilder<L>("LevelMapRecords", &rl::Behaviour::classInfo())
                                          .field("bestTimes", &L::bestTimes)
                                          .field("watchBestButton", &L::watchBestButton)
                                          .op("refresh", &L::refresh)
                                          .op("watchBest", &L::watchBest)
                                          .build();
    return info;
}

void LevelMapRecords::refresh() {
    const rl::BestRuns* records = engine().service<rl::BestRuns>();
    // The place in bestTimes is the level's number from 0, so an empty handle is skipped without
    // shifting the levels after it.
    for (std::size_t level = 0; level < bestTimes.size(); ++level) {
        rl::TextLabel* label = bestTimes[level].get();
        if (!label) continue;
        const rl::BestRun* best = records ? records->best(static_cast<int>(level)) : nullptr;
        label->text = best ? game::recordTimeText(best->seconds) : "";
        label->gameObject().setActive(best != nullptr);
    }
}

void LevelMapRecords::update() {
    rl::Button* button = watchBestButton.get();
    if (!button) return;
    const rl::BestRuns* records = engine().service<rl::BestRuns>();
    const bool has = records && records->best(MainMenu::levelSelected) != nullptr;
    // Looked at each frame, since the chosen level can change while the map is up; written only on
    // a change.
    if (button->interactable != has) button->interactable = has;
}

void LevelMapRecords::watchBest() {
    const rl::BestRuns* records = engine().service<rl::BestRuns>();
    const rl::BestRun* best = records ? records->best(MainMenu::levelSelected) : nullptr;
    if (!best) return;
    auto run = game::decodeReplay(best->replay.data(), best->replay.size());
    // A stored run that the decoder refuses is logged, with the level counted from 1, and the map
    // stays as it is.
    if (auto* error = std::get_if<std::string>(&run)) {
        rl::Log::error("the best run of level " + std::to_string(MainMenu::levelSelected + 1) +
                       " cannot be replayed: " + *error);
        return;
    }
    game::startReplay(engine(), std::move(std::get<game::RunRecording>(run)), true);
}
