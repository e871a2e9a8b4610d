/*
 * Executes a parsed script one command at a time against a GameSession and turns the outcome into
 * an exit status. Each command goes to a registered handler if its kind has one, otherwise to the
 * built-in switch, and game time advances only through runFrame. Checks read a path, compare the
 * result with the expected value and add to a pass or fail count, so a failed check lets the
 * script go on. A command that cannot be carried out throws Stop, which run() catches to end the
 * script. The frame rate, the counts and the registered roots and handlers live in the runner and
 * carry over from one command to the next.
 */
#include "app/scenario/scenario_runner.h"

#include "content/scenes/level_load_check.h"
#include "platform/engine/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/path.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/button.h"

#include <cmath>

namespace rl::app::scenario {
namespace {

// A runaway `goto` or `until` must end: an hour of frames at the current rate is the limit.
constexpr std::int64_t kMaxGotoFrames = 60 * 60 * 60;

// Approx allows 0.1% of the expected value, but at least 0.000001 so that an expected 0 still has
// some tolerance. With 200 expected the margin is 0.2: 200.1 passes and 200.3 does not. A NaN on
// either side satisfies only Ne.
bool numbersCompare(double a, CompareOp op, double e) {
    switch (op) {
        case CompareOp::Eq:
            return a == e;
        case CompareOp::Ne:
            return a != e;
        case CompareOp::Lt:
            return a < e;
        case CompareOp::Le:
            return a <= e;
        case CompareOp::Gt:
            return a > e;
        case CompareOp::Ge:
            return a >= e;
        case CompareOp::Approx:
            return std::fabs(a - e) <= std::max(std::fabs(e) * 0.001, 0.000001);
    }
    return false;
}

// Builds every operator from == and < alone, so T needs no others. Approx has no tolerance here
// and means plain equality.
template <class T>
bool ordered(const T& a, CompareOp op, const T& e) {
    switch (op) {
        case CompareOp::Eq:
        case CompareOp::Approx:
            return a == e;
        case CompareOp::Ne:
            return !(a == e);
        case CompareOp::Lt:
            return a < e;
        case CompareOp::Le:
            return a < e || a == e;
        case CompareOp::Gt:
            return e < a;
        case CompareOp::Ge:
            return e < a || a == e;
    }
    return false;
}

}  // namespace

// The checks run from none, through numbers, to the other kinds, and both sides must be of a
// matching kind to get an answer. The two arguments are not interchangeable: the actual value
// decides the numeric precision, and the expected one sets the Approx margin.
bool compareValues(const rl::Value& actual, CompareOp op, const rl::Value& expected) {
    if (expected.isNone()) {
        if (op == CompareOp::Eq || op == CompareOp::Approx) return actual.isNone();
        if (op == CompareOp::Ne) return !actual.isNone();
        return false;
    }
    // A missing value satisfies no comparison with a real one, not even Ne: `!= 5` fails when
    // there is nothing to read. Absence has to be tested against none.
    if (actual.isNone()) return false;
    if (actual.isNumber() && expected.isNumber()) {
        // In the field's own type: a 32-bit float against the value rounded to 32 bits.
        if (actual.isFloat()) {
            // Rounding the expected value too is what lets a float field holding 0.1 equal a
            // written 0.1: widened to double, the field is about 0.1000000015, which differs from
            // the double 0.1.
            const float a = static_cast<float>(actual.asNumber());
            const float e = static_cast<float>(expected.asNumber());
            return numbersCompare(a, op, e);
        }
        // Integers are compared as integers because doubles merge neighbours above 2^53, such as
        // 9007199254740992 and 9007199254740993. Approx goes on to the double comparison, which
        // has the tolerance.
        if (actual.isInt() && expected.isInt() && op != CompareOp::Approx)
            return ordered(actual.asInt(), op, expected.asInt());
        return numbersCompare(actual.asNumber(), op, expected.asNumber());
    }
    if (actual.isBool() && expected.isBool()) {
        if (op == CompareOp::Eq || op == CompareOp::Approx) return actual.asBool() == expected.asBool();
        if (op == CompareOp::Ne) return actual.asBool() != expected.asBool();
        return false;
    }
    if (actual.isString() && expected.isString()) return ordered(actual.asString(), op, expected.asString());
    if (actual.isVector() && expected.isVector()) {
        const auto& a = actual.asVector().components;
        const auto& e = expected.asVector().components;
        // Vectors of different length are simply unequal, so only Ne holds; this also keeps the
        // loop below within both arrays.
        if (a.size() != e.size()) return op == CompareOp::Ne;
        bool all = true;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const float ai = static_cast<float>(a[i]);
            const float ei = static_cast<float>(e[i]);
            // The Approx margin is taken per component, from that component's own expected value,
            // so a large x does not loosen the check on a small y.
            const bool same = op == CompareOp::Approx ? numbersCompare(ai, CompareOp::Approx, ei) : ai == ei;
            all = all && same;
        }
        if (op == CompareOp::Eq || op == CompareOp::Approx) return all;
        if (op == CompareOp::Ne) return !all;
        return false;
    }
    // Kinds that do not match, such as a string against a bool, hold under no operator, Ne
    // included.
    return false;
}

