/*
 * Builds the set of folders a run uses and removes the temporary ones when the owning object dies.
 * forPlayer and forScenario fill a local AppFolders and return it; ownership of the scratch folder
 * and its lock moves with the object, so one destructor cleans up.
 */
#include "app/app_folders.h"

#include "app/run_folder_lock.h"
#include "platform/services/xdg_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace rl::app {

AppFolders::AppFolders(AppFolders&& other) noexcept { *this = std::move(other); }

AppFolders& AppFolders::operator=(AppFolders&& other) noexcept {
    data = std::move(other.data);
    config = std::move(other.config);
    state = std::move(other.state);
    // Emptied here, as a moved-from path may keep its text and the old object's destructor would
    // then delete the folder.
    scratch = std::exchange(other.scratch, {});
    ownerLock = std::exchange(other.ownerLock, -1);
    return *this;
}

AppFolders::~AppFolders() {
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    // The lock is closed last, so it covers the folder until removal is over.
    if (ownerLock >= 0) ::close(ownerLock);
}

AppFolders AppFolders::forPlayer(const std::string& prefsDir) {
    services::XdgFolders xdg;
    AppFolders f;
    f.data = prefsDir.empty() ? xdg.dataDir() : std::filesystem::path(prefsDir);
    f.config = xdg.configDir();
    f.state = xdg.stateDir();
    if (f.data.empty()) throw std::runtime_error("no folder for saved progress: set HOME or XDG_DATA_HOME");
    return f;
}

AppFolders AppFolders::forScenario(const std::string& prefsDir) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    // Killed runs cannot remove their folders: the next run does, for those whose run is gone.
    sweepDeadRunFolders(temp);
    std::string pattern = (temp / (std::string(kRunFolderPrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the run");
    AppFolders f;
    // Set before the steps that can throw, so that unwinding f removes the new folder.
    f.scratch = pattern;
    f.ownerLock = lockRunFolder(f.scratch);
    f.data = prefsDir.empty() ? f.scratch / "data" : std::filesystem::path(prefsDir);
    f.config = f.scratch / "config";
    f.state = f.scratch / "state";
    for (const auto& p : {f.data, f.config, f.state}) std::filesystem::create_directories(p);
    return f;
}

}  // namespace rl::app
