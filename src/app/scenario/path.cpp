/*
 * Turns dotted text into a list of steps in one pass from left to right. Text that begins with
 * "prefs." goes to parsePrefsPath, which takes one more name and keeps the rest whole as the key,
 * so dots and brackets inside a key have no meaning. Other text must repeat a name, its optional
 * brackets and a dot until it ends. The first problem found ends the parse with a message and no
 * path.
 */
#include "app/scenario/path.h"

#include "app/scenario/text_util.h"

#include <charconv>

namespace rl::app::scenario {
namespace {

constexpr std::string_view kPrefsUsage = "preference paths are prefs.int.KEY, prefs.str.KEY or prefs.has.KEY";

bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }
bool isOperatorChar(char c) { return c == '=' || c == '<' || c == '>' || c == '!' || c == '~'; }

std::nullopt_t fail(std::string& error, std::string_view text, std::string_view why) {
    error = "bad path " + quoted(text) + ": " + std::string(why);
    return std::nullopt;
}

// `expect a.b==3` is a common slip; say so rather than just "unexpected '='".
std::nullopt_t failAt(std::string& error, std::string_view text, std::size_t i) {
    std::string why = "unexpected " + quoted(text.substr(i, 1));
    if (isOperatorChar(text[i])) why += " (put spaces around the operator)";
    return fail(error, text, why);
}

std::optional<Path> parsePrefsPath(std::string_view text, std::string& error) {
    std::string_view rest = text.substr(6);  // after "prefs."
    auto dot = rest.find('.');
    // Without a second dot this is the whole rest, so "prefs.int" yields "int" and is refused only
    // by the npos test below.
    std::string_view space = rest.substr(0, dot);
    if (dot == std::string_view::npos || (space != "int" && space != "str" && space != "has"))
        return fail(error, text, kPrefsUsage);
    // Splits at the first dot alone: prefs.int.a.b has the key "a.b".
    std::string_view key = rest.substr(dot + 1);
    if (key.empty()) return fail(error, text, "missing key after 'prefs." + std::string(space) + ".'");
    Path path;
    path.text = std::string(text);
    path.steps.push_back({false, "prefs", 0});
    path.steps.push_back({false, std::string(space), 0});
    path.steps.push_back({false, std::string(key), 0});
    return path;
}

}  // namespace

std::optional<Path> parsePath(std::string_view text, std::string& error) {
    if (text.empty()) {
        error = "missing path";
        return std::nullopt;
    }
    if (text == "prefs") return fail(error, text, kPrefsUsage);
    // substr shortens its count for a shorter text, so no length check is needed.
    if (text.substr(0, 6) == "prefs.") return parsePrefsPath(text, error);

    Path path;
    path.text = std::string(text);
    const std::size_t n = text.size();
    std::size_t i = 0;
    int names = 0;
    while (true) {
        // The text is not empty, so the end can be met here only after a dot, as in "A.b.".
        if (i == n) return fail(error, text, "ends with '.'");
        if (!isIdentStart(text[i])) {
            if (isOperatorChar(text[i])) return failAt(error, text, i);
            return fail(error, text, "expected a name at " + quoted(text.substr(i)));
        }
        std::size_t start = i;
        while (i < n && isIdentChar(text[i])) ++i;
        path.steps.push_back({false, std::string(text.substr(start, i - start)), 0});
        ++names;
        while (i < n && text[i] == '[') {
            if (i + 1 < n && text[i + 1] == '"') {
                const std::size_t endQuote = text.find('"', i + 2);
                // The bounds test must precede the read of text[endQuote + 1]. An empty name is
                // refused because PathStep::byName() would take such a step for a numeric index.
                if (endQuote == std::string_view::npos || endQuote + 1 >= n || text[endQuote + 1] != ']' ||
                    endQuote == i + 2)
                    return fail(error, text, "a name in brackets is [\"Name\"], like [\"BuyButton\"]");
                path.steps.push_back({true, std::string(text.substr(i + 2, endQuote - i - 2)), 0});
                i = endQuote + 2;
                continue;
            }
            std::size_t first = i + 1;
            std::size_t close = first;
            while (close < n && isDigit(text[close])) ++close;
            // close == first catches [] and [-1], and close == n catches a missing bracket before
            // text[close] is read.
            if (close == first || close == n || text[close] != ']')
                return fail(
                    error, text,
                    "an index is a whole number >= 0 in brackets, like [3], or a name, like [\"Buy\"]");
            std::int64_t index = 0;
            // The span holds only digits, so what can still fail is a number too large for 64
            // bits, such as 9223372036854775808.
            auto [ptr, ec] = std::from_chars(text.data() + first, text.data() + close, index);
            if (ec != std::errc() || ptr != text.data() + close)
                return fail(error, text,
                            "index " + quoted(text.substr(first, close - first)) + " is too large");
            path.steps.push_back({true, "", index});
            i = close + 1;
        }
        if (i == n) break;
        if (text[i] != '.') return failAt(error, text, i);
        ++i;
    }
    // Brackets do not count as names: A[0] has two steps but one name, so it is refused. Callers
    // can rely on at least two steps.
    if (names < 2) return fail(error, text, "a path has at least two names, like Class.field");
    return path;
}

}  // namespace rl::app::scenario