ScenarioRunner::ScenarioRunner(GameSession& session, std::ostream& out) : m_session(session), m_out(out) {}

// Registering the same root again replaces the earlier pair. An empty writer makes the root
// read-only, which set() reports. read() handles prefs, time, audio and scene before it looks
// here, and looks here before the class registry, so a registered root hides a class of the same
// name.
void ScenarioRunner::addPathRoot(std::string root, PathReader reader, PathWriter writer) {
    m_roots[std::move(root)] = {std::move(reader), std::move(writer)};
}

// A handler takes precedence over the built-in case for its kind, and execute() makes no
// running-game check before calling it; a handler that needs a running game must test for that
// itself.
void ScenarioRunner::addCommand(CommandKind kind, CommandHandler handler) {
    m_commands[kind] = std::move(handler);
}

void ScenarioRunner::note(const std::string& text) { m_out << m_file << ": note: " << text << '\n'; }

int ScenarioRunner::run(const Script& script) {
    m_file = script.file;
    int status = 0;
    for (const Command& c : script.commands) {
        try {
            execute(c);
        } catch (const Stop& stop) {
            // Stop is not derived from std::exception, so it needs this handler of its own.
            m_out << m_file << ':' << c.line << ": " << stop.message << '\n';
            status = 2;
            break;
        } catch (const content::LevelLoadError& e) {
            // The file ran; the game could not load a level: a failed run, not an unrunnable file.
            m_out << m_file << ':' << c.line << ": the game failed: " << e.what() << '\n';
            status = 1;
            break;
        } catch (const std::exception& e) {
            m_out << m_file << ':' << c.line << ": the game failed: " << e.what() << '\n';
            status = 2;
            break;
        }
    }
    m_out << m_passed << " passed, " << m_failed << " failed\n";
    // Only a clean status is changed to 1: a script that was stopped with 2 keeps 2 even if
    // expectations failed before that.
    if (status == 0 && m_failed > 0) status = 1;
    return status;
}

void ScenarioRunner::requireRunning(const Command& c) {
    if (!m_session.running()) throw Stop{"'" + c.verb + "' needs a running game: use launch first"};
}

// The quit request is honoured after the frame that raised it has finished, so the session can
// stop running inside this call. Callers that loop must test running() again before each frame.
void ScenarioRunner::runFrame() {
    m_session.runFrame(1.0 / m_fps);
    if (m_session.running() && m_session.engine().quitRequested()) m_session.quit();
}

// A game that quits part way ends the loop early without an error; the next command that needs a
// running game then stops the script.
void ScenarioRunner::runFrames(std::int64_t n) {
    for (std::int64_t i = 0; i < n && m_session.running(); ++i) runFrame();
}

