/*
 * Turns scenario text into a list of commands and stops at the first bad line. parseScenario cuts
 * out each line, has lexLine split it, and gives the tokens and a fresh Command to a LineParser.
 * That finds the handler for the first token in a table, and the handler checks the arguments and
 * fills the command in place. A failing handler leaves its message in m_error and returns false;
 * parseScenario then adds the file name and line number. A command joins the script only after its
 * handler succeeds, so a half-filled one is dropped.
 */
#include "app/scenario/scenario_parser.h"

#include "app/scenario/lexer.h"
#include "app/scenario/text_util.h"

#include <limits>
#include <optional>

namespace rl::app::scenario {
namespace {

// The upper bound for counts that have no limit of their own.
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

// Parses one lexed line into a command; every check that fails leaves its message in `error`.
class LineParser {
public:
    // Views the line and refers to the command without owning them, so both must outlive the
    // parser. The token list must not be empty: parse() reads its front and argCount() subtracts
    // one from its size.
    LineParser(std::string_view line, std::vector<Token> tokens, Command& command)
        : m_line(line), m_tokens(std::move(tokens)), m_cmd(command) {}

    bool parse();
    const std::string& error() const { return m_error; }

private:
    using Handler = bool (LineParser::*)();
    // Ties the spelling of a verb to the member function that parses its arguments.
    struct Verb {
        std::string_view name;
        Handler handler;
    };

    bool parseFps();
    bool parseFrames();
    bool parseWait();
    bool parseUntil();
    bool parseLaunch();
    bool parseGoto();
    bool parseRelaunch();
    bool parseSet();
    bool parseCall();
    bool parseClick();
    bool parseTrigger();
    bool parseAutopilot();
    bool parseAds();
    bool parseClock();
    bool parseWorldclock();
    bool parseScreenshot();
    bool parseEcho();
    bool parseExpect();
    bool parseReplay();

    // Leaves out the verb at index 0, so argument i is m_tokens[i] and the last one is
    // m_tokens[argCount()].
    std::size_t argCount() const { return m_tokens.size() - 1; }
    // The token as typed, with its quotes or parentheses, cut from the line by offset. Messages
    // use it because the token's text has lost those marks and its escapes.
    std::string_view source(const Token& t) const { return m_line.substr(t.begin, t.end - t.begin); }
    // Returns false in every case, so a handler can record the message and leave in one statement.
    bool fail(std::string message) {
        m_error = std::move(message);
        return false;
    }
    bool wrongCount(std::string_view usage) {
        return fail("wrong number of arguments (usage: " + std::string(usage) + ")");
    }
    // A quoted "on" is a String and does not match the keyword on. The index must exist, so
    // callers check argCount() first.
    bool isWord(std::size_t i, std::string_view word) const {
        return m_tokens[i].kind == Token::Kind::Word && m_tokens[i].text == word;
    }

    // These helpers report through m_error and return an empty optional or false; the caller then
    // only has to return false.
    std::optional<std::int64_t> integerArg(std::size_t i, std::int64_t min, std::int64_t max,
                                           std::string_view what);
    std::optional<double> secondsArg(std::size_t i, std::string_view what);
    std::optional<bool> onOffArg(std::size_t i, std::string_view usage);
    std::optional<std::string> nameArg(std::size_t i, std::string_view what);
    bool pathArg(std::size_t i);
    bool comparisonArgs(std::size_t i);  // PATH OP VALUE at i, i+1, i+2

