#pragma once
// Text forms of DateTime: the round-trip form the game stores ("2026-12-23T10:00:00.0000000+00:00")
// and patterns such as the world clock's "yyyy-MM-dd'T'HH:mmzzz". Parsing is strict and total: any
// text, any pattern, never a crash, nothing half-parsed.

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/date_time.h"

namespace rl::services {

// The stored claim time's pattern: seven fraction digits and a +HH:MM offset.
inline constexpr std::string_view roundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz";

// "2026-12-23T10:00:00.0000000+00:00"; t should be valid (an invalid one gives a text that does not parse).
std::string formatRoundTrip(const DateTime& t);
// Exactly the form formatRoundTrip writes; anything else (a "Z", missing fraction, spaces) is nothing.
std::optional<DateTime> parseRoundTrip(std::string_view text);

// Reads text that must match pattern whole. Pattern letters: yyyy, MM/M, dd/d, HH/H, mm/m, ss/s,
// f..fffffff (exact fraction digits), z/zz/zzz (offset +H, +HH, +HH:MM), K (Z, +HH:MM or nothing);
// 'quoted' text and \x are literal, every other non-letter character and unused letters such as
// T are literal too. Without an offset in the pattern the time reads as UTC+00:00.
std::optional<DateTime> parseDateTime(std::string_view text, std::string_view pattern);
// Empty when the pattern can be used, else why not ("'h' is not supported", "no day").
std::string checkDateTimePattern(std::string_view pattern);

}  // namespace rl::services