// A pass only counts; a failure also prints the condition with the value last seen.
void ScenarioRunner::expectation(const Command& c, bool ok, const std::string& got) {
    if (ok) {
        ++m_passed;
        return;
    }
    ++m_failed;
    std::string what = c.source;
    // rfind with position 0 is a prefix test, so a verb word later in the line stays. For example,
    // `until a.b == 3 within 5` is reported as `a.b == 3`.
    for (const char* verb : {"expect ", "until "})
        if (what.rfind(verb, 0) == 0) what = what.substr(std::string(verb).size());
    if (c.kind == CommandKind::Until) {
        // The last " within " is the one cut, so the same word inside an earlier quoted value
        // survives.
        auto within = what.rfind(" within ");
        if (within != std::string::npos) what = what.substr(0, within);
    }
    m_out << m_file << ':' << c.line << ": FAIL: " << what << " (got " << got << ")\n";
}

// Converts a script value to the engine's value type. A bare word becomes a string, the same as
// quoted text.
rl::Value ScenarioRunner::expectedValue(const Value& v) {
    switch (v.kind) {
        case Value::Kind::Integer:
            return rl::Value(v.integer);
        case Value::Kind::Number:
            return rl::Value(v.number);
        case Value::Kind::Bool:
            return rl::Value(v.boolean);
        case Value::Kind::String:
        case Value::Kind::Word:
            return rl::Value(v.text);
        case Value::Kind::None:
            return rl::Value();
        case Value::Kind::Vector:
            return rl::Value(rl::VectorValue{v.components});
        // A path on the right-hand side is read at the moment of use, so `until` compares against
        // its current value at each check, not the one from when the command began.
        case Value::Kind::PathRef: {
            PathAnswer a = read(v.path);
            if (!a.error.empty()) throw Stop{a.error};
            return a.value;
        }
    }
    return rl::Value();
}

// Finds the value behind a path. An unknown path comes back in the answer's error, or as a thrown
// Stop when a built-in root has the wrong number of steps; a known path with nothing behind it
// gives none and no error. The path must have at least one step.
PathAnswer ScenarioRunner::read(const Path& path) {
    const std::string& root = path.steps.front().name;
    // Checks the exact step count before steps[1] and steps[2] are indexed below.
    auto need = [&](std::size_t n) {
        if (path.steps.size() != n) throw Stop{"unknown path '" + path.text + "'"};
    };
    if (root == "prefs") {
        need(3);
        const std::string& kind = path.steps[1].name;
        const std::string& key = path.steps[2].name;
        // Preferences come from the session's store, with no running game required.
        PreferenceStore& store = m_session.store();
        if (kind == "int") return {rl::Value(static_cast<std::int64_t>(store.getInt(key))), {}};
        if (kind == "str") return {rl::Value(store.getString(key)), {}};
        if (kind == "has") return {rl::Value(store.hasKey(key)), {}};
        return {{}, "unknown path '" + path.text + "'"};
    }
    if (root == "time" || root == "audio" || root == "scene") {
        need(2);
        const std::string& what = path.steps[1].name;
        const bool running = m_session.running();
        if (root == "time") {
            // The name is checked before the running state, so a misspelt path is an error even
            // when no game runs, while a valid one then gives none.
            if (what != "scale" && what != "frame" && what != "game" && what != "unscaled")
                return {{}, "unknown path '" + path.text + "'"};
            if (!running) return {rl::Value(), {}};
            const FrameTime& t = m_session.engine().time();
            if (what == "scale") return {rl::Value(t.timeScale), {}};
            if (what == "frame") return {rl::Value(t.frameCount), {}};
            if (what == "game") return {rl::Value(t.time), {}};
            return {rl::Value(t.unscaledTime), {}};
        }
        if (root == "audio") {
            if (what != "volume") return {{}, "unknown path '" + path.text + "'"};
            return {running ? rl::Value(m_session.engine().listenerVolume()) : rl::Value(), {}};
        }
        if (what != "name" && what != "index") return {{}, "unknown path '" + path.text + "'"};
        Scene* scene = running ? m_session.engine().activeScene() : nullptr;
        if (!scene) return {rl::Value(), {}};
        if (what == "name") return {rl::Value(scene->name()), {}};
        return {rl::Value(static_cast<std::int64_t>(scene->buildIndex())), {}};
    }
    if (auto it = m_roots.find(root); it != m_roots.end()) return it->second.first(path);

    // A class path: statics, fields of the live behaviour, and what they reach.
    if (!ClassRegistry::find(root)) return {{}, "unknown path '" + path.text + "' (no class '" + root + "')"};
    // With no running game there is no engine to resolve against. A two-step path to a static can
    // still be read from its address; any other class path gives none, without its later steps
    // being checked.
    if (!m_session.running()) {
        const ClassInfo* cls = ClassRegistry::find(root);
        if (path.steps.size() == 2 && cls->findStatic(path.steps[1].name)) {
            return {readRef(Ref{cls->findStatic(path.steps[1].name)->address,
                                cls->findStatic(path.steps[1].name)->type}),
                    {}};
        }
        return {rl::Value(), {}};
    }
    // Only the split text is cached, and only when splitting succeeded. The path is resolved again
    // on each read, because the objects it reaches can change between frames.
    auto split = m_splitPaths.find(path.text);
    if (split == m_splitPaths.end()) {
        std::string error;
        auto segments = splitPath(path.text, error);
        if (!segments) return {{}, "unknown path '" + path.text + "': " + error};
        split = m_splitPaths.emplace(path.text, std::move(*segments)).first;
    }
    PathResult r = resolvePath(m_session.engine(), split->second);
    if (!r.error.empty()) return {{}, "unknown path '" + path.text + "': " + r.error};
    return {readRef(r.ref), {}};
}

