/*
 * Drives the share bridges with the object, method and static calls of an Android text share and
 * checks what they record. shareText builds an intent, wraps it in a chooser and passes that to
 * the host activity's startActivity, after which the tests read the result from shares(). The
 * desktop bridge also puts the text on a clipboard and shows a toast, through hooks a test may
 * set. Log capture is static state, so the test that counts log lines clears it first.
 */
#include <gtest/gtest.h>

#include "platform/engine/base/log.h"
#include "platform/services/desktop_share_bridge.h"
#include "platform/services/headless_share_bridge.h"

namespace rl::services {
namespace {

// The share button's calls, in the order the game makes them.
void shareText(ShareBridge& bridge, const std::string& subject, const std::string& body) {
    const std::string cls = "android.content.Intent";
    const BridgeObject intent = bridge.newObject(cls);
    bridge.callMethod(intent, "setAction", {bridge.getStaticString(cls, "ACTION_SEND")});
    bridge.callMethod(intent, "setType", {std::string("text/plain")});
    bridge.callMethod(intent, "putExtra", {bridge.getStaticString(cls, "EXTRA_SUBJECT"), subject});
    bridge.callMethod(intent, "putExtra", {bridge.getStaticString(cls, "EXTRA_TEXT"), body});
    const BridgeObject activity = bridge.hostActivity();
    // The chooser is a second object that refers to the intent by its handle; its title later
    // shows up as the share's chooserTitle.
    const BridgeObject chooser = bridge.callStatic(cls, "createChooser", {intent, std::string("Share Via")});
    bridge.callMethod(activity, "startActivity", {chooser});
}

TEST(DesktopShareBridge, PutsSubjectAndTextOnTheClipboardAndToasts) {
    DesktopShareBridge bridge;
    std::string clipboard, toast;
    // The hook's return value reports whether the clipboard took the text, and the bridge picks
    // its toast by it.
    bridge.setClipboardHook([&clipboard](const std::string& text) {
        clipboard = text;
        return true;
    });
    bridge.setToastHook([&toast](const std::string& text) { toast = text; });
    shareText(bridge, "eg. subject", "eg. body text");

    // This has to be an ASSERT, because the next lines index the first share.
    ASSERT_EQ(bridge.shares().size(), 1u);
    EXPECT_EQ(bridge.shares()[0].subject, "eg. subject");
    EXPECT_EQ(bridge.shares()[0].text, "eg. body text");
    EXPECT_EQ(bridge.shares()[0].chooserTitle, "Share Via");
    EXPECT_EQ(clipboard, "eg. subject\neg. body text");
    EXPECT_EQ(toast, DesktopShareBridge::copiedToast);
    EXPECT_EQ(bridge.lastToast(), toast);
}

TEST(DesktopShareBridge, WithoutAClipboardTheToastSaysSo) {
    DesktopShareBridge bridge;
    // With an empty subject the text stands alone, without the newline that joins "eg. subject"
    // and "eg. body text" above.
    shareText(bridge, "", "only text");
    EXPECT_EQ(bridge.lastClipboardText(), "only text");
    EXPECT_EQ(bridge.lastToast(), DesktopShareBridge::unavailableToast);

    bridge.setClipboardHook([](const std::string&) { return false; });  // the clipboard refused
    shareText(bridge, "s", "t");
    EXPECT_EQ(bridge.lastToast(), DesktopShareBridge::unavailableToast);
    // Both shares are recorded although neither reached a clipboard.
    EXPECT_EQ(bridge.shares().size(), 2u);
}

TEST(HeadlessShareBridge, RecordsEachPressAsANewShare) {
    HeadlessShareBridge bridge;
    shareText(bridge, "a", "b");
    shareText(bridge, "c", "d");
    ASSERT_EQ(bridge.shares().size(), 2u);
    EXPECT_EQ(bridge.shares()[1].subject, "c");
    EXPECT_EQ(bridge.shares()[1].text, "d");
}

TEST(IntentShareBridge, CallsItCannotCarryOutLogAndReturnNull) {
    HeadlessShareBridge bridge;
    const std::string cls = "android.content.Intent";
    // Drops lines captured earlier, since the count below is exact.
    Log::clearCapture();
    EXPECT_FALSE(bridge.newObject("android.widget.Toast"));
    EXPECT_EQ(bridge.getStaticString(cls, "ACTION_VIEW"), "");
    // A default BridgeObject is the null handle.
    EXPECT_FALSE(bridge.callMethod(BridgeObject{}, "setType", {std::string("text/plain")}));
    const BridgeObject intent = bridge.newObject(cls);
    EXPECT_EQ(bridge.callMethod(intent, "setType", {std::string("text/plain")}), intent);
    EXPECT_FALSE(bridge.callMethod(intent, "putExtra", {std::string("only one")}));
    // The action must be a string, so an object in its place is refused.
    EXPECT_FALSE(bridge.callMethod(intent, "setAction", {intent}));
    // 999 is a handle this bridge never gave out.
    EXPECT_FALSE(bridge.callStatic(cls, "createChooser", {BridgeObject{999}, std::string("Share Via")}));
    EXPECT_FALSE(bridge.callStatic(cls, "parseUri", {std::string("x")}));
    EXPECT_FALSE(bridge.callMethod(bridge.hostActivity(), "finish", {}));
    // One line for each of the eight refused calls; the accepted setType call in between adds
    // none.
    EXPECT_EQ(Log::captured().size(), 8u);

    // An intent that is not a text send starts nothing.
    bridge.callMethod(intent, "setAction", {std::string("android.intent.action.VIEW")});
    // Wrapping a VIEW intent still works; the refusal comes only when the chooser is started.
    const BridgeObject chooser = bridge.callStatic(cls, "createChooser", {intent, std::string("Share Via")});
    ASSERT_TRUE(chooser);
    bridge.callMethod(bridge.hostActivity(), "startActivity", {chooser});
    bridge.callMethod(bridge.hostActivity(), "startActivity", {std::string("not an intent")});
    EXPECT_TRUE(bridge.shares().empty());
    EXPECT_TRUE(Log::contains("only a text/plain ACTION_SEND"));
}

TEST(IntentShareBridge, AnIntentStartedWithoutAChooserStillShares) {
    HeadlessShareBridge bridge;
    const std::string cls = "android.content.Intent";
    const BridgeObject intent = bridge.newObject(cls);
    bridge.callMethod(intent, "setAction", {bridge.getStaticString(cls, "ACTION_SEND")});
    bridge.callMethod(intent, "setType", {std::string("text/plain")});
    bridge.callMethod(intent, "putExtra", {bridge.getStaticString(cls, "EXTRA_TEXT"), std::string("hi")});
    // The intent goes in directly, so startActivity must accept both an intent and a chooser, and
    // the title stays empty.
    bridge.callMethod(bridge.hostActivity(), "startActivity", {intent});
    ASSERT_EQ(bridge.shares().size(), 1u);
    EXPECT_EQ(bridge.shares()[0].text, "hi");
    EXPECT_EQ(bridge.shares()[0].chooserTitle, "");
}

}  // namespace
}  // namespace rl::services
