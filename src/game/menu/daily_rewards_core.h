#pragma once
// The daily reward's clock: set once per menu scene from the world-clock service (or the device),
// then run on with real time. What the reward does with it is DailyRewards.
// Addressed by name from scenes, scenarios and the reward panel: keep the spellings.

#include "game/menu/handler_list.h"
#include "game/menu/world_clock.h"
#include "platform/engine/behaviour.h"
#include "platform/services/date_time.h"
#include "platform/services/world_clock_answer.h"
#include "platform/services/world_clock_client.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rl::services {
class DeviceClock;
}

class DailyRewardsCore : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // The address the world-clock service is asked at; the scene copies the client's setting here.
    std::string worldClockUrl = std::string(rl::services::defaultWorldClockUrl);
    std::string worldClockFMT = std::string(rl::services::defaultWorldClockFormat);  // of currentDateTime
    bool useWorldClockApi = true;  // false: the device's clock
    WorldClock worldClock;         // the last answer
    std::string errorMessage;      // the request error after the last retry
    bool isErrorConnect = false;   // no answer after the last retry
    rl::services::DateTime now =
        rl::services::DateTime::minValue();  // the game's time; runs once initialized
    std::int32_t maxRetries = 3;             // retries after a failed request: at most four requests
    std::int32_t connectrionRetries = 0;     // retries made so far; addressed by name, keep the spelling
    bool isInitialized = false;              // now is set and runs

    // Called once the clock is set (false, "") or could not be (true, the error).
    static HandlerList<bool, std::string> onInitialize;
    static void resetStatics();

    // The clock start, a timed sequence started by start().
    rl::Task InitializeDate();
    // One request and its retries; sets now on success, isErrorConnect after the last retry.
    rl::Task GetWorldClock();
    // What the reward makes of the clock once it is set.
    virtual void CheckRewards() {}

    // Moves the clock to t; it runs on from there.
    void setNow(const rl::services::DateTime& t);

protected:
    void start() override;
    void update() override;
    const rl::services::DeviceClock& deviceClock() const;

private:
    // The world clock's time in the device's offset with the device's seconds added, or why not.
    std::optional<rl::services::DateTime> readAnswer(const rl::services::WorldClockResult& answer,
                                                     std::string& error);

    // now = base + elapsed: adding each frame's time to a 100 ns clock would round every frame.
    rl::services::DateTime m_nowBase = rl::services::DateTime::minValue();
    double m_nowElapsed = 0.0;
    rl::services::DateTime m_nowWritten = m_nowBase;  // what update() last wrote; else set from outside
};