// Fills got before comparing, so a failed check can show the value it saw. An unknown path stops
// the script rather than counting as a failed check.
bool ScenarioRunner::holds(const Path& path, CompareOp op, const Value& expected, std::string& got) {
    PathAnswer a = read(path);
    if (!a.error.empty()) throw Stop{a.error};
    got = a.value.toString();
    return compareValues(a.value, op, expectedValue(expected));
}

void ScenarioRunner::execute(const Command& c) {
    if (auto it = m_commands.find(c.kind); it != m_commands.end()) {
        std::string error = it->second(c);
        if (!error.empty()) throw Stop{error};
        return;
    }
    switch (c.kind) {
        case CommandKind::Fps:
            // Affects later frames and later conversions from seconds to frames, and stays in
            // force until the next change.
            m_fps = static_cast<int>(c.count);
            return;
        case CommandKind::Frames:
            requireRunning(c);
            runFrames(c.count);
            return;
        case CommandKind::Wait:
            requireRunning(c);
            // Seconds become whole frames, halves rounding away from zero: 0.25 s at 30 fps is
            // 7.5, so 8 frames run.
            runFrames(std::llround(c.seconds * m_fps));
            return;
        case CommandKind::Until: {
            requireRunning(c);
            const std::int64_t limit = std::llround(c.seconds * m_fps);
            std::string got;
            // The condition is tested before the first frame and again after each one. A limit of
            // 30 frames therefore gives up to 31 checks, and a limit of 0 still gives one. If the
            // game quits, the condition gets a last check before the loop breaks.
            for (std::int64_t i = 0;; ++i) {
                if (holds(c.path, c.op, c.value, got)) {
                    expectation(c, true, got);
                    return;
                }
                if (i >= limit || !m_session.running()) break;
                runFrame();
            }
            expectation(c, false, got);
            return;
        }
        case CommandKind::Launch:
            if (!m_session.launch()) throw Stop{"the game did not start: " + m_session.lastError()};
            return;
        case CommandKind::Relaunch:
            m_session.quit();
            if (!m_session.launch()) throw Stop{"the game did not start: " + m_session.lastError()};
            return;
        case CommandKind::RelaunchCrash:
            m_session.crash();
            if (!m_session.launch()) throw Stop{"the game did not start: " + m_session.lastError()};
            return;
        case CommandKind::Goto:
            requireRunning(c);
            gotoScene(c);
            return;
        // set() decides for itself whether a running game is needed, since preferences and statics
        // can be written before launch.
        case CommandKind::Set:
            set(c);
            return;
        case CommandKind::Call:
            requireRunning(c);
            call(c);
            return;
        case CommandKind::Click:
            requireRunning(c);
            click(c);
            return;
        case CommandKind::Screenshot:
            if (m_session.options().headless) note("screenshot " + c.text + " skipped: headless run");
            return;
        case CommandKind::Echo:
            // Flushed: a run that hangs or is killed still shows how far it got.
            m_out << c.text << std::endl;
            return;
        case CommandKind::Expect: {
            std::string got;
            const bool ok = holds(c.path, c.op, c.value, got);
            expectation(c, ok, got);
            return;
        }
        case CommandKind::ExpectLog:
            // A log check has no value to show, so a fixed phrase stands in for it in the failure
            // message.
            expectation(c, Log::contains(c.text), "no such line");
            return;
        case CommandKind::ExpectNolog:
            expectation(c, !Log::contains(c.text), "such a line");
            return;
        default:
            // Kinds without a case above work only when a handler was added for them.
            throw Stop{"'" + c.verb + (c.word.empty() ? "" : " " + c.word) +
                       "' is not available in this build"};
    }
}

