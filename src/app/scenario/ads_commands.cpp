/*
 * Connects the scenario's ads commands and paths to the simulated ad networks. Handlers return an
 * empty string on success and a message otherwise. Commands that set conditions write both to the
 * session's world, which later launches are built from, and to the live simulation if there is
 * one; commands that act on a shown or coming ad need a running game. Paths only read counters.
 */
#include "app/scenario/ads_commands.h"

#include "app/scenario/scenario_runner.h"
#include "game/ads/all_ads_functions.h"
#include "platform/ads/ad_simulation.h"
#include "platform/ads/show_result.h"

#include <stdexcept>

namespace rl::app::scenario {
namespace {

// The live simulation, or null while no game runs.
ads::AdSimulation* liveSimulation(ScenarioRunner& runner) {
    // Looked up anew for each command, because every launch has its own simulation and a kept
    // pointer would dangle after a relaunch.
    GameSession& session = runner.session();
    return session.running() ? session.engine().service<ads::AdSimulation>() : nullptr;
}

// For verb "ads" and word "watch" this gives: 'ads watch' needs a running game: use launch first.
std::string needsGame(const Command& c) {
    return "'" + c.verb + " " + c.word + "' needs a running game: use launch first";
}

ads::ShowResult showResult(AdFinish finish) {
    switch (finish) {
        case AdFinish::Failed:
            return ads::ShowResult::Failed;
        case AdFinish::Skipped:
            return ads::ShowResult::Skipped;
        case AdFinish::Finished:
            return ads::ShowResult::Finished;
    }
    // Reached only by a value outside the three enumerators, which an enum class can hold through
    // a cast.
    return ads::ShowResult::Failed;
}

PathAnswer unknown(const Path& path, const std::string& why) {
    return {{}, "unknown path '" + path.text + "' (" + why + ")"};
}

// ads.created.FIELD, ads.primary.initialized, ads.secondary.initialized|shows|listeners.
PathAnswer readAdsPath(ScenarioRunner& runner, const Path& path) {
    const std::string kinds = "ads.created.FIELD, ads.primary.initialized, ads.secondary.initialized";
    // The count is checked first so that steps[1] and steps[2] exist below: ads.secondary.shows
    // has the group "secondary" and the field "shows".
    if (path.steps.size() != 3) return unknown(path, kinds);
    for (const PathStep& s : path.steps)
        if (s.isIndex) return unknown(path, "no index here");
    const std::string& group = path.steps[1].name;
    const std::string& what = path.steps[2].name;
    GameSession& session = runner.session();
    const bool running = session.running();
    if (group == "created") {
        const std::optional<int> count = AllAdsFunctions::creations(what);
        // The name is checked whether or not a game runs, so a misspelt path is an error at once,
        // while a correct one without a game gives a default value.
        if (!count) return unknown(path, "'" + what + "' is no placement or interstitial of AllAdsFunctions");
        return {running ? rl::Value(*count) : rl::Value(), {}};
    }
    if (group == "primary") {
        if (what != "initialized") return unknown(path, "ads.primary has 'initialized'");
        return {running ? rl::Value(session.platform().primaryAds().initializations()) : rl::Value(), {}};
    }
    if (group == "secondary") {
        if (what != "initialized" && what != "shows" && what != "listeners")
            return unknown(path, "ads.secondary has 'initialized', 'shows' and 'listeners'");
        // This must come before platform() is used, which is asked for only while the session
        // runs.
        if (!running) return {rl::Value(), {}};
        const ads::SimulatedSecondaryNetwork& secondary = session.platform().secondaryAds();
        if (what == "initialized") return {rl::Value(secondary.initializations()), {}};
        if (what == "shows") return {rl::Value(secondary.shows()), {}};
        return {rl::Value(static_cast<std::int64_t>(secondary.listenerCount())), {}};
    }
    return unknown(path, kinds);
}

}  // namespace

void addAdsCommands(ScenarioRunner& runner) {
    ScenarioRunner* r = &runner;
    // World conditions: the live networks now, and the session for every later launch.
    runner.addCommand(CommandKind::AdsFill, [r](const Command& c) {
        r->session().world().ads.fill = c.on;
        if (auto* sim = liveSimulation(*r)) sim->setFill(c.on);
        return std::string();
    });
    runner.addCommand(CommandKind::AdsLatency, [r](const Command& c) {
        if (auto* sim = liveSimulation(*r)) {
            try {
                // Unlike the other conditions, the live simulation is tried first: it may refuse
                // the value by throwing, and the early return then leaves the session's latency as
                // it was. If 2 is stored and a new value is refused, later launches still get 2.
                sim->setLatency(c.seconds);
            } catch (const std::invalid_argument& e) {
                return std::string("ads latency: ") + e.what();
            }
        }
        r->session().world().ads.latency = c.seconds;
        return std::string();
    });
    runner.addCommand(CommandKind::AdsSecondaryReady, [r](const Command& c) {
        r->session().world().ads.secondaryReady = c.on;
        if (auto* sim = liveSimulation(*r)) sim->setSecondaryReady(c.on);
        return std::string();
    });
    // What happens on the screen: needs a running game.
    runner.addCommand(CommandKind::AdsWatch, [r](const Command& c) {
        auto* sim = liveSimulation(*r);
        if (!sim) return needsGame(c);
        sim->watch();
        return std::string();
    });
    runner.addCommand(CommandKind::AdsClose, [r](const Command& c) {
        auto* sim = liveSimulation(*r);
        if (!sim) return needsGame(c);
        // Closing with no ad on screen only leaves a note; the command still succeeds and close()
        // is called either way.
        if (!sim->adOnScreen()) r->note("ads close: no ad on screen");
        sim->close();
        return std::string();
    });
    runner.addCommand(CommandKind::AdsFailNext, [r](const Command& c) {
        auto* sim = liveSimulation(*r);
        if (!sim) return needsGame(c);
        sim->failNext();
        return std::string();
    });
    runner.addCommand(CommandKind::AdsSecondaryFinish, [r](const Command& c) {
        auto* sim = liveSimulation(*r);
        if (!sim) return needsGame(c);
        // The text is the placement, and the parsed result is translated to the networks' own
        // type, so AdFinish::Skipped arrives as ShowResult::Skipped.
        sim->secondaryFinish(c.text, showResult(c.finish));
        return std::string();
    });
    runner.addPathRoot("ads", [r](const Path& path) { return readAdsPath(*r, path); });
}

}  // namespace rl::app::scenario
