// The keys and gamepad buttons that drive come from the settings file, and the settings screen's
// capture rebinds one at a time and resets them all.

#include "app/window/input_bindings.h"
#include "platform/services/key_bindings.h"
#include "platform/services/settings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace rl::app {
namespace {

namespace fs = std::filesystem;

// Checks how key and pad names turn into driving actions, and how a capture changes them through
// the settings file. A capture writes to a Settings object, a second object reads the same file,
// and InputBindings loads from that, so a binding counts as saved only once it has been through
// the disk. Each test gets an empty folder and removes it afterwards; the process id in its name
// keeps test processes running side by side apart.
class Bindings : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("ridgeline-bindings-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path file() const { return m_dir / "settings.json"; }

    fs::path m_dir;
};

TEST_F(Bindings, DefaultsDriveWithArrowsAndWasd) {
    const InputBindings b;
    struct Case {
        const char* key;
        unsigned actions;
    };
    // The w and A entries differ in case on purpose: names match in either.
    const Case cases[] = {{"Up", kBindGas},
                          {"w", kBindGas},
                          {"Down", kBindBrake},
                          {"A", kBindLeft},
                          {"Right", kBindRight},
                          {"Space", kBindHandbrake},
                          {"Right Shift", kBindBoost},
                          {"Q", 0u},
                          {"", 0u}};
    for (const Case& c : cases) EXPECT_EQ(b.actionsOfKey(c.key), c.actions) << c.key;
    EXPECT_EQ(b.actionsOfPad("righttrigger"), kBindGas);
    EXPECT_EQ(b.actionsOfPad("B"), kBindHandbrake);
    const DriveKeys k = driveKeysFor(kBindGas | kBindLeft);
    EXPECT_TRUE(k.up && k.left && !k.down && !k.right && !k.space && !k.shift);
}

TEST_F(Bindings, ACapturedKeyReplacesTheBindingAndIsSavedUntilReset) {
    services::Settings settings(file());
    services::BindingCapture capture;
    // The start of the setting's name decides which device is waited for, key or pad.
    capture.listen("keyGas");
    EXPECT_TRUE(capture.wantsKey());
    EXPECT_FALSE(capture.wantsPad());
    capture.capture(settings, "Keypad 8");
    EXPECT_TRUE(capture.listening().empty());
    EXPECT_EQ(capture.revision(), 1);

    capture.listen("padBoost");
    EXPECT_TRUE(capture.wantsPad());
    capture.capture(settings, "leftshoulder");
    // A name with a comma would read as two: refused, and the wait goes on.
    capture.listen("keyBrake");
    capture.capture(settings, "a,b");
    EXPECT_EQ(capture.listening(), "keyBrake");
    capture.cancel();

    // No save is called here, so the captures must have written the file themselves.
    services::Settings reread(file());
    reread.load();
    InputBindings b;
    b.load(reread);
    EXPECT_EQ(b.actionsOfKey("Keypad 8"), kBindGas);
    EXPECT_EQ(b.actionsOfKey("Up"), 0u) << "the old key still drives";
    EXPECT_EQ(b.actionsOfKey("Down"), kBindBrake);
    EXPECT_EQ(b.actionsOfPad("leftshoulder"), kBindBoost);
    EXPECT_EQ(b.actionsOfPad("x"), 0u);

    // Reset through the reread settings, not the object that took the captures. The same
    // InputBindings is then loaded again, so a load has to replace what it held: Keypad 8 must go
    // and Up come back.
    capture.resetAll(reread);
    services::Settings again(file());
    again.load();
    b.load(again);
    EXPECT_EQ(b.actionsOfKey("Up"), kBindGas);
    EXPECT_EQ(b.actionsOfKey("Keypad 8"), 0u);
    EXPECT_EQ(b.actionsOfPad("x"), kBindBoost);
}

TEST(BindingNames, SplitAtCommasAndTrimmed) {
    // Spaces go only at the ends of a name, not inside it, and the two trailing commas add no
    // empty names.
    EXPECT_EQ(services::bindingNames(" Left Shift , Right Shift,,"),
              (std::vector<std::string>{"Left Shift", "Right Shift"}));
    EXPECT_TRUE(services::bindingNames("").empty());
}

}  // namespace
}  // namespace rl::app
