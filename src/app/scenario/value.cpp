/*
 * Turns the tokens of scenario commands into typed values and maps comparison operators to and
 * from their spelling. Both token entry points take quoted strings first, then deal with vectors,
 * then share one step for bools and numbers, and part ways only on the words left over. A failed
 * parse returns nothing and puts the reason in `error`, without file or line. Each value keeps its
 * text as written in `source`, so later messages can show it.
 */
#include "app/scenario/value.h"

#include "app/scenario/lexer.h"
#include "app/scenario/text_util.h"
#include "platform/engine/base/float_chars.h"

#include <charconv>
#include <cmath>

namespace rl::app::scenario {
namespace {

// Returns the index of the first non-digit, or the size of the text; a result equal to the start
// means there were no digits.
std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) ++i;
    return i;
}

std::nullopt_t badNumber(std::string& error, std::string_view text) {
    error = "bad number " + quoted(text);
    return std::nullopt;
}

// Splits at commas, trims blanks and parses each piece as a number. The token's text comes without
// its parentheses, so they are put back for `source`.
std::optional<Value> parseVector(const Token& token, std::string& error) {
    Value value;
    value.kind = Value::Kind::Vector;
    value.source = "(" + token.text + ")";
    std::string_view rest = token.text;
    while (true) {
        auto comma = rest.find(',');
        // Without a comma left, `comma` is npos and substr takes the whole rest as the last piece.
        std::string_view piece = rest.substr(0, comma);
        std::size_t first = 0;
        while (first < piece.size() && isBlank(piece[first])) ++first;
        std::size_t last = piece.size();
        while (last > first && isBlank(piece[last - 1])) --last;
        piece = piece.substr(first, last - first);
        // Also catches `()`, `(1,,2)` and a trailing comma: after `1,2,3,` the rest is empty and
        // comes round once more as a piece.
        if (piece.empty()) {
            error = "bad vector " + quoted(value.source) + ": empty component";
            return std::nullopt;
        }
        std::string numberError;
        auto component = parseNumber(piece, numberError);
        if (!component) {
            error = "bad vector " + quoted(value.source) + ": " + numberError;
            return std::nullopt;
        }
        // parseNumber fills `number` for integers too, so `(1, 2.5, 3)` may mix both kinds.
        value.components.push_back(component->number);
        // A bound keeps `(1,1,1,...)` from growing without end before the count check.
        if (value.components.size() > 4) break;
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    // The loop stops at five components, so five here means five or more.
    if (value.components.size() < 3 || value.components.size() > 4) {
        error = "bad vector " + quoted(value.source) + ": a vector has 3 numbers (x, y, z) or 4 (r, g, b, a)";
        return std::nullopt;
    }
    return value;
}

Value stringValue(const Token& token) {
    Value value;
    value.kind = Value::Kind::String;
    value.text = token.text;
    // The only escapes are \" and \\, so escaping them again gives the string as written.
    value.source = "\"";
    // Contents `a"b` become the source `"a\"b"`.
    for (char c : token.text) {
        if (c == '"' || c == '\\') value.source += '\\';
        value.source += c;
    }
    value.source += '"';
    return value;
}

// Bools, `none` and numbers as `expect` and `call` share them; nothing when the word is none of them
// and `error` is left empty.
std::optional<Value> parseLiteralWord(const std::string& word, std::string& error) {
    Value value;
    value.source = word;
    if (word == "true" || word == "false") {
        value.kind = Value::Kind::Bool;
        value.boolean = word == "true";
        return value;
    }
    // A word that starts like a number must be one: `12abc` fails here with `error` set and is not
    // passed on as a bare word.
    if (looksNumeric(word)) return parseNumber(word, error);
    return std::nullopt;
}

}  // namespace

std::string_view opText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq:
            return "==";
        case CompareOp::Ne:
            return "!=";
        case CompareOp::Lt:
            return "<";
        case CompareOp::Le:
            return "<=";
        case CompareOp::Gt:
            return ">";
        case CompareOp::Ge:
            return ">=";
        case CompareOp::Approx:
            return "~=";
    }
    return "?";
}

// Compares against opText, so each spelling is written in one place. An operator missing from this
// list would print but not parse.
std::optional<CompareOp> parseOp(std::string_view text) {
    for (auto op : {CompareOp::Eq, CompareOp::Ne, CompareOp::Lt, CompareOp::Le, CompareOp::Gt, CompareOp::Ge,
                    CompareOp::Approx}) {
        if (text == opText(op)) return op;
    }
    return std::nullopt;
}

// Looks only at the start: `-.5` and `1x` pass, `-` and `.` do not. Whether the whole text is a
// number is left to parseNumber.
bool looksNumeric(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && isDigit(text[i]);
}

