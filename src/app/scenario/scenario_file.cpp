#include "app/scenario/scenario_file.h"

#include "app/app_folders.h"
#include "app/game_session.h"
#include "app/headless_replay.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_runner.h"
#include "platform/engine/base/bounded_file.h"
#include "platform/engine/base/log.h"

#include <iostream>

namespace rl::app {

int runScenarioFile(const Options& options, FrontEnd* frontEnd) {
    // A folder, a device or a FIFO given for the file is as unrunnable as a missing file: a CI job
    // with a wrong path must fail, never pass with nothing run or wait forever.
    const BoundedRead read = readBoundedFile(options.scenarioFile, kMaxScenarioBytes);
    if (!read.ok()) {
        std::cout << options.scenarioFile << ":0: cannot read the file (" << read.error
                  << ")\n0 passed, 0 failed\n";
        return 2;
    }
    auto parsed = scenario::parseScenario(read.bytes, options.scenarioFile);
    if (auto* error = std::get_if<scenario::ParseError>(&parsed)) {
        std::cout << error->toString() << "\n0 passed, 0 failed\n";
        return 2;
    }
    AppFolders folders = AppFolders::forScenario(options.prefsDir);
    Log::openFile((folders.state / "ridgeline.log").string());
    SessionOptions session{folders.data, folders.config, folders.state, options.seed, options.headless};
    session.throwawayStore = options.prefsDir.empty();  // the store is in the scratch folder
    int status = 0;
    {
        GameSession game(session);
        game.setFrontEnd(frontEnd);
        if (!options.prefsDir.empty()) game.setRecordsFolder(folders.state);
        scenario::ScenarioRunner runner(game, std::cout);
        scenario::registerScenarioExtensions(runner);
        if (frontEnd) {
            // Relative to the working directory, as written in the file.
            runner.addCommand(scenario::CommandKind::Screenshot, [frontEnd](const scenario::Command& c) {
                return frontEnd->screenshot(c.text);
            });
        }
        status = runner.run(std::get<scenario::Script>(parsed));
    }
    if (!options.recordFile.empty())
        if (const std::string error = saveLastRun(options.recordFile); !error.empty()) {
            std::cout << "ridgeline: " << error << '\n';
            if (status == 0) status = 1;
        }
    Log::closeFile();
    return status;
}

}  // namespace rl::app
