/*
 * Checks where XdgFolders places the data, config and state folders and how it creates them. The
 * environment comes from a map through a lookup function, so the process's own variables play no
 * part. The path calls are compared as plain paths, while the dir calls work on real folders
 * inside a scratch directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <map>

#include "platform/services/xdg_folders.h"
#include "temp_dir.h"

namespace rl::services {
namespace {

using Env = std::map<std::string, std::string>;

// The lookup holds its own copy of the map, so it does not depend on the caller's temporary. An
// absent name gives nullopt, which keeps unset apart from set but empty.
XdgFolders foldersWith(const Env& env) {
    return XdgFolders("ridgeline", [env](const char* name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    });
}

TEST(XdgFolders, AbsoluteVariablesWinOtherwiseHomeDefaults) {
    struct Case {
        Env env;
        const char* data;
        const char* config;
        const char* state;
    };
    // "~/s" counts as relative too, since a path is absolute only when it starts with a slash.
    const Case cases[] = {
        {{{"HOME", "/home/p"}},
         "/home/p/.local/share/ridgeline",
         "/home/p/.config/ridgeline",
         "/home/p/.local/state/ridgeline"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c/"}, {"XDG_STATE_HOME", "/s"}},
         "/d/ridgeline",
         "/c/ridgeline",
         "/s/ridgeline"},
        // Relative or empty values do not count.
        {{{"HOME", "/home/p"},
          {"XDG_DATA_HOME", "rel/data"},
          {"XDG_CONFIG_HOME", ""},
          {"XDG_STATE_HOME", "~/s"}},
         "/home/p/.local/share/ridgeline",
         "/home/p/.config/ridgeline",
         "/home/p/.local/state/ridgeline"},
    };
    for (const auto& c : cases) {
        const XdgFolders f = foldersWith(c.env);
        // Normalising makes the comparison ignore doubled slashes, which a value such as "/c/"
        // could otherwise bring in.
        EXPECT_EQ(f.dataPath().lexically_normal(), std::filesystem::path(c.data));
        EXPECT_EQ(f.configPath().lexically_normal(), std::filesystem::path(c.config));
        EXPECT_EQ(f.statePath().lexically_normal(), std::filesystem::path(c.state));
    }
}

TEST(XdgFolders, FoldersAreCreatedOnDemandPrivately) {
    testing::TempDir dir;
    const auto home = dir.path() / "home";
    const XdgFolders f =
        foldersWith({{"HOME", home.string()}, {"XDG_STATE_HOME", (dir.path() / "st").string()}});
    // Building the object creates nothing; the folder appears with the dataDir() call.
    EXPECT_FALSE(std::filesystem::exists(home));
    const auto data = f.dataDir();
    EXPECT_EQ(data, home / ".local/share/ridgeline");
    EXPECT_TRUE(std::filesystem::is_directory(data));
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode, leaving the permissions: 0700 gives access to
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::is_directory(f.stateDir()));
    EXPECT_EQ(f.dataDir(), data);  // asking again is fine

    // A file in the way is an error, not a crash.
    testing::writeFile(dir.path() / "blocked", "x");
    // The config folder would have to be made beneath a regular file, which fails and gives an
    // empty path. HOME is not used here because XDG_CONFIG_HOME is absolute.
    EXPECT_EQ(foldersWith({{"HOME", "/nonexistent"}, {"XDG_CONFIG_HOME", (dir.path() / "blocked").string()}})
                  .configDir(),
              std::filesystem::path());
}

}  // namespace
}  // namespace rl::services