void ScenarioRunner::gotoScene(const Command& c) {
    Engine& engine = m_session.engine();
    // Taken before the load is requested, so a load that completes at once is still noticed.
    // Watching a counter rather than the scene's name also makes reloading the current scene count
    // as an arrival.
    const std::uint64_t before = engine.scenesLoaded();
    bool asked = false;
    if (c.value.kind == Value::Kind::Integer)
        asked = engine.loadScene(static_cast<int>(c.value.integer));
    else
        asked = engine.loadScene(c.value.text);
    if (!asked) throw Stop{"no scene '" + c.value.source + "' in the build list"};
    std::int64_t frames = 0;
    // Ends when a scene has loaded, the game has quit or 216000 frames have run.
    while (m_session.running() && m_session.engine().scenesLoaded() == before && frames++ < kMaxGotoFrames)
        runFrame();
    if (m_session.running()) runFrame();  // the new scene's first frame
}

// Roots are tried in order: prefs, registered roots, then classes. A target that cannot be written
// stops the script, while a valid path that reaches nothing at present only leaves a note.
void ScenarioRunner::set(const Command& c) {
    const std::string& root = c.path.steps.front().name;
    if (root == "prefs") {
        if (c.path.steps.size() != 3) throw Stop{"unknown path '" + c.path.text + "'"};
        const std::string& kind = c.path.steps[1].name;
        const std::string& key = c.path.steps[2].name;
        if (kind == "int") {
            // The range is tested on the wide integer, before the cast below narrows it to 32
            // bits.
            if (c.value.kind != Value::Kind::Integer || c.value.integer < INT32_MIN ||
                c.value.integer > INT32_MAX)
                throw Stop{"set prefs.int." + key + " takes a 32-bit integer"};
            m_session.store().setInt(key, static_cast<std::int32_t>(c.value.integer));
            return;
        }
        if (kind == "str") {
            // Only quoted text is accepted here; a bare word is a different kind and is refused.
            if (c.value.kind != Value::Kind::String) throw Stop{"set prefs.str." + key + " takes a string"};
            m_session.store().setString(key, c.value.text);
            return;
        }
        throw Stop{"cannot set '" + c.path.text + "'"};
    }
    if (auto it = m_roots.find(root); it != m_roots.end()) {
        if (!it->second.second) throw Stop{"cannot set '" + c.path.text + "'"};
        std::string error = it->second.second(c.path, c.value);
        if (!error.empty()) throw Stop{error};
        return;
    }
    const ClassInfo* cls = ClassRegistry::find(root);
    if (!cls) throw Stop{"unknown path '" + c.path.text + "'"};
    Ref ref;
    // A static has a fixed address, so it can be set without a running game. Longer paths go
    // through live objects and need the engine.
    if (c.path.steps.size() == 2 && cls->findStatic(c.path.steps[1].name)) {
        const StaticInfo* s = cls->findStatic(c.path.steps[1].name);
        ref = Ref{s->address, s->type};
    } else {
        requireRunning(c);
        PathResult r = resolvePath(m_session.engine(), c.path.text);
        if (!r.error.empty()) throw Stop{"unknown path '" + c.path.text + "': " + r.error};
        ref = r.ref;
    }
    if (!ref.reachesSomething()) {
        note("set " + c.path.text + ": it reaches nothing now");
        return;
    }
    // The value passes through expectedValue, so one field can be set from another path's current
    // value.
    if (!writeRef(ref, expectedValue(c.value)))
        throw Stop{"cannot set '" + c.path.text + "' to " + c.value.source};
}