std::optional<Value> parseNumber(std::string_view text, std::string& error) {
    // The grammar is checked by hand so that from_chars never sees "inf", "nan", hex or a '+'.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digitsStart = i;
    i = skipDigits(text, i);
    std::size_t digits = i - digitsStart;
    bool fraction = false, exponent = false;
    if (i < text.size() && text[i] == '.') {
        fraction = true;
        std::size_t fracStart = ++i;
        i = skipDigits(text, i);
        digits += i - fracStart;
    }
    // Digits on both sides of the point are counted together, so `5.` and `.5` pass while `.` and
    // `-` fail. Past this line the text is not empty, which the text[0] below relies on.
    if (digits == 0) return badNumber(error, text);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expStart = i;
        i = skipDigits(text, i);
        // An exponent needs digits of its own: `1e` and `1e+` are refused.
        if (i == expStart) return badNumber(error, text);
    }
    if (i != text.size()) return badNumber(error, text);

    // from_chars takes a leading '-' but no '+', so a plus is dropped here; `source` still keeps
    // it.
    std::string_view body = text[0] == '+' ? text.substr(1) : text;
    const char* first = body.data();
    const char* last = body.data() + body.size();
    Value value;
    value.source = std::string(text);
    // The spelling picks the kind, not the value: `3` is an Integer, `3.0` and `3e0` are Numbers.
    if (!fraction && !exponent) {
        value.kind = Value::Kind::Integer;
        // Integers that do not fit 64 bits, such as 9223372036854775808, are refused; they do not
        // fall back to a double.
        auto [ptr, ec] = std::from_chars(first, last, value.integer);
        if (ec != std::errc() || ptr != last) {
            error = "integer " + quoted(text) + " is out of range";
            return std::nullopt;
        }
        // Lets callers read `number` for either numeric kind. Above 2^53 the double may be
        // rounded, while `integer` stays exact.
        value.number = static_cast<double>(value.integer);
        return value;
    }
    value.kind = Value::Kind::Number;
    auto [ptr, ec] = rl::readDouble(first, last, value.number);
    // `1e999` is well formed but has no finite double, so it ends here.
    if (ec != std::errc() || ptr != last || !std::isfinite(value.number)) {
        error = "number " + quoted(text) + " is out of range";
        return std::nullopt;
    }
    return value;
}

std::optional<Value> parseValue(const Token& token, std::string& error) {
    // Comes before the word checks so that a quoted "true" or "12" stays a string.
    if (token.kind == Token::Kind::String) return stringValue(token);
    if (token.kind == Token::Kind::Vector) return parseVector(token, error);
    const std::string& word = token.text;
    // parseLiteralWord reports "not a literal" and "a malformed number" both as nothing; only
    // `error` tells them apart, so it must start empty.
    error.clear();
    if (auto literal = parseLiteralWord(word, error)) return literal;
    if (!error.empty()) return std::nullopt;
    Value value;
    value.source = word;
    // `none` is a None value here, whereas parseCallArgument keeps it as a Word.
    if (word == "none") {
        value.kind = Value::Kind::None;
        return value;
    }
    if (word[0] == '@') {
        auto path = parsePath(std::string_view(word).substr(1), error);
        if (!path) return std::nullopt;
        value.kind = Value::Kind::PathRef;
        // The text is copied before the path is moved from on the next line; the other order could
        // lose it.
        value.text = path->text;
        value.path = std::move(*path);
        return value;
    }
    error =
        "expected a value (a number, true, false, none, \"string\", (x, y, z) or @PATH), got " + quoted(word);
    // A quote inside a word, as in `x"Main"`, means the string did not start a new token, so the
    // hint differs from the one for missing quotes.
    if (word.find('"') != std::string::npos)
        error += " (a string starts with '\"' after a space)";
    else
        error += " (strings are written in double quotes)";
    return std::nullopt;
}

std::optional<Value> parseCallArgument(const Token& token, std::string& error) {
    if (token.kind == Token::Kind::String) return stringValue(token);
    if (token.kind == Token::Kind::Vector) {
        error = "call takes numbers, true, false, \"strings\" or bare words, not the vector " +
                quoted("(" + token.text + ")");
        return std::nullopt;
    }
    const std::string& word = token.text;
    error.clear();
    if (auto literal = parseLiteralWord(word, error)) return literal;
    if (!error.empty()) return std::nullopt;
    if (word[0] == '@') {
        error = "call takes numbers, true, false, \"strings\" or bare words, not the path reference " +
                quoted(word);
        return std::nullopt;
    }
    // Whatever is left passes as it stands, so a mistyped `ture` becomes a Word and not an error.
    Value value;
    value.kind = Value::Kind::Word;
    value.text = word;
    value.source = word;
    return value;
}

}  // namespace rl::app::scenario
