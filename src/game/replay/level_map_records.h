#pragma once
// The level map's record lines: each finished level's best time on its tile, read from the records
// file whenever the map shows; and the button that watches the chosen level's best run.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text_label.h"

#include <vector>

class LevelMapRecords : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    std::vector<rl::Handle<rl::TextLabel>> bestTimes;  // one per level, on its tile
    rl::Handle<rl::Button> watchBestButton;            // pressable when the chosen level has a record

    void refresh();
    // Replays the chosen level's best run for the player to watch.
    void watchBest();

protected:
    void onEnable() override { refresh(); }
    void update() override;
};
