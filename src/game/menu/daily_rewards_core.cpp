/*
 * Finds out the current time for the daily reward and keeps it running. Start launches
 * InitializeDate, which sets the clock from the device or, through GetWorldClock and readAnswer,
 * from a web service. On success it calls CheckRewards, which a derived class overrides, and then
 * tells the onInitialize handlers; on failure they get the error text instead. From then on update
 * moves the time forward by real seconds, counted from the base that setNow stores.
 */
#include "game/menu/daily_rewards_core.h"

#include "game/menu/daily_reward_text.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"
#include "platform/services/date_time_format.h"
#include "platform/services/device_clock.h"
#include "platform/services/system_device_clock.h"

#include <memory>

using rl::services::DateTime;

// The flag is true on failure, with the reason as text; on success the text is empty.
HandlerList<bool, std::string> DailyRewardsCore::onInitialize;

void DailyRewardsCore::resetStatics() { onInitialize.clear(); }

namespace {

rl::Value dateTimeValue(const DateTime& t) { return rl::Value(rl::services::formatRoundTrip(t)); }

// A service's text in a log line: short and printable, whatever it sent.
std::string quoted(const std::string& text) {
    constexpr std::size_t limit = 40;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Works byte by byte, so a UTF-8 character of several bytes turns into as many question
        // marks.
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return "\"" + out + (text.size() > limit ? "...\"" : "\"");
}

}  // namespace

const rl::ClassInfo& DailyRewardsCore::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<DailyRewardsCore>("DailyRewardsCore", &rl::Behaviour::classInfo())
            .field("worldClockUrl", &DailyRewardsCore::worldClockUrl)
            .field("worldClockFMT", &DailyRewardsCore::worldClockFMT)
            .field("useWorldClockApi", &DailyRewardsCore::useWorldClockApi)
            .field("worldClock", &DailyRewardsCore::worldClock)
            .field("errorMessage", &DailyRewardsCore::errorMessage)
            .field("isErrorConnect", &DailyRewardsCore::isErrorConnect)
            // In the stored form, "2026-12-23T10:00:00.0000000+00:00"; setting it moves the clock.
            .property(
                "now", [](DailyRewardsCore& c) { return dateTimeValue(c.now); },
                [](DailyRewardsCore& c, const rl::Value& v) {
                    if (!v.isString()) return false;
                    const auto t = rl::services::parseRoundTrip(v.asString());
                    if (!t) return false;
                    // Goes through setNow so that the base moves too. A refused text returns false
                    // and leaves the clock as it was.
                    c.setNow(*t);
                    return true;
                })
            .field("maxRetries", &DailyRewardsCore::maxRetries)
            .field("connectrionRetries", &DailyRewardsCore::connectrionRetries)
            .field("isInitialized", &DailyRewardsCore::isInitialized)
            .op("CheckRewards", &DailyRewardsCore::CheckRewards)
            .coroutine("InitializeDate", &DailyRewardsCore::InitializeDate)
            .resetStatics(&DailyRewardsCore::resetStatics)
            .build();
    return info;
}

const rl::services::DeviceClock& DailyRewardsCore::deviceClock() const {
    // A scene built without the platform (a unit test) still has the machine's clock.
    static const rl::services::SystemDeviceClock machine;
    const auto* clock = engine().service<const rl::services::DeviceClock>();
    return clock ? *clock : machine;
}

// The four fields belong together: the base and a zeroed count restart the clock here, and the
// written copy keeps update from taking this for an outside change.
void DailyRewardsCore::setNow(const DateTime& t) {
    now = t;
    m_nowBase = t;
    m_nowElapsed = 0.0;
    m_nowWritten = t;
}

void DailyRewardsCore::start() { startCoroutine("InitializeDate"); }

// Real time, whatever the time scale: a day of the reward is a day of the player's.
void DailyRewardsCore::update() {
    if (!isInitialized) return;
    // A difference from the last written value means that someone assigned the field directly; the
    // clock then goes on from that time.
    if (!(now == m_nowWritten)) setNow(now);
    // Summed in a double from a fixed base, so the rounding of one frame's time to whole ticks is
    // not carried into the next.
    m_nowElapsed += time().unscaledDeltaTime;
    now = m_nowBase.plusSeconds(m_nowElapsed);
    m_nowWritten = now;
}

