// The share button's calls into the phone's runtime, in the order the share sheet needs them.

#include "game/menu/share_app_link.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/headless_share_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rl::services::BridgeArg;
using rl::services::BridgeObject;

// Strings are put in quotes and objects written as their number, so an object 1 followed by a
// title reads #1, "Share Via". The two forms keep a handle from passing for a text in the journal.
std::string describe(const std::vector<BridgeArg>& args) {
    std::string out;
    for (const auto& a : args) {
        if (!out.empty()) out += ", ";
        if (const auto* s = std::get_if<std::string>(&a))
            out += "\"" + *s + "\"";
        else
            out += "#" + std::to_string(std::get<BridgeObject>(a).id);
    }
    return out;
}

// Writes down every call; static strings come back as "static:FIELD" so their use can be traced.
class JournalBridge : public rl::services::ShareBridge {
public:
    std::vector<std::string> calls;

    BridgeObject newObject(std::string_view className) override {
        calls.push_back("new " + std::string(className));
        return next();
    }
    std::string getStaticString(std::string_view className, std::string_view field) override {
        calls.push_back("static " + std::string(className) + "." + std::string(field));
        return "static:" + std::string(field);
    }
    // Hands back the target instead of a new object, so chained calls use up no numbers and the
    // ids in the expected list stay 1, 2 and 3.
    BridgeObject callMethod(BridgeObject target, std::string_view method,
                            const std::vector<BridgeArg>& args) override {
        calls.push_back("#" + std::to_string(target.id) + "." + std::string(method) + "(" + describe(args) +
                        ")");
        return target;
    }
    BridgeObject callStatic(std::string_view className, std::string_view method,
                            const std::vector<BridgeArg>& args) override {
        calls.push_back(std::string(className) + "." + std::string(method) + "(" + describe(args) + ")");
        return next();
    }
    BridgeObject hostActivity() override {
        calls.push_back("activity");
        return next();
    }

private:
    // Numbers start at 1 and rise in the order objects are handed out, which lets the journal show
    // which object each later call uses.
    BridgeObject next() { return BridgeObject{++m_last}; }
    std::uint32_t m_last = 0;
};

class ShareAppLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addScene("Menu", [](rl::Engine&) {});
        engine.loadScene(0);
        // The component belongs to the engine's object; share only points to it and must not be
        // used once the engine is gone.
        share = &engine.createObject("ShareManager").addComponent<ShareAppLink>();
    }

    rl::Engine engine;
    ShareAppLink* share = nullptr;
};

// The whole list is compared, so a missing, extra or swapped call fails. The action, type and both
// extras go into the intent before it is wrapped in the chooser, and the activity is fetched
// before the chooser is made, which is why they are #2 and #3.
TEST_F(ShareAppLinkTest, MakesTheIntentCallsInOrder) {
    JournalBridge bridge;
    // The engine gets a pointer to a local bridge, so every share has to happen before this test
    // returns.
    engine.setService<rl::services::ShareBridge>(&bridge);
    share->shareText();
    const std::vector<std::string> expected = {
        "new android.content.Intent",  // intent #1
        "static android.content.Intent.ACTION_SEND",
        "#1.setAction(\"static:ACTION_SEND\")",
        "#1.setType(\"text/plain\")",
        "static android.content.Intent.EXTRA_SUBJECT",
        "#1.putExtra(\"static:EXTRA_SUBJECT\", \"eg. subject\")",
        "static android.content.Intent.EXTRA_TEXT",
        "#1.putExtra(\"static:EXTRA_TEXT\", \"eg. body text\")",
        "activity",                                                 // activity #2
        "android.content.Intent.createChooser(#1, \"Share Via\")",  // chooser #3
        "#2.startActivity(#3)",
    };
    EXPECT_EQ(bridge.calls, expected);
}

TEST_F(ShareAppLinkTest, EachPressSharesTheConfiguredTextsThroughANewIntent) {
    rl::services::HeadlessShareBridge bridge;
    engine.setService<rl::services::ShareBridge>(&bridge);
    share->shareText();
    // Changed between two presses of the same component: the texts are read at each press, and the
    // first share must keep the defaults it was made with.
    share->subject = "Ridgeline";
    share->body = "Drive the mountains with me";
    share->shareText();

    // Stops the test here if a share is absent, before the entries are indexed.
    ASSERT_EQ(bridge.shares().size(), 2u);
    EXPECT_EQ(bridge.shares()[0].subject, "eg. subject");
    EXPECT_EQ(bridge.shares()[0].text, "eg. body text");
    EXPECT_EQ(bridge.shares()[0].chooserTitle, "Share Via");
    EXPECT_EQ(bridge.shares()[1].subject, "Ridgeline");
    EXPECT_EQ(bridge.shares()[1].text, "Drive the mountains with me");
}

TEST_F(ShareAppLinkTest, WithoutABridgeNothingIsSharedAndTheLogSaysSo) {
    // Drops lines captured earlier, so that only this press can supply the message.
    rl::Log::clearCapture();
    share->shareText();
    EXPECT_TRUE(rl::Log::contains("no share bridge"));
}

}  // namespace
