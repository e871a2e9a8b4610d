#pragma once
// The calls the share button makes into the phone's runtime: make an object of a named class, read
// a class's static string field, call methods, reach the host activity. Objects are handles that
// the bridge owns; a call that cannot be carried out logs an error and returns the null handle.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rl::services {

// A runtime object held by the bridge; 0 is null.
struct BridgeObject {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const BridgeObject&) const = default;
};

// A method argument: a string or an object.
using BridgeArg = std::variant<std::string, BridgeObject>;

class ShareBridge {
public:
    virtual ~ShareBridge() = default;

    // A new object of className ("android.content.Intent") from its no-argument constructor.
    virtual BridgeObject newObject(std::string_view className) = 0;
    // A static string field ("ACTION_SEND" of "android.content.Intent"); empty if there is none.
    virtual std::string getStaticString(std::string_view className, std::string_view field) = 0;
    // target.method(args); the object it returns (the intent itself for its setters), else null.
    virtual BridgeObject callMethod(BridgeObject target, std::string_view method,
                                    const std::vector<BridgeArg>& args) = 0;
    // className.method(args), e.g. "createChooser"; the object it returns, else null.
    virtual BridgeObject callStatic(std::string_view className, std::string_view method,
                                    const std::vector<BridgeArg>& args) = 0;
    // The activity that runs the game.
    virtual BridgeObject hostActivity() = 0;
};

}  // namespace rl::services
