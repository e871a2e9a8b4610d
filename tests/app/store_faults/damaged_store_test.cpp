// A damaged store under the real game: the game sets it aside under a new name with every byte it
// held, tells the player once (the loading screen and one log line), starts a new store and plays
// on, and what it saves then is kept.

#include "app/support/played_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

// A store the game made and closed: a wallet spent on vehicle 2, a star record, the tutorial done.
const std::string& healthyStore() {
    static const std::string bytes = [] {
        ScratchFolder folder;
        {
            PlayedGame game(folder.path());
            const int status = game.play(
                "set prefs.int.TOTALSCORE 1200\n"
                "set prefs.int.stars0 5\n"
                "set prefs.str.instruction \"completed\"\n"
                "launch\ngoto MainMenu\nframes 1\n"
                "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
                "call MainMenu.clickfunction LEVELSNEXTBUTTON\nset MainMenu.counterCars 1\nframes 1\n"
                "call MainMenu.clickfunction BUYBUTTON\n"
                "expect prefs.int.UNLOCKCAR2 == 2\nexpect prefs.int.TOTALSCORE == 700\n");
            if (status != 0) throw std::runtime_error("making the healthy store:\n" + game.output());
        }
        return readBytes(folder.path() / "prefs" / "prefs.db");
    }();
    return bytes;
}

// What the game does with a store after the damage: plays the menu, buys, relaunches.
constexpr const char* kPlayOn =
    "expect prefs.int.TOTALSCORE == 0\n"
    "expect prefs.int.UNLOCKCAR2 == 0\n"
    "wait 6\n"
    "expect scene.name == \"MainMenu\"\n"
    "set prefs.int.TOTALSCORE 600\n"
    "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
    "call MainMenu.clickfunction LEVELSNEXTBUTTON\nset MainMenu.counterCars 1\nframes 1\n"
    "call MainMenu.clickfunction BUYBUTTON\n"
    "relaunch\n"
    "expect prefs.int.UNLOCKCAR2 == 2\n"
    "expect prefs.int.TOTALSCORE == 100\n"
    "expect nolog \"set aside\"\n";

struct Damage {
    std::string name;
    // Puts the damaged store into the folder; returns the bytes a set-aside file must hold, or
    // "" for the folder case.
    std::function<std::string(const fs::path& prefs)> make;
    std::string told;  // a part of the notice
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// The cases are listed when the tests are registered; the healthy file is made only when a case
// runs. Offsets are within the two 4 KiB pages of the healthy file.
std::vector<Damage> damages() {
    std::vector<Damage> out;
    auto file = [](const fs::path& prefs, const std::string& bytes) {
        writeBytes(prefs / "prefs.db", bytes);
        return bytes;
    };
    // Inside the header, at its end, in the schema page and in the table's page, and one byte short.
    for (std::size_t at : std::initializer_list<std::size_t>{1, 15, 16, 50, 99, 100, 101, 512, 1000, 2048,
                                                             4095, 4096, 4097, 5000, 6144, 8000})
        out.push_back({"TruncatedAt" + std::to_string(at),
                       [=](const fs::path& p) { return file(p, healthyStore().substr(0, at)); },
                       "could not be read"});
    out.push_back({"TruncatedByOneByte",
                   [=](const fs::path& p) {
                       const std::string& healthy = healthyStore();
                       return file(p, healthy.substr(0, healthy.size() - 1));
                   },
                   "could not be read"});
    // The header's magic, page size, payload fraction, page count, schema format (which SQLite
    // reports as neither corrupt nor "not a database") and the format's high byte; the type of the
    // first page; the type, cell count and first cell pointer of the table's page.
    for (std::size_t at : std::initializer_list<std::size_t>{0, 16, 21, 28, 47, 60, 100, 4096, 4100, 4104}) {
        out.push_back({"ByteFlippedAt" + std::to_string(at),
                       [=](const fs::path& p) {
                           std::string bytes = healthyStore();
                           bytes.at(at) = static_cast<char>(bytes[at] ^ 0xFF);
                           return file(p, bytes);
                       },
                       "could not be read"});
    }
    out.push_back({"NewerFormat",
                   [=](const fs::path& p) {
                       std::string bytes = healthyStore();
                       bytes.at(63) = 2;  // PRAGMA user_version, big-endian at 60..63; ours is 1
                       return file(p, bytes);
                   },
                   "newer version of the game"});
    out.push_back({"FolderInItsPlace",
                   [](const fs::path& p) {
                       fs::create_directories(p / "prefs.db");
                       writeBytes(p / "prefs.db" / "keep.txt", "a folder someone made");
                       return std::string();
                   },
                   "could not be read"});
    return out;
}

// The set-aside copies in the folder (companions -wal, -shm, -journal not counted).
std::vector<fs::path> setAside(const fs::path& prefs) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(prefs)) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm") ||
                                                   name.ends_with("-journal"));
        if (name.rfind("prefs.db.damaged-", 0) == 0 && !companion) out.push_back(entry.path());
    }
    return out;
}

class DamagedStoreTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideWholeThePlayerIsToldOnceAndTheGamePlaysOn) {
    const Damage& damage = GetParam();
    ScratchFolder folder;
    fs::create_directories(folder.path() / "prefs");
    const std::string held = damage.make(folder.path() / "prefs");

    PlayedGame game(folder.path());
    ASSERT_EQ(game.play("launch\n"), 0) << game.output();
    const std::string notice = game.session().storeNotice();
    EXPECT_NE(notice.find(damage.told), std::string::npos) << notice;
    EXPECT_NE(notice.find("prefs.db.damaged-"), std::string::npos) << notice;
    EXPECT_EQ(game.loadingNotice(), notice) << "the loading screen must show the notice";
    EXPECT_EQ(logLinesWith("set aside as"), 1);

    auto copies = setAside(game.prefsDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(notice.find(copies[0].filename().string()), std::string::npos) << "the notice names the copy";
    auto holdsWhatWasThere = [&](const fs::path& copy) {
        if (held.empty()) {
            EXPECT_TRUE(fs::is_directory(copy));
            EXPECT_EQ(readBytes(copy / "keep.txt"), "a folder someone made");
        } else {
            EXPECT_EQ(readBytes(copy), held) << "the copy differs from the damaged file";
        }
    };
    holdsWhatWasThere(copies[0]);

    EXPECT_EQ(game.play(kPlayOn), 0) << game.output();
    EXPECT_TRUE(game.session().storeNotice().empty()) << "told again: " << game.session().storeNotice();
    EXPECT_TRUE(game.loadingNotice().empty());
    copies = setAside(game.prefsDir());
    ASSERT_EQ(copies.size(), 1u) << "the new store was set aside too";
    holdsWhatWasThere(copies[0]);
}

INSTANTIATE_TEST_SUITE_P(Stores, DamagedStoreTest, ::testing::ValuesIn(damages()),
                         [](const auto& row) { return row.param.name; });

// Every cut of the file, every 128 bytes, is noticed: none loads as a new store over the old one
// or loads the values SQLite would read from a zero-filled last page.
TEST(DamagedStore, EveryCutOfTheFileIsSetAside) {
    const std::string& healthy = healthyStore();
    int tried = 0;
    for (std::size_t at = 1; at < healthy.size(); at += 128) {
        ScratchFolder folder;
        fs::create_directories(folder.path() / "prefs");
        const std::string cut = healthy.substr(0, at);
        writeBytes(folder.path() / "prefs" / "prefs.db", cut);
        PlayedGame game(folder.path());
        ASSERT_EQ(game.play("launch\nexpect prefs.int.TOTALSCORE == 0\n"), 0)
            << "cut at " << at << game.output();
        const auto copies = setAside(game.prefsDir());
        ASSERT_EQ(copies.size(), 1u) << "cut at " << at << ": " << game.session().storeNotice();
        EXPECT_EQ(readBytes(copies[0]), cut) << "cut at " << at;
        EXPECT_EQ(logLinesWith("set aside as"), 1) << "cut at " << at;
        ++tried;
    }
    std::cout << "[ damage   ] " << tried << " cut files set aside\n";
}

// The control: the undamaged file loads whole and nobody is told anything.
TEST(DamagedStore, TheHealthyFileLoadsWholeWithoutANotice) {
    ScratchFolder folder;
    fs::create_directories(folder.path() / "prefs");
    writeBytes(folder.path() / "prefs" / "prefs.db", healthyStore());
    PlayedGame game(folder.path());
    EXPECT_EQ(game.play("launch\nexpect prefs.int.TOTALSCORE == 700\nexpect prefs.int.UNLOCKCAR2 == 2\n"
                        "expect prefs.int.stars0 == 5\nexpect prefs.str.instruction == \"completed\"\n"),
              0)
        << game.output();
    EXPECT_TRUE(game.session().storeNotice().empty());
    EXPECT_TRUE(game.loadingNotice().empty());
    EXPECT_TRUE(setAside(game.prefsDir()).empty());
}

// An empty file holds nothing to lose: a new store, without alarming the player.
TEST(DamagedStore, AZeroLengthFileIsANewStoreAndNoNotice) {
    ScratchFolder folder;
    fs::create_directories(folder.path() / "prefs");
    writeBytes(folder.path() / "prefs" / "prefs.db", "");
    PlayedGame game(folder.path());
    EXPECT_EQ(game.play(std::string("launch\n") + kPlayOn), 0) << game.output();
    EXPECT_TRUE(game.session().storeNotice().empty()) << game.session().storeNotice();
    EXPECT_TRUE(setAside(game.prefsDir()).empty());
}

}  // namespace
}  // namespace rl::app::test
