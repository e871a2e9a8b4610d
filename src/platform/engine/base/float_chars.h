#pragma once
// Locale-free double <-> text, as std::to_chars / std::from_chars give them. The browser build's
// C++ library (libc++ 13) has those only for integers; there the C library does the same job (its
// locale is always "C").

#include <charconv>
#include <string>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#endif

namespace rl {

// The shortest text that reads back as `value`.
inline std::string shortestText(double value) {
    char text[64];
#ifdef __EMSCRIPTEN__
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
#else
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#endif
}

// Reads a double from [first, last) as std::from_chars does (no leading '+' or spaces).
inline std::from_chars_result readDouble(const char* first, const char* last, double& value) {
#ifdef __EMSCRIPTEN__
    const std::string text(first, last);  // strtod wants a terminated string
    if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n')
        return {first, std::errc::invalid_argument};
    errno = 0;
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace rl