    std::string_view m_line;
    std::vector<Token> m_tokens;
    Command& m_cmd;
    std::string m_error;
};

// Needs m_cmd.verb set before the handler runs, because integerArg puts it in its message.
bool LineParser::parse() {
    static constexpr Verb kVerbs[] = {
        {"fps", &LineParser::parseFps},
        {"frames", &LineParser::parseFrames},
        {"wait", &LineParser::parseWait},
        {"until", &LineParser::parseUntil},
        {"launch", &LineParser::parseLaunch},
        {"goto", &LineParser::parseGoto},
        {"relaunch", &LineParser::parseRelaunch},
        {"set", &LineParser::parseSet},
        {"call", &LineParser::parseCall},
        {"click", &LineParser::parseClick},
        {"trigger", &LineParser::parseTrigger},
        {"autopilot", &LineParser::parseAutopilot},
        {"ads", &LineParser::parseAds},
        {"clock", &LineParser::parseClock},
        {"worldclock", &LineParser::parseWorldclock},
        {"screenshot", &LineParser::parseScreenshot},
        {"echo", &LineParser::parseEcho},
        {"expect", &LineParser::parseExpect},
        {"replay", &LineParser::parseReplay},
    };
    const Token& first = m_tokens.front();
    // Runs from the first token to the end of the last, so indentation, trailing blanks and a
    // comment are left out.
    m_cmd.source = std::string(m_line.substr(first.begin, m_tokens.back().end - first.begin));
    // A string or vector in first place skips the table and is reported as an unknown command,
    // even if its text spells a verb.
    if (first.kind == Token::Kind::Word) {
        for (const Verb& verb : kVerbs) {
            if (first.text == verb.name) {
                m_cmd.verb = first.text;
                return (this->*verb.handler)();
            }
        }
    }
    return fail("unknown command " + quoted(source(first)));
}

// Accepts an unquoted whole number from min to max, both included. A numeric-looking word that
// parseNumber cannot read keeps the message from parseNumber; anything else that does not fit gets
// the general one, so fps 1001 is told that fps takes a whole number from 1 to 1000.
std::optional<std::int64_t> LineParser::integerArg(std::size_t i, std::int64_t min, std::int64_t max,
                                                   std::string_view what) {
    const Token& t = m_tokens[i];
    if (t.kind == Token::Kind::Word && looksNumeric(t.text)) {
        auto value = parseNumber(t.text, m_error);
        if (!value) return std::nullopt;
        if (value->kind == Value::Kind::Integer && value->integer >= min && value->integer <= max)
            return value->integer;
    }
    fail(m_cmd.verb + " takes " + std::string(what) + ", not " + quoted(source(t)));
    return std::nullopt;
}

// Reads the number field whatever kind of number was written, so fractions are accepted, and so is
// 0. The caller passes the word to blame, which lets until report a bad time under "within".
std::optional<double> LineParser::secondsArg(std::size_t i, std::string_view what) {
    const Token& t = m_tokens[i];
    if (t.kind == Token::Kind::Word && looksNumeric(t.text)) {
        auto value = parseNumber(t.text, m_error);
        if (!value) return std::nullopt;
        if (value->number >= 0) return value->number;
    }
    fail(std::string(what) + " takes a number of seconds >= 0, not " + quoted(source(t)));
    return std::nullopt;
}

// Test the result for presence before using its value: off is a present false, while an error is
// an empty optional.
std::optional<bool> LineParser::onOffArg(std::size_t i, std::string_view usage) {
    if (isWord(i, "on")) return true;
    if (isWord(i, "off")) return false;
    fail("expected on or off, not " + quoted(source(m_tokens[i])) + " (usage: " + std::string(usage) + ")");
    return std::nullopt;
}

// An unquoted name must not look like a number, but a quoted one may: trigger "7" is accepted and
// trigger 7 is not. An empty string is refused.
std::optional<std::string> LineParser::nameArg(std::size_t i, std::string_view what) {
    const Token& t = m_tokens[i];
    if (t.kind == Token::Kind::String && !t.text.empty()) return t.text;
    if (t.kind == Token::Kind::Word && !looksNumeric(t.text)) return t.text;
    fail("expected " + std::string(what) + ", not " + quoted(source(t)));
    return std::nullopt;
}

// Stores the result in m_cmd.path, so a command has room for one path here. A quoted path is
// refused before parsePath sees it.
bool LineParser::pathArg(std::size_t i) {
    const Token& t = m_tokens[i];
    if (t.kind != Token::Kind::Word) return fail("expected a path, not " + quoted(source(t)));
    auto path = parsePath(t.text, m_error);
    if (!path) return false;
    m_cmd.path = std::move(*path);
    return true;
}

// The caller must have checked that tokens i to i + 2 exist. Operator and value are stored only
// once they are known to fit together.
bool LineParser::comparisonArgs(std::size_t i) {
    if (!pathArg(i)) return false;
    const Token& opToken = m_tokens[i + 1];
    // Only a plain word is tried as an operator, so a quoted "==" is refused.
    auto op = opToken.kind == Token::Kind::Word ? parseOp(opToken.text) : std::nullopt;
    if (!op) return fail("bad operator " + quoted(source(opToken)) + " (==, !=, <, <=, >, >= or ~=)");
    auto value = parseValue(m_tokens[i + 2], m_error);
    if (!value) return false;
    using K = Value::Kind;
    // Ordering needs a number on the right, so A.b < "x" fails at parse time. A PathRef passes,
    // since what it refers to is not looked up here. == and != take a value of any kind.
    bool ordering =
        *op == CompareOp::Lt || *op == CompareOp::Le || *op == CompareOp::Gt || *op == CompareOp::Ge;
    if (ordering && !value->isNumeric() && value->kind != K::PathRef)
        return fail("'" + std::string(opText(*op)) + "' compares numbers, not " + quoted(value->source));
    // ~= follows the same rule but accepts vectors as well.
    if (*op == CompareOp::Approx && !value->isNumeric() && value->kind != K::Vector &&
        value->kind != K::PathRef)
        return fail("'~=' compares numbers or vectors, not " + quoted(value->source));
    m_cmd.op = *op;
    m_cmd.value = std::move(*value);
    return true;
}

bool LineParser::parseFps() {
    m_cmd.kind = CommandKind::Fps;
    if (argCount() != 1) return wrongCount("fps N");
    auto n = integerArg(1, 1, 1000, "a whole number from 1 to 1000");
    if (!n) return false;
    m_cmd.count = *n;
    return true;
}

bool LineParser::parseFrames() {
    m_cmd.kind = CommandKind::Frames;
    if (argCount() != 1) return wrongCount("frames N");
    auto n = integerArg(1, 0, kMaxCount, "a whole number >= 0");
    if (!n) return false;
    m_cmd.count = *n;
    return true;
}

bool LineParser::parseWait() {
    m_cmd.kind = CommandKind::Wait;
    if (argCount() != 1) return wrongCount("wait S");
    auto s = secondsArg(1, "wait");
    if (!s) return false;
    m_cmd.seconds = *s;
    return true;
}

bool LineParser::parseUntil() {
    m_cmd.kind = CommandKind::Until;
    constexpr std::string_view kUsage = "until PATH OP VALUE within S";
    // The exact count covers path, operator, value, within and seconds at tokens 1 to 5, so the
    // fixed indexes below are valid.
    if (argCount() != 5) return wrongCount(kUsage);
    if (!comparisonArgs(1)) return false;
    if (!isWord(4, "within"))
        return fail("expected 'within' after the value, not " + quoted(source(m_tokens[4])) +
                    " (usage: " + std::string(kUsage) + ")");
    auto s = secondsArg(5, "within");
    if (!s) return false;
    m_cmd.seconds = *s;
    return true;
}

bool LineParser::parseLaunch() {
    m_cmd.kind = CommandKind::Launch;
    // wrongCount returns false, so this is true for the bare verb and otherwise records the usage
    // and fails.
    return argCount() == 0 || wrongCount("launch");
}

// Stores the scene in m_cmd.value, either as an Integer or as a name. Quoting decides for digits:
// goto 3 is a build index, while goto "3" is a scene named 3.
bool LineParser::parseGoto() {
    m_cmd.kind = CommandKind::Goto;
    if (argCount() != 1) return wrongCount("goto SCENE");
    const Token& t = m_tokens[1];
    if (t.kind == Token::Kind::Word && looksNumeric(t.text)) {
        auto index = integerArg(1, 0, kMaxCount, "a scene name or a build index >= 0");
        if (!index) return false;
        // Built by hand instead of by parseValue, so kind, integer and number must all be set to
        // agree.
        m_cmd.value.kind = Value::Kind::Integer;
        m_cmd.value.integer = *index;
        m_cmd.value.number = static_cast<double>(*index);
    } else {
        auto name = nameArg(1, "a scene name or a build index >= 0");
        if (!name) return false;
        // Keeps the difference between a quoted and a plain name in the kind.
        m_cmd.value.kind = t.kind == Token::Kind::String ? Value::Kind::String : Value::Kind::Word;
        m_cmd.value.text = *name;
    }
    m_cmd.value.source = std::string(source(t));
    return true;
}

bool LineParser::parseRelaunch() {
    m_cmd.kind = CommandKind::Relaunch;
    if (argCount() == 0) return true;
    // Only the unquoted word selects the crash form, which replaces the kind set above.
    if (argCount() == 1 && isWord(1, "crash")) {
        m_cmd.kind = CommandKind::RelaunchCrash;
        m_cmd.word = "crash";
        return true;
    }
    return fail("relaunch takes nothing or 'crash' (usage: relaunch [crash])");
}

// Checks the type of the value for preferences and vehicle.fuel only. For other paths a value that
// parses is stored as it is, with no check against its target.
bool LineParser::parseSet() {
    m_cmd.kind = CommandKind::Set;
    if (argCount() != 2) return wrongCount("set PATH VALUE");
    if (!pathArg(1)) return false;
    auto value = parseValue(m_tokens[2], m_error);
    if (!value) return false;
    const auto& steps = m_cmd.path.steps;
    // steps[1] exists because parsePath accepts no path with fewer than two names.
    if (steps[0].name == "prefs") {
        const std::string& space = steps[1].name;
        if (space == "has") return fail("prefs.has.KEY can be read, not set");
        // The value must match the kind of preference exactly: prefs.int takes no fraction, and
        // prefs.str needs quotes even around digits, as in "5".
        if (space == "int" && value->kind != Value::Kind::Integer)
            return fail("set prefs.int.KEY takes a whole number, not " + quoted(value->source));
        if (space == "str" && value->kind != Value::Kind::String)
            return fail("set prefs.str.KEY takes a \"string\", not " + quoted(value->source));
    } else if (m_cmd.path.text == "vehicle.fuel" && !value->isNumeric()) {
        return fail("set vehicle.fuel takes a number, not " + quoted(value->source));
    }
    m_cmd.value = std::move(*value);
    return true;
}

bool LineParser::parseCall() {
    m_cmd.kind = CommandKind::Call;
    if (argCount() < 1) return wrongCount("call Class.operation [ARG ...]");
    if (!pathArg(1)) return false;
    const auto& steps = m_cmd.path.steps;
    // Exactly two names are wanted: A.b.c and A.b[0] both have three steps and are refused.
    if (steps.size() != 2 || steps[1].isIndex || steps[0].name == "prefs")
        return fail("call takes Class.operation, not " + quoted(m_cmd.path.text));
    // Arguments start at token 2, after the verb and the path, and are stored in the order
    // written.
    for (std::size_t i = 2; i < m_tokens.size(); ++i) {
        auto arg = parseCallArgument(m_tokens[i], m_error);
        if (!arg) return false;
        m_cmd.args.push_back(std::move(*arg));
    }
    return true;
}

bool LineParser::parseClick() {
    m_cmd.kind = CommandKind::Click;
    if (argCount() != 1) return wrongCount("click PATH");
    return pathArg(1);
}

bool LineParser::parseTrigger() {
    m_cmd.kind = CommandKind::Trigger;
    if (argCount() != 1 && argCount() != 2) return wrongCount("trigger TAG [K]");
    auto tag = nameArg(1, "a tag (usage: trigger TAG [K])");
    if (!tag) return false;
    m_cmd.text = *tag;
    // The number is optional and 0 stands for a missing one, so trigger T and trigger T 0 store
    // the same tag and count.
    m_cmd.count = 0;
    if (argCount() == 2) {
        auto k = integerArg(2, 0, kMaxCount, "a volume number >= 0 after the tag");
        if (!k) return false;
        m_cmd.count = *k;
    }
    return true;
}

bool LineParser::parseAutopilot() {
    m_cmd.kind = CommandKind::Autopilot;
    constexpr std::string_view kUsage = "autopilot on|off";
    if (argCount() != 1) return wrongCount(kUsage);
    auto on = onOffArg(1, kUsage);
    if (!on) return false;
    m_cmd.word = m_tokens[1].text;
    m_cmd.on = *on;
    return true;
}

// The kind depends on the second word, so each branch sets it before checking its own arguments.
// Argument counts include that second word.
bool LineParser::parseAds() {
    constexpr std::string_view kList =
        "fill, latency, watch, close, fail-next, secondary-ready or secondary-finish";
    if (argCount() < 1) return wrongCount("ads COMMAND, where COMMAND is " + std::string(kList));
    const Token& sub = m_tokens[1];
    // Stored before the word is known to be valid; the failure at the end clears it again.
    m_cmd.word = sub.text;
    // For a subcommand with nothing after it: a count of 1 is the subcommand itself.
    auto bare = [&](CommandKind kind, std::string_view usage) {
        m_cmd.kind = kind;
        return argCount() == 1 || wrongCount(usage);
    };
    // For a subcommand with one flag, which is token 2.
    auto onOff = [&](CommandKind kind, std::string_view usage) {
        m_cmd.kind = kind;
        if (argCount() != 2) return wrongCount(usage);
        auto on = onOffArg(2, usage);
        if (!on) return false;
        m_cmd.on = *on;
        return true;
    };
    if (isWord(1, "fill")) return onOff(CommandKind::AdsFill, "ads fill on|off");
    if (isWord(1, "secondary-ready"))
        return onOff(CommandKind::AdsSecondaryReady, "ads secondary-ready on|off");
    if (isWord(1, "watch")) return bare(CommandKind::AdsWatch, "ads watch");
    if (isWord(1, "close")) return bare(CommandKind::AdsClose, "ads close");
    if (isWord(1, "fail-next")) return bare(CommandKind::AdsFailNext, "ads fail-next");
    if (isWord(1, "latency")) {
        m_cmd.kind = CommandKind::AdsLatency;
        if (argCount() != 2) return wrongCount("ads latency S");
        auto s = secondsArg(2, "ads latency");
        if (!s) return false;
        m_cmd.seconds = *s;
        return true;
    }
    if (isWord(1, "secondary-finish")) {
        m_cmd.kind = CommandKind::AdsSecondaryFinish;
        constexpr std::string_view kUsage = "ads secondary-finish PLACEMENT failed|skipped|finished";
        // Must precede the reads of tokens 2 and 3.
        if (argCount() != 3) return wrongCount(kUsage);
        auto placement = nameArg(2, "a placement (usage: " + std::string(kUsage) + ")");
        if (!placement) return false;
        m_cmd.text = *placement;
        if (isWord(3, "failed"))
            m_cmd.finish = AdFinish::Failed;
        else if (isWord(3, "skipped"))
            m_cmd.finish = AdFinish::Skipped;
        else if (isWord(3, "finished"))
            m_cmd.finish = AdFinish::Finished;
        else
            return fail("expected failed, skipped or finished, not " + quoted(source(m_tokens[3])));
        return true;
    }
    m_cmd.word.clear();
    return fail("unknown ads command " + quoted(source(sub)) + " (" + std::string(kList) + ")");
}

// Both forms take exactly one argument after the subcommand, so one count check serves them.
bool LineParser::parseClock() {
    constexpr std::string_view kUsage = "clock set YYYY-MM-DDTHH:MM:SS or clock advance D";
    if (argCount() != 2) return wrongCount(kUsage);
    m_cmd.word = m_tokens[1].text;
    const Token& arg = m_tokens[2];
    if (isWord(1, "set")) {
        m_cmd.kind = CommandKind::ClockSet;
        // A plain word gives its text, other tokens their source with the marks. A quoted date
        // therefore fails the shape check, being two characters too long, and the message shows
        // the quotes.
        auto when =
            parseDateTime(arg.kind == Token::Kind::Word ? std::string_view(arg.text) : source(arg), m_error);
        if (!when) return false;
        m_cmd.clock = *when;
        return true;
    }
    if (isWord(1, "advance")) {
        m_cmd.kind = CommandKind::ClockAdvance;
        // Chosen as for the date: a quoted "30h" ends in a quote and not in a unit letter, so it
        // is refused.
        auto seconds =
            parseDuration(arg.kind == Token::Kind::Word ? std::string_view(arg.text) : source(arg), m_error);
        if (!seconds) return false;
        m_cmd.seconds = *seconds;
        return true;
    }
    m_cmd.word.clear();
    return fail("unknown clock command " + quoted(source(m_tokens[1])) + " (usage: " + std::string(kUsage) +
                ")");
}

// The up and down forms stand alone, while answer needs a body; each is counted after its word is
// recognised, so the usage shown fits the form.
bool LineParser::parseWorldclock() {
    constexpr std::string_view kUsage = "worldclock up|down or worldclock answer \"BODY\"";
    if (argCount() < 1) return wrongCount(kUsage);
    m_cmd.word = m_tokens[1].text;
    if (isWord(1, "up") || isWord(1, "down")) {
        m_cmd.kind = isWord(1, "up") ? CommandKind::WorldclockUp : CommandKind::WorldclockDown;
        return argCount() == 1 || wrongCount(kUsage);
    }
    if (isWord(1, "answer")) {
        m_cmd.kind = CommandKind::WorldclockAnswer;
        if (argCount() != 2) return wrongCount("worldclock answer \"BODY\"");
        // Only the kind of token is checked, so an empty quoted body is accepted.
        if (m_tokens[2].kind != Token::Kind::String)
            return fail("worldclock answer takes a \"quoted body\", not " + quoted(source(m_tokens[2])));
        m_cmd.text = m_tokens[2].text;
        return true;
    }
    m_cmd.word.clear();
    return fail("unknown worldclock command " + quoted(source(m_tokens[1])) +
                " (usage: " + std::string(kUsage) + ")");
}

bool LineParser::parseScreenshot() {
    m_cmd.kind = CommandKind::Screenshot;
    if (argCount() != 1) return wrongCount("screenshot FILE");
    // Unlike other names, a file may start with a digit (1.png).
    const Token& t = m_tokens[1];
    // The empty test matters for quoted names, since an unquoted word has at least one character.
    if (t.kind == Token::Kind::Vector || t.text.empty())
        return fail("expected a file name, not " + quoted(source(t)) + " (usage: screenshot FILE)");
    m_cmd.text = t.text;
    return true;
}

bool LineParser::parseReplay() {
    constexpr std::string_view kUsage = "replay save FILE | replay play FILE";
    if (argCount() != 2) return wrongCount(kUsage);
    if (isWord(1, "save"))
        m_cmd.kind = CommandKind::ReplaySave;
    else if (isWord(1, "play"))
        m_cmd.kind = CommandKind::ReplayPlay;
    else
        return fail("replay takes save or play, not " + quoted(source(m_tokens[1])) +
                    " (usage: " + std::string(kUsage) + ")");
    // Set only after the subcommand is recognised, so there is nothing to clear on failure.
    m_cmd.word = m_tokens[1].text;
    const Token& t = m_tokens[2];
    // As with screenshot, a plain or quoted name will do and it may start with a digit.
    if (t.kind == Token::Kind::Vector || t.text.empty())
        return fail("expected a file name, not " + quoted(source(t)) + " (usage: " + std::string(kUsage) +
                    ")");
    m_cmd.text = t.text;
    return true;
}

// Accepts whatever the lexer accepted. An unclosed quote at the start of a word has already failed
// in lexLine.
bool LineParser::parseEcho() {
    m_cmd.kind = CommandKind::Echo;
    // A lone string is stored without its quotes and with its escapes resolved.
    if (argCount() == 1 && m_tokens[1].kind == Token::Kind::String) {
        m_cmd.text = m_tokens[1].text;
    } else if (argCount() > 0) {
        const Token& first = m_tokens[1];
        // Copies the line itself instead of joining tokens, so inner spacing and quotes survive:
        // echo a  b keeps both spaces. A trailing comment is not a token and is left out.
        m_cmd.text = std::string(m_line.substr(first.begin, m_tokens.back().end - first.begin));
    }
    return true;
}

bool LineParser::parseExpect() {
    // Tested before the path form. No valid path is lost, because a path needs two names and a
    // bare log has one.
    if (argCount() >= 1 && (isWord(1, "log") || isWord(1, "nolog"))) {
        bool log = isWord(1, "log");
        m_cmd.kind = log ? CommandKind::ExpectLog : CommandKind::ExpectNolog;
        m_cmd.word = m_tokens[1].text;
        std::string usage = log ? "expect log \"TEXT\"" : "expect nolog \"TEXT\"";
        // Comes after the form is known, so the message shows the usage of that form alone.
        if (argCount() != 2) return wrongCount(usage);
        if (m_tokens[2].kind != Token::Kind::String)
            return fail("expected a \"quoted text\", not " + quoted(source(m_tokens[2])) +
                        " (usage: " + usage + ")");
        m_cmd.text = m_tokens[2].text;
        return true;
    }
    m_cmd.kind = CommandKind::Expect;
    if (argCount() != 3)
        return wrongCount("expect PATH OP VALUE, expect log \"TEXT\" or expect nolog \"TEXT\"");
    return comparisonArgs(1);
}

}  // namespace

std::string ParseError::toString() const { return file + ":" + std::to_string(line) + ": " + message; }

// Returns either the whole script or the first error, never a partial script. Lines are counted
// from 1, and skipped ones count too, so numbers match the file.
std::variant<Script, ParseError> parseScenario(std::string_view text, std::string fileName) {
    Script script;
    int lineNumber = 0;
    std::size_t start = 0;
    // A newline at the very end leaves start at the size of the text, so it adds no extra line.
    while (start < text.size()) {
        ++lineNumber;
        auto newline = text.find('\n', start);
        std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = text.substr(start, end - start);
        start = newline == std::string_view::npos ? text.size() : newline + 1;
        // Drops the '\r' of a Windows line ending. The lexer takes it for a plain byte and would
        // join it to the last word or refuse it after a closing quote.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string error;
        auto tokens = lexLine(line, error);
        // Moving fileName inside the loop is fine because the function returns at once.
        if (!tokens) return ParseError{std::move(fileName), lineNumber, std::move(error)};
        // Skips blank and comment-only lines, and also keeps the promise that LineParser gets at
        // least one token.
        if (tokens->empty()) continue;
        // A new command for each line, so no field carries over from the line before.
        Command command;
        command.line = lineNumber;
        LineParser parser(line, std::move(*tokens), command);
        // The parser reports through its own m_error, so the message is taken from there and not
        // from the lexer's error.
        if (!parser.parse()) return ParseError{std::move(fileName), lineNumber, parser.error()};
        script.commands.push_back(std::move(command));
    }
    script.file = std::move(fileName);
    return script;
}

}  // namespace rl::app::scenario
