#pragma once
// Splits one scenario line into words, quoted strings and parenthesised vectors.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl::app::scenario {

struct Token {
    enum class Kind { Word, String, Vector };
    Kind kind = Kind::Word;
    std::string text;       // Word: as written; String: the contents unescaped; Vector: between the parens
    std::size_t begin = 0;  // offset of the first character in the line
    std::size_t end = 0;    // offset just past the last one (the closing quote or paren)
};

// Words are runs of anything but spaces and tabs (quotes inside a word belong to it, preference keys
// may hold them). A word starting with '#' starts a comment to the end of the line; inside a word or a
// string '#' is plain text. A string opens with '"' at the start of a word, knows only the escapes \"
// and \\ (backslash quote, backslash backslash), and must be followed by a space or the end. A vector
// opens with '(' at the start of a word and runs to the first ')', spaces included. The line must not
// hold its '\n'; a '\r' is a plain byte here. Returns nothing and sets `error` (no file or line) on a
// bad line.
std::optional<std::vector<Token>> lexLine(std::string_view line, std::string& error);

}  // namespace rl::app::scenario
