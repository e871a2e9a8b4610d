#pragma once
// Where a banner is anchored on the screen; the network keeps it there whatever the screen size.

#include <string_view>

namespace rl::ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// "top-right" and so on, for logs and the scene explorer.
constexpr std::string_view adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            return "center";
    }
    return "unknown";
}

}  // namespace rl::ads
