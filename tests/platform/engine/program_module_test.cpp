// The game binary finds its modules in the build tree (beside it) and in an installed tree
// (<prefix>/bin/ridgeline opens <prefix>/lib/ridgeline/*.so).

#include "platform/engine/base/program_module.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace rl {
namespace {

void touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "module";
}

TEST(ProgramModule, BesideTheBinaryThenTheInstalledLibFolder) {
    const auto prefix = std::filesystem::temp_directory_path() / ("rl_modules_" + std::to_string(::getpid()));
    const auto bin = prefix / "bin";
    std::filesystem::create_directories(bin);
    // Neither place has it: the answer is the build tree's place, so the error names a real path.
    EXPECT_EQ(chooseModulePath(bin, "m.so"), bin / "m.so");
    touch(prefix / "lib" / "ridgeline" / "m.so");
    EXPECT_EQ(chooseModulePath(bin, "m.so"), prefix / "lib" / "ridgeline" / "m.so");
    touch(bin / "m.so");
    EXPECT_EQ(chooseModulePath(bin, "m.so"), bin / "m.so");
    // A system that does not say where the program is: the loader's own search.
    EXPECT_EQ(chooseModulePath({}, "m.so"), "m.so");
    std::filesystem::remove_all(prefix);
}

}  // namespace
}  // namespace rl