// A wrong argument count or a rejected argument stops the script. A missing live instance counts
// as a failed check instead, and the script continues.
void ScenarioRunner::call(const Command& c) {
    OperationTarget target = resolveOperation(m_session.engine(), c.path.text);
    if (!target.error.empty()) throw Stop{target.error};
    std::vector<rl::Value> args;
    for (const Value& a : c.args) {
        if (a.kind == Value::Kind::Word) {
            // A bare word is first looked up among the target class's enum values and passed as
            // its integer; only if that fails is it passed as text.
            if (const int* e = target.cls->findEnumValue(a.text))
                args.emplace_back(static_cast<std::int64_t>(*e));
            else
                args.emplace_back(a.text);
        } else {
            args.push_back(expectedValue(a));
        }
    }
    // Checked before the live instance, so a badly written call is reported as such even when no
    // object exists to receive it.
    if (args.size() != target.op->arity)
        throw Stop{c.path.text + " takes " + std::to_string(target.op->arity) + " argument(s), not " +
                   std::to_string(args.size())};
    if (target.noLiveInstance) {
        ++m_failed;
        m_out << m_file << ':' << c.line << ": FAIL: call " << c.path.text << " (no live " << target.cls->name
              << ")\n";
        return;
    }
    try {
        target.op->call(target.self, args);
    } catch (const std::invalid_argument& e) {
        // Turned into Stop so that the message names the call; left alone, it would reach run()
        // and be reported as a failure of the game. Other exceptions do go there.
        throw Stop{"call " + c.path.text + ": " + e.what()};
    }
}

// Accepts a path to a game object, to a button, or to another component on the button's object.
// Finding no button leaves a note and is not a failure.
void ScenarioRunner::click(const Command& c) {
    PathResult r = resolvePath(m_session.engine(), c.path.text);
    if (!r.error.empty()) throw Stop{"unknown path '" + c.path.text + "': " + r.error};
    Button* button = nullptr;
    if (r.ref.reachesSomething()) {
        const TypeDesc& t = *r.ref.type;
        Object* target = nullptr;
        // A handle may lead to no object; target is then null, both casts below give null, and the
        // click ends in the note.
        if (t.kind == TypeDesc::Kind::Handle) target = t.deref(r.ref.ptr);
        if (t.kind == TypeDesc::Kind::Instance) target = static_cast<Object*>(r.ref.ptr);
        if (auto* object = dynamic_cast<GameObject*>(target))
            button = object->getComponent<Button>();
        else if (auto* component = dynamic_cast<Component*>(target)) {
            // The component itself is tried first, so a path naming one particular button clicks
            // that one and not whichever button its object returns.
            button = dynamic_cast<Button*>(component);
            if (!button) button = component->gameObject().getComponent<Button>();
        }
    }
    if (!button) {
        note("click " + c.path.text + ": no button there");
        return;
    }
    button->click();  // hidden or not interactable: nothing happens, as for a player
}

}  // namespace rl::app::scenario
