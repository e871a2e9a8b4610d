/*
 * Turns the body of an answer into a time through a row of checks, the first failure ending the
 * parse with a one-line error. The body is screened by jsonTextProblem before the JSON library
 * sees it, and the pattern is checked before it is used on the field. The time is set only after
 * the last check, so a result with an error never carries one.
 */
#include "platform/services/world_clock_answer.h"

#include <nlohmann/json.hpp>

#include "platform/services/date_time_format.h"
#include "platform/services/json_guard.h"

namespace rl::services {
namespace {

// Deep nesting is no clock answer.
constexpr int maxNesting = 32;

// A short, printable excerpt of text the service sent, for an error line.
std::string excerpt(std::string_view text) {
    constexpr std::size_t limit = 40;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > limit) out += "...";
    return "\"" + out + "\"";
}

WorldClockResult failure(std::string error) {
    WorldClockResult r;
    r.error = std::move(error);
    return r;
}

}  // namespace

WorldClockResult parseWorldClockAnswer(std::string_view body, std::string_view pattern) {
    if (const std::string problem = jsonTextProblem(body, maxNesting); !problem.empty())
        return failure("answer is not JSON (" + problem + ")");
    // The final false turns exceptions off: a failed parse comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded()) return failure("answer is not JSON");
    if (!doc.is_object()) return failure("answer is not a JSON object");
    const auto field = doc.find("currentDateTime");
    if (field == doc.end()) return failure("answer has no currentDateTime");
    if (!field->is_string()) return failure("currentDateTime is not a string");

    WorldClockResult r;
    // Stored before the remaining checks, so their failures still hand back the text received.
    r.currentDateTime = field->get<std::string>();
    const std::string patternError = checkDateTimePattern(pattern);
    if (!patternError.empty()) {
        r.error = "date format " + excerpt(pattern) + " cannot be used: " + patternError;
        return r;
    }
    const auto time = parseDateTime(r.currentDateTime, pattern);
    if (!time) {
        r.error = "currentDateTime " + excerpt(r.currentDateTime) + " does not match " + std::string(pattern);
        return r;
    }
    // Both bounds are allowed: 2100 passes, 2101 is refused.
    if (time->year < worldClockFirstYear || time->year > worldClockLastYear) {
        r.error = "currentDateTime " + excerpt(r.currentDateTime) + " is outside the years " +
                  std::to_string(worldClockFirstYear) + " to " + std::to_string(worldClockLastYear);
        return r;
    }
    r.time = time;
    return r;
}

}  // namespace rl::services
