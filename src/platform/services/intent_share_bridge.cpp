/*
 * Plays the part of Android's Intent and Activity that sharing text needs, driven by class and
 * method names. Objects live in a map and callers hold handles to them. A caller creates an
 * intent, fills it through callMethod, may wrap it with createChooser, and passes it to
 * startActivity on the host activity, which checks it, records the share and calls onShare. A
 * wrong name or argument is logged and answered with an empty result.
 */
#include "platform/services/intent_share_bridge.h"

#include <utility>
#include <variant>

#include "platform/engine/base/log.h"

namespace rl::services {
namespace {

constexpr std::string_view actionSend = "android.intent.action.SEND";
constexpr std::string_view actionChooser = "android.intent.action.CHOOSER";
constexpr std::string_view extraSubject = "android.intent.extra.SUBJECT";
constexpr std::string_view extraText = "android.intent.extra.TEXT";

// Null covers both a missing argument and one of another type, so callers test a single pointer.
const std::string* stringArg(const std::vector<BridgeArg>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

const BridgeObject* objectArg(const std::vector<BridgeArg>& args, std::size_t i) {
    return i < args.size() ? std::get_if<BridgeObject>(&args[i]) : nullptr;
}

// Returns an empty handle so that a caller can log and return in one statement.
BridgeObject refuse(std::string_view what) {
    Log::error("Share bridge: " + std::string(what));
    return {};
}

}  // namespace

BridgeObject IntentShareBridge::add(Object object) {
    const BridgeObject handle{m_nextId++};
    m_objects.emplace(handle.id, std::move(object));
    return handle;
}

IntentShareBridge::Object* IntentShareBridge::find(BridgeObject handle) {
    const auto it = m_objects.find(handle.id);
    return it == m_objects.end() ? nullptr : &it->second;
}

BridgeObject IntentShareBridge::newObject(std::string_view className) {
    if (className != intentClass) return refuse("no class " + std::string(className));
    return add(Object{});
}

std::string IntentShareBridge::getStaticString(std::string_view className, std::string_view field) {
    if (className == intentClass) {
        if (field == "ACTION_SEND") return std::string(actionSend);
        if (field == "ACTION_CHOOSER") return std::string(actionChooser);
        if (field == "EXTRA_SUBJECT") return std::string(extraSubject);
        if (field == "EXTRA_TEXT") return std::string(extraText);
    }
    refuse("no static field " + std::string(className) + "." + std::string(field));
    return {};
}

BridgeObject IntentShareBridge::callMethod(BridgeObject target, std::string_view method,
                                           const std::vector<BridgeArg>& args) {
    Object* object = find(target);
    if (!object) return refuse("call of " + std::string(method) + " on a null or unknown object");
    // Handled first, so the intent methods below never touch the activity object.
    if (object->kind == Kind::Activity) {
        if (method == "startActivity") {
            startActivity(args);
            return {};
        }
        return refuse("the activity has no method " + std::string(method));
    }
    const std::string* first = stringArg(args, 0);
    if (method == "setAction" && args.size() == 1 && first) {
        object->action = *first;
        // Handing back the same handle allows chained calls, as Android's Intent setters do.
        return target;
    }
    if (method == "setType" && args.size() == 1 && first) {
        object->type = *first;
        return target;
    }
    const std::string* second = stringArg(args, 1);
    if (method == "putExtra" && args.size() == 2 && first && second) {
        // A second value for the same key replaces the first.
        object->extras[*first] = *second;
        return target;
    }
    return refuse("Intent has no method " + std::string(method) + " taking these arguments");
}

BridgeObject IntentShareBridge::callStatic(std::string_view className, std::string_view method,
                                           const std::vector<BridgeArg>& args) {
    if (className != intentClass || method != "createChooser")
        return refuse("no static method " + std::string(className) + "." + std::string(method));
    // The number of arguments is still unchecked here; the helpers give null past the end, and the
    // test below covers it.
    const BridgeObject* target = objectArg(args, 0);
    const std::string* title = stringArg(args, 1);
    const Object* targetObject = target ? find(*target) : nullptr;
    if (args.size() != 2 || !title || !targetObject || targetObject->kind != Kind::Intent)
        return refuse("createChooser takes an intent and a title");
    Object chooser;
    chooser.action = std::string(actionChooser);
    // Keeps the handle, not a copy, so changes made to the intent after wrapping still count when
    // the chooser is started.
    chooser.chooserTarget = *target;
    chooser.chooserTitle = *title;
    return add(std::move(chooser));
}

BridgeObject IntentShareBridge::hostActivity() {
    // Made on the first call and then reused, so later calls give the same activity.
    if (!m_activity) m_activity = add(Object{Kind::Activity, {}, {}, {}, {}, {}});
    return m_activity;
}

void IntentShareBridge::startActivity(const std::vector<BridgeArg>& args) {
    const BridgeObject* arg = objectArg(args, 0);
    const Object* intent = arg && args.size() == 1 ? find(*arg) : nullptr;
    if (!intent || intent->kind != Kind::Intent) {
        refuse("startActivity takes an intent");
        return;
    }
    std::string title;
    // Unwraps one level only: a chooser around another chooser fails the next test, because the
    // inner action is not SEND. Without a chooser the title stays empty.
    if (intent->action == actionChooser) {
        title = intent->chooserTitle;
        intent = find(intent->chooserTarget);
    }
    // The null test is needed again, since the wrapped handle may not have been found.
    if (!intent || intent->action != actionSend || intent->type != "text/plain") {
        refuse("only a text/plain ACTION_SEND can be started here");
        return;
    }
    // An extra that was never put reads as empty text, so a share without a subject still goes
    // through.
    const auto extra = [intent](std::string_view key) {
        const auto it = intent->extras.find(std::string(key));
        return it == intent->extras.end() ? std::string() : it->second;
    };
    SharedText share{extra(extraSubject), extra(extraText), title};
    // Recorded before the hook runs, so onShare already finds this share in the list.
    m_shares.push_back(share);
    onShare(share);
}

}  // namespace rl::services
