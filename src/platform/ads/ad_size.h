#pragma once
// Banner sizes in density-independent units, as the primary network measures them.

namespace rl::ads {

struct AdSize {
    int width = 320;  // dp; 320 is the standard banner
    int height = 50;  // dp

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

inline constexpr AdSize kStandardBanner{320, 50};    // the network's standard banner
inline constexpr AdSize kMediumRectangle{300, 250};  // the network's medium rectangle
inline constexpr AdSize kFullBanner{468, 60};        // the network's full-size banner

}  // namespace rl::ads