rl::Task DailyRewardsCore::InitializeDate() {
    if (!useWorldClockApi) {
        setNow(deviceClock().now());
        isInitialized = true;
    } else {
        co_await GetWorldClock();
    }
    if (!isErrorConnect) {
        // Saved claims are cut to whole minutes as well, so both sides of the comparison have the
        // same grain: 10:00:37 becomes 10:00:00.
        setNow(now.wholeMinutes());
        // Runs before the handlers are called, so they already find the available day worked out.
        CheckRewards();
        onInitialize.call(false, "");
    } else {
        // No rewards are checked without a trusted time. After a failed request isInitialized has
        // not been set by this sequence, so it does not start the clock.
        onInitialize.call(true, errorMessage);
    }
}

rl::Task DailyRewardsCore::GetWorldClock() {
    // Shared with the request: the answer may come back after this sequence is gone.
    auto answer = std::make_shared<std::optional<rl::services::WorldClockResult>>();
    if (auto* client = engine().service<rl::services::WorldClockClient>()) {
        client->request([answer](const rl::services::WorldClockResult& r) { *answer = r; });
        while (!answer->has_value()) co_await rl::waitUnscaled(0.0);
    } else {
        // A missing service is turned into a failed answer, so it takes the same path through
        // retries and error report as a failed request.
        rl::services::WorldClockResult none;
        none.error = "no world-clock service on this platform";
        *answer = none;
    }

    std::string error;
    const std::optional<DateTime> time = readAnswer(**answer, error);
    if (!time) {
        // The first request is not counted as a retry: from a count of 0 with maxRetries 3, up to
        // four requests are made before giving up.
        if (connectrionRetries >= maxRetries) {
            isErrorConnect = true;
            rl::Log::error("Error Loading World Clock:" + error);
            errorMessage = error;
            co_return;
        }
        ++connectrionRetries;
        rl::Log::error("Error Loading World Clock. Retrying connection " +
                       std::to_string(connectrionRetries));
        // The nested call does all the rest, setting either the clock or the error, so this one
        // must return without touching its own empty result.
        co_await GetWorldClock();
        co_return;
    }
    setNow(*time);
    rl::Log::info("World Clock Time: " + game::rewardClockText(now));
    isInitialized = true;
}

std::optional<DateTime> DailyRewardsCore::readAnswer(const rl::services::WorldClockResult& answer,
                                                     std::string& error) {
    if (!answer.ok()) {
        error = answer.error.empty() ? std::string("the service sent no time") : answer.error;
        return std::nullopt;
    }
    // Cleared first, so that nothing from an earlier answer remains beside the new time.
    worldClock = WorldClock{};
    worldClock.currentDateTime = answer.currentDateTime;
    // Read with this behaviour's own pattern, as the scene configured it.
    const std::string patternProblem = rl::services::checkDateTimePattern(worldClockFMT);
    // Tested before the parsing, so that a bad pattern in the scene is reported as such and not
    // blamed on the service's text.
    if (!patternProblem.empty()) {
        error = "worldClockFMT " + quoted(worldClockFMT) + " cannot be used: " + patternProblem;
        return std::nullopt;
    }
    const std::optional<DateTime> parsed = rl::services::parseDateTime(answer.currentDateTime, worldClockFMT);
    // A text can fit the pattern and still hold an absurd date; the year range turns such answers
    // away.
    if (!parsed || parsed->year < rl::services::worldClockFirstYear ||
        parsed->year > rl::services::worldClockLastYear) {
        error = "currentDateTime " + quoted(answer.currentDateTime) + " is no time in " + worldClockFMT +
                " from the years " + std::to_string(rl::services::worldClockFirstYear) + " to " +
                std::to_string(rl::services::worldClockLastYear);
        return std::nullopt;
    }
    // Seen on the device's clock, as a local time; then the device's seconds, since the service
    // gives whole minutes.
    const DateTime device = deviceClock().now();
    // The same instant at the device's offset: 08:00 at +00:00 becomes 10:00 on a device 120
    // minutes ahead.
    const std::optional<DateTime> local = parsed->atOffset(device.offsetMinutes);
    if (!local) {
        error =
            "currentDateTime " + quoted(answer.currentDateTime) + " cannot be seen at the device's offset";
        return std::nullopt;
    }
    // A service time of 10:00 with the device at second 37 gives 10:00:37. The log line shows
    // these seconds; InitializeDate then cuts them off.
    return local->plusSeconds(device.second);
}
