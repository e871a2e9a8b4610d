#pragma once
// A share bridge that models the one intent the game sends: ACTION_SEND of "text/plain" with a
// subject and a text, wrapped in a chooser and started on the host activity. What a started share
// does is left to the subclass.

#include <map>
#include <string>

#include "platform/services/share_bridge.h"

namespace rl::services {

// One share the player started.
struct SharedText {
    std::string subject;       // EXTRA_SUBJECT, "eg. subject" by the scene's default
    std::string text;          // EXTRA_TEXT
    std::string chooserTitle;  // "Share Via"
};

class IntentShareBridge : public ShareBridge {
public:
    static constexpr std::string_view intentClass = "android.content.Intent";

    BridgeObject newObject(std::string_view className) override;
    std::string getStaticString(std::string_view className, std::string_view field) override;
    BridgeObject callMethod(BridgeObject target, std::string_view method,
                            const std::vector<BridgeArg>& args) override;
    BridgeObject callStatic(std::string_view className, std::string_view method,
                            const std::vector<BridgeArg>& args) override;
    BridgeObject hostActivity() override;

    // Every share started so far, oldest first.
    const std::vector<SharedText>& shares() const { return m_shares; }

protected:
    // A chooser with a text/plain ACTION_SEND was started on the host activity.
    virtual void onShare(const SharedText& share) = 0;

private:
    enum class Kind { Intent, Activity };
    struct Object {
        Kind kind = Kind::Intent;
        std::string action;
        std::string type;
        std::map<std::string, std::string> extras;
        BridgeObject chooserTarget;  // set on a chooser intent
        std::string chooserTitle;
    };
    BridgeObject add(Object object);
    Object* find(BridgeObject handle);
    void startActivity(const std::vector<BridgeArg>& args);

    std::map<std::uint32_t, Object> m_objects;
    std::uint32_t m_nextId = 1;
    BridgeObject m_activity;
    std::vector<SharedText> m_shares;
};

}  // namespace rl::services
