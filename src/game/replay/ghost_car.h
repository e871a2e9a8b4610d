#pragma once
// The ghost of the level's best run: a see-through copy of the vehicle's body and wheels that drives
// the best run's path beside the player, from the engine button on, with no body in the physics (it
// hits nothing and enters no trigger). At each checkpoint gate the gap to the best run shows on the
// HUD ("+1.20 s" behind, "-0.80 s" ahead). Shown once the level has a record, unless the "ghost"
// setting is off; never in a replay.

#include "game/replay/run_recording.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/text_label.h"

#include <vector>

class GhostCar : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    rl::Handle<rl::TextLabel> gapLabel;  // on the HUD
    double gapShowSeconds = 3.0;         // real seconds a gap stays up

    bool racing() const { return m_racing; }
    // The last gap shown: seconds behind the best run (negative: ahead).
    float lastGap() const { return m_lastGap; }

protected:
    void start() override;
    void update() override;

private:
    void dress();  // the chosen vehicle's body and wheels, see-through
    void place(double ghostStep);
    void showGaps();

    bool m_racing = false;
    std::vector<float> m_track;  // poses every RunRecorder::ghostStepInterval steps
    game::RunRecording m_best;   // its events: the engine button and the gates
    int m_gatesSeen = 0;
    float m_lastGap = 0.0f;
    double m_gapUntil = -1.0;
};
