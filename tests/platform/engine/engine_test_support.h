/*
 * Gives the tests one journal and a behaviour that writes "label.hook" lines into it, so that the
 * order of hooks can be compared as plain text. Its operations and sequences are listed in its
 * class table, and tests start them by those names through invoke and startCoroutine.
 */
#pragma once
// A small behaviour that records its hooks, for the engine's tests.

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

#include <string>
#include <vector>

namespace rl::test {

// Being an inline function, it gives every source file that includes the header the same vector,
// so a test that compares the journal must clear it first.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public Behaviour {
public:
    static const ClassInfo& classInfo() {
        static const ClassInfo info = ClassBuilder<Recorder>("Recorder", &Behaviour::classInfo())
                                          .field("label", &Recorder::label)
                                          .field("counter", &Recorder::counter)
                                          .op("ping", &Recorder::ping)
                                          .op("add", &Recorder::add)
                                          .coroutine("ticker", &Recorder::ticker)
                                          .coroutine("selfStopper", &Recorder::selfStopper)
                                          .build();
        return info;
    }
    const ClassInfo& type() const override { return classInfo(); }

    std::string label = "r";
    int counter = 0;
    std::vector<double> tickTimes;
    // Read afresh at each wait, so a change takes effect from the next tick.
    double tickInterval = 0.4;

    void ping() { journal().push_back(label + ".ping@" + std::to_string(engine().time().frameCount)); }
    void add(int n) { counter += n; }

    // Three waits give four times: one before each wait and one after the last.
    Task ticker() {
        for (int i = 0; i < 3; ++i) {
            tickTimes.push_back(engine().time().time);
            co_await wait(tickInterval);
        }
        tickTimes.push_back(engine().time().time);
    }
    Task selfStopper() {
        journal().push_back(label + ".before");
        stopAllCoroutines();
        journal().push_back(label + ".after-stop");  // runs on to the next wait, as engines do
        // The stop requested above takes hold here: the sequence suspends and is not resumed.
        co_await wait(0.1);
        journal().push_back(label + ".never");
    }

protected:
    void awake() override { journal().push_back(label + ".awake"); }
    void onEnable() override { journal().push_back(label + ".enable"); }
    void onDisable() override { journal().push_back(label + ".disable"); }
    void start() override { journal().push_back(label + ".start"); }
    void update() override { journal().push_back(label + ".update"); }
    void fixedUpdate() override { journal().push_back(label + ".fixed"); }
    void onDestroy() override { journal().push_back(label + ".destroy"); }
};

}  // namespace rl::test
