/*
 * Answers scenario paths about the analytics and push services through one reader per root,
 * registered on the runner. Each reader checks the shape of the path first, then asks the running
 * session's platform for the live counter, and returns either a value or an error text.
 */
#include "app/scenario/service_paths.h"

#include "app/scenario/scenario_runner.h"

namespace rl::app::scenario {

void addServicePaths(ScenarioRunner& runner) {
    runner.addPathRoot("analytics", [&runner](const Path& path) -> PathAnswer {
        const auto& steps = path.steps;
        // The root counts as a step, so `analytics.count.EVENT` has three.
        const bool count = steps.size() == 3 && steps[1].name == "count" && !steps[2].isIndex;
        const bool total = steps.size() == 2 && steps[1].name == "total";
        if (!count && !total) return {{}, "unknown path '" + path.text + "'"};
        // With no game running, a well-formed path gives a default value and no error; a misspelt
        // one is an error at any time.
        if (!runner.session().running()) return {rl::Value(), {}};
        services::Analytics& analytics = runner.session().platform().analytics();
        return {count ? rl::Value(static_cast<std::int64_t>(analytics.count(steps[2].name)))
                      : rl::Value(static_cast<std::int64_t>(analytics.total())),
                {}};
    });
    runner.addPathRoot("push", [&runner](const Path& path) -> PathAnswer {
        if (path.steps.size() != 2 || path.steps[1].name != "initialized")
            return {{}, "unknown path '" + path.text + "'"};
        if (!runner.session().running()) return {rl::Value(), {}};
        return {rl::Value(static_cast<std::int64_t>(runner.session().platform().push().initializedCount())),
                {}};
    });
}

}  // namespace rl::app::scenario
