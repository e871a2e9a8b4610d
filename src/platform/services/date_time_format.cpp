/*
 * Compiles date patterns into tokens, reads text against them, and writes the fixed round-trip
 * form. compile yields tokens or an error; parseCompiled then moves through tokens and text
 * together and gives a value only when the whole text is used and the date is valid. parseDateTime
 * compiles its pattern on each call, while parseRoundTrip reuses one pattern and also requires
 * that formatting the result gives the same text back.
 */
#include "platform/services/date_time_format.h"

#include <array>
#include <cstdio>
#include <vector>

namespace rl::services {
namespace {

// The values double as indexes into compile's seen array, so a new entry needs a larger array
// there.
enum class Field { Literal, Year, Month, Day, Hour, Minute, Second, Fraction, Offset, OffsetOrZ };

// One step of a pattern. The digit limits serve numbers and the hours of an offset; literal is
// filled only for Field::Literal.
struct Token {
    Field field = Field::Literal;
    int minDigits = 0;
    int maxDigits = 0;
    bool offsetMinutes = false;  // Offset: +HH:MM rather than +H / +HH
    std::string literal;
};

Token field(Field f, int minDigits, int maxDigits, bool offsetMinutes = false) {
    Token t;
    t.field = f;
    t.minDigits = minDigits;
    t.maxDigits = maxDigits;
    t.offsetMinutes = offsetMinutes;
    return t;
}

// Holds either tokens or an error, never both: a failing compile clears the tokens.
struct Pattern {
    std::vector<Token> tokens;
    std::string error;
};

// Works through runs of one repeated character: "yyyy-MM" becomes Year, the literal "-", then
// Month (and is refused in the end for having no day).
Pattern compile(std::string_view p) {
    Pattern out;
    std::array<bool, 10> seen{};
    auto fail = [&out](std::string text) {
        out.tokens.clear();
        out.error = std::move(text);
        return out;
    };
    // Neighbouring literal pieces are joined into one token.
    auto addLiteral = [&out](std::string_view text) {
        if (out.tokens.empty() || out.tokens.back().field != Field::Literal) out.tokens.push_back({});
        out.tokens.back().literal += text;
    };
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'' || c == '"') {
            // The text runs to the next quote of the same kind, so double quotes may enclose an
            // apostrophe; a backslash inside quotes is ordinary text.
            const std::size_t end = p.find(c, i + 1);
            if (end == std::string_view::npos) return fail("unterminated quote in pattern");
            addLiteral(p.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= p.size()) return fail("pattern ends in a backslash");
            addLiteral(p.substr(i + 1, 1));
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < p.size() && p[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        Token t;
        switch (c) {
            case 'y':
                if (n != 4) return fail("only yyyy is supported for the year");
                t = field(Field::Year, 4, 4);
                break;
            case 'M':
            case 'd':
            case 'H':
            case 'm':
            case 's': {
                if (n > 2) return fail(std::string("'") + c + "' repeated more than twice is not supported");
                const Field f = c == 'M'   ? Field::Month
                                : c == 'd' ? Field::Day
                                : c == 'H' ? Field::Hour
                                : c == 'm' ? Field::Minute
                                           : Field::Second;
                // One letter takes one or two digits, two letters exactly two: H reads "7" and
                // "07", HH only "07".
                t = field(f, n, 2);
                break;
            }
            case 'f':
                if (n > 7) return fail("at most seven fraction digits");
                t = field(Field::Fraction, n, n);
                break;
            case 'z':
                if (n > 3) return fail("offsets are z, zz or zzz");
                // z takes one or two hour digits, zz exactly two, and zzz two plus a colon and
                // minutes.
                t = field(Field::Offset, n == 1 ? 1 : 2, 2, n == 3);
                break;
            case 'K':
                if (n > 1) return fail("K stands alone");
                t = field(Field::OffsetOrZ, 2, 2, true);
                break;
            // Named here so that they are refused instead of falling into the literal case below,
            // as T does.
            case 'F':
            case 'g':
            case 'h':
            case 't':
            case '%':
                return fail(std::string("'") + c + "' is not supported");
            default:
                addLiteral(p.substr(i, run));
                i += run;
                continue;
        }
        // K and z both set the offset, so they share a slot and a pattern with both is refused.
        const auto slot = static_cast<std::size_t>(t.field == Field::OffsetOrZ ? Field::Offset : t.field);
        if (seen[slot]) return fail(std::string("'") + c + "' appears more than once");
        seen[slot] = true;
        out.tokens.push_back(std::move(t));
        i += run;
    }
    // The date must be complete, whereas a missing time or offset is allowed and reads as zero.
    if (!seen[static_cast<std::size_t>(Field::Year)]) return fail("the pattern has no year");
    if (!seen[static_cast<std::size_t>(Field::Month)]) return fail("the pattern has no month");
    if (!seen[static_cast<std::size_t>(Field::Day)]) return fail("the pattern has no day");
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between minDigits and maxDigits ASCII digits (as many as there are, up to the maximum).
bool readNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    // Stops at maxDigits even if more digits follow, which lets "yyyyMMdd" split "20261223".
    // compile asks for at most seven digits, so value cannot overflow.
    while (count < maxDigits && pos < text.size() && isDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    // On failure pos has already moved; the callers give up then, so it is not restored.
    return count >= minDigits;
}

bool readOffset(std::string_view text, std::size_t& pos, const Token& t, int& offset) {
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return false;
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int hours = 0;
    int minutes = 0;
    if (!readNumber(text, pos, t.minDigits, t.maxDigits, hours)) return false;
    if (t.offsetMinutes) {
        if (pos >= text.size() || text[pos] != ':') return false;
        ++pos;
        if (!readNumber(text, pos, 2, 2, minutes) || minutes > 59) return false;
    }
    // The sign covers both parts: "-05:30" gives -(5 * 60 + 30) = -330.
    offset = sign * (hours * 60 + minutes);
    // Only a first limit: "+14:30" passes here and is refused by isValid, which allows 840
    // minutes.
    return hours <= 14;
}

std::optional<DateTime> parseCompiled(std::string_view text, const Pattern& pattern) {
    DateTime t;
    t.hour = t.minute = t.second = t.ticks = t.offsetMinutes = 0;
    std::size_t pos = 0;
    for (const Token& tok : pattern.tokens) {
        int value = 0;
        switch (tok.field) {
            case Field::Literal:
                // pos never goes beyond the end of text, so substr cannot throw; a remainder that
                // is too short simply compares unequal.
                if (text.substr(pos, tok.literal.size()) != tok.literal) return std::nullopt;
                pos += tok.literal.size();
                break;
            case Field::Fraction: {
                if (!readNumber(text, pos, tok.minDigits, tok.maxDigits, value)) return std::nullopt;
                // Scales to 100 ns units: "123" read by fff is multiplied by ten four times,
                // giving 1230000.
                for (int k = tok.maxDigits; k < 7; ++k) value *= 10;
                t.ticks = value;
                break;
            }
            case Field::Offset:
                if (!readOffset(text, pos, tok, t.offsetMinutes)) return std::nullopt;
                break;
            case Field::OffsetOrZ:
                // Z leaves the offset at zero. With neither Z nor a sign nothing is consumed, and
                // the text must go on with the next token.
                if (pos < text.size() && text[pos] == 'Z') {
                    ++pos;
                } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
                    if (!readOffset(text, pos, tok, t.offsetMinutes)) return std::nullopt;
                }
                break;
            default:
                if (!readNumber(text, pos, tok.minDigits, tok.maxDigits, value)) return std::nullopt;
                switch (tok.field) {
                    case Field::Year:
                        t.year = value;
                        break;
                    case Field::Month:
                        t.month = value;
                        break;
                    case Field::Day:
                        t.day = value;
                        break;
                    case Field::Hour:
                        t.hour = value;
                        break;
                    case Field::Minute:
                        t.minute = value;
                        break;
                    default:
                        t.second = value;
                        break;
                }
                break;
        }
    }
    // Numbers were checked only for their digits so far, so month 13 or 30 February is caught
    // here, as is leftover text.
    if (pos != text.size() || !t.isValid()) return std::nullopt;
    return t;
}

const Pattern& roundTrip() {
    // Compiled on the first call and kept for later ones.
    static const Pattern pattern = compile(roundTripPattern);
    return pattern;
}

}  // namespace

std::string formatRoundTrip(const DateTime& t) {
    // The sign is written separately, so the parts must be positive: -90 becomes '-' with 01 and
    // 30.
    const int offset = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
    char buffer[64];
    // A valid time takes 33 characters; out-of-range fields may take more, and snprintf cuts them
    // off at the buffer's end.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%c%02d:%02d", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.ticks, t.offsetMinutes < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return buffer;
}

std::optional<DateTime> parseRoundTrip(std::string_view text) {
    auto t = parseCompiled(text, roundTrip());
    // The pattern alone lets "-00:00" through; only the text we write counts.
    if (t && formatRoundTrip(*t) != text) return std::nullopt;
    return t;
}

std::optional<DateTime> parseDateTime(std::string_view text, std::string_view pattern) {
    const Pattern compiled = compile(pattern);
    // An unusable pattern looks the same to the caller as text that does not match;
    // checkDateTimePattern gives the reason.
    if (!compiled.error.empty()) return std::nullopt;
    return parseCompiled(text, compiled);
}

std::string checkDateTimePattern(std::string_view pattern) { return compile(pattern).error; }

}  // namespace rl::services
