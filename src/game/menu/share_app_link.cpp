/*
 * Drives Android's Intent API through the share bridge, naming classes and methods as strings.
 * shareText() fills a send intent, wraps it in a chooser and hands that to the host activity;
 * subject and body are read at the moment of the call, so later edits count for the next share.
 */
#include "game/menu/share_app_link.h"

#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"
#include "platform/services/share_bridge.h"

const rl::ClassInfo& ShareAppLink::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<ShareAppLink>("ShareAppLink", &rl::Behaviour::classInfo())
            .field("subject", &ShareAppLink::subject)
            .field("body", &ShareAppLink::body)
            .op("shareText", &ShareAppLink::shareText)
            .build();
    return info;
}

void ShareAppLink::shareText() {
    using rl::services::BridgeObject;
    auto* bridge = engine().service<rl::services::ShareBridge>();
    if (!bridge) {
        rl::Log::error("Share: no share bridge on this platform");
        return;
    }
    const std::string intentClass = "android.content.Intent";
    const BridgeObject intent = bridge->newObject(intentClass);
    // The action and extra names are read from the Intent class itself, so their values are not
    // repeated here.
    bridge->callMethod(intent, "setAction", {bridge->getStaticString(intentClass, "ACTION_SEND")});
    // The type decides which apps the chooser offers: those that accept plain text.
    bridge->callMethod(intent, "setType", {std::string("text/plain")});
    bridge->callMethod(intent, "putExtra", {bridge->getStaticString(intentClass, "EXTRA_SUBJECT"), subject});
    bridge->callMethod(intent, "putExtra", {bridge->getStaticString(intentClass, "EXTRA_TEXT"), body});
    const BridgeObject activity = bridge->hostActivity();
    // Wraps the finished intent, so action, type and extras are set before this step.
    const BridgeObject chooser =
        bridge->callStatic(intentClass, "createChooser", {intent, std::string(ChooserTitle)});
    bridge->callMethod(activity, "startActivity", {chooser});
}
