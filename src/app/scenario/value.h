#pragma once
// Arguments and expected values of scenario commands, and the comparison operators.

#include "app/scenario/path.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl::app::scenario {

struct Token;

struct Value {
    enum class Kind { Integer, Number, Bool, String, None, Vector, Word, PathRef };
    Kind kind = Kind::None;
    std::int64_t integer = 0;        // Integer: `3`, `-12`
    double number = 0.0;             // Number: `0.00001`, `1e-5`; Integer: the same value as a double
    bool boolean = false;            // Bool: `true` / `false`
    std::string text;                // String: unescaped contents; Word: the word; PathRef: path without '@'
    std::vector<double> components;  // Vector: 3 (x, y, z) or 4 (r, g, b, a) numbers
    Path path;                       // PathRef: the parsed path
    std::string source;              // the token as written, for messages: `"MainMenu"`, `(1, 2, 3)`

    bool isNumeric() const { return kind == Kind::Integer || kind == Kind::Number; }
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge, Approx };

// "==", "!=", "<", "<=", ">", ">=", "~=".
std::string_view opText(CompareOp op);
std::optional<CompareOp> parseOp(std::string_view text);

// A token that must be a number: starts with a digit, or '+', '-' or '.' before a digit.
bool looksNumeric(std::string_view text);

// Decimal with optional sign, fraction and exponent. No fraction and no exponent: Integer (int64),
// else Number (finite double). Sets `error` (no file or line) on anything else or out of range.
std::optional<Value> parseNumber(std::string_view text, std::string& error);

// The right-hand side of `expect`, `until` and `set`: Integer, Number, Bool, String, None, Vector or
// PathRef. A bare word that is none of these is an error (most often a string without its quotes).
std::optional<Value> parseValue(const Token& token, std::string& error);

// An argument of `call`: Integer, Number, Bool, String, or else a Word (an enumeration value's name
// or a plain string; `none` too). Vectors and `@PATH` are not call arguments.
std::optional<Value> parseCallArgument(const Token& token, std::string& error);

}  // namespace rl::app::scenario
