/*
 * Cuts a line into tokens with one cursor that moves from left to right. lexLine skips blanks,
 * picks string, vector or word by the next character, and the chosen branch moves the cursor past
 * its token. The two helpers share that cursor and the error text by reference, and an empty
 * result from either gives up the whole line.
 */
#include "app/scenario/lexer.h"

#include "app/scenario/text_util.h"

namespace rl::app::scenario {
namespace {

std::optional<Token> lexString(std::string_view line, std::size_t& i, std::string& error) {
    const std::size_t start = i;
    Token token{Token::Kind::String, "", start, 0};
    ++i;
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') {
            // Moves past the closing quote before storing the offset, so the next character can be
            // checked: "ab"c is refused.
            token.end = ++i;
            if (i < line.size() && !isBlank(line[i])) {
                error = "expected a space after the string " + quoted(line.substr(start, i - start));
                return std::nullopt;
            }
            return token;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape, so the string is reported as
            // unterminated.
            if (i + 1 == line.size()) break;
            char next = line[i + 1];
            if (next != '"' && next != '\\') {
                error = "bad escape " + quoted(line.substr(i, 2)) +
                        " in a string (only \\\" and \\\\ are escapes)";
                return std::nullopt;
            }
            token.text += next;
            i += 2;
            continue;
        }
        token.text += c;
        ++i;
    }
    error = "unterminated string " + quoted(line.substr(start)) + " (missing closing '\"')";
    return std::nullopt;
}

std::optional<Token> lexVector(std::string_view line, std::size_t& i, std::string& error) {
    const std::size_t start = i;
    // The first ')' closes the vector, so parentheses do not nest: ((1)) fails on the second ')'.
    auto close = line.find(')', start + 1);
    if (close == std::string_view::npos) {
        error = "unterminated vector " + quoted(line.substr(start)) + " (missing ')')";
        return std::nullopt;
    }
    i = close + 1;
    if (i < line.size() && !isBlank(line[i])) {
        error = "expected a space after the vector " + quoted(line.substr(start, i - start));
        return std::nullopt;
    }
    return Token{Token::Kind::Vector, std::string(line.substr(start + 1, close - start - 1)), start, i};
}

}  // namespace

std::optional<std::vector<Token>> lexLine(std::string_view line, std::string& error) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        // A blank or comment-only line ends here with no tokens, which counts as success.
        if (i == line.size() || line[i] == '#') break;
        std::optional<Token> token;
        if (line[i] == '"') {
            token = lexString(line, i, error);
        } else if (line[i] == '(') {
            token = lexVector(line, i, error);
        } else {
            std::size_t start = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            token = Token{Token::Kind::Word, std::string(line.substr(start, i - start)), start, i};
        }
        if (!token) return std::nullopt;
        tokens.push_back(std::move(*token));
    }
    return tokens;
}

}  // namespace rl::app::scenario
