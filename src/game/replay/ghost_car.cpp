/*
 * Drives a see-through copy of the chosen vehicle along the path kept with the level's best run.
 * start decodes that run and builds the copy, or switches its own object off when there is nothing
 * to race. Each update then turns the current run's step count into a step of the best run, poses
 * the ghost there and lets showGaps compare the gate times. Both runs are lined up on their
 * EngineOn events, not on their first steps. update does nothing until m_racing is set, which
 * happens only once m_best and m_track are filled.
 */
#include "game/replay/ghost_car.h"

#include "game/level/game_manager.h"
#include "game/menu/main_menu.h"
#include "game/replay/replay_codec.h"
#include "game/replay/run_recorder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/type_desc.h"
#include "platform/services/settings.h"
#include "platform/store/best_runs.h"

#include <cmath>
#include <cstdio>

namespace {

// Position x, y, z, then rotation x, y, z, w, as RunRecorder::step appends them. place indexes
// with a literal 7, so the two go together.
constexpr std::size_t kPoseFloats = 7;
constexpr rl::Color kGhostColour{0.55f, 0.85f, 1.0f, 0.5f};

}  // namespace

const rl::ClassInfo& GhostCar::classInfo() {
    using G = GhostCar;
    static const rl::ClassInfo info = rl::ClassBuilder<G>("GhostCar", &rl::Behaviour::classInfo())
                                          .field("gapLabel", &G::gapLabel)
                                          .field("gapShowSeconds", &G::gapShowSeconds)
                                          .property("racing", [](G& g) { return rl::Value(g.racing()); })
                                          .property("lastGap", [](G& g) { return rl::Value(g.lastGap()); })
                                          .build();
    return info;
}

void GhostCar::start() {
    if (rl::TextLabel* label = gapLabel.get()) label->gameObject().setActive(false);
    const RunRecorder* recorder = RunRecorder::instance.get();
    const auto* settings = engine().service<rl::services::Settings>();
    const rl::BestRuns* records = engine().service<rl::BestRuns>();
    const rl::BestRun* best = records ? records->best(MainMenu::levelSelected) : nullptr;
    // Without a settings service the ghost is wanted.
    const bool wanted = !settings || settings->getBool("ghost");
    // A track shorter than one pose is refused here because place takes poses - 1 of an unsigned
    // count, which would wrap at zero.
    if (!wanted || !recorder || recorder->replaying() || !best || best->ghost.size() < kPoseFloats) {
        gameObject().setActive(false);
        return;
    }
    auto decoded = game::decodeReplay(best->replay.data(), best->replay.size());
    if (!std::holds_alternative<game::RunRecording>(decoded)) {
        gameObject().setActive(false);
        return;
    }
    m_best = std::move(std::get<game::RunRecording>(decoded));
    // A copy, so the ghost does not lean on the store's record, which may change when this run is
    // offered at the finish.
    m_track = best->ghost;
    m_racing = true;
    dress();
    // stepOfEvent is negative for an event the run lacks; such a run is taken from its step 0.
    place(static_cast<double>(
        std::max<std::int64_t>(0, game::stepOfEvent(m_best.events, game::RunEventKind::EngineOn))));
}

// Copies of the chosen vehicle's drawn parts at their places on it, in the ghost's colour: no
// collider, no body.
void GhostCar::dress() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const auto car = static_cast<std::size_t>(MainMenu::carSelected);
    // A negative carSelected turns into a huge index in the cast above and fails this test as
    // well.
    rl::GameObject* jeep = car < gm->allJeeps.size() ? gm->allJeeps[car].get() : nullptr;
    if (!jeep) return;
    for (rl::GameObject* part : jeep->children()) {
        const auto* drawn = part->getComponent<rl::Renderer>();
        if (!drawn || drawn->mesh.empty()) continue;
        rl::GameObject& copy = engine().createObject("Ghost" + part->name(), &gameObject());
        // The copies hang under the ghost as the parts hang under the vehicle, so the local values
        // carry over unchanged and moving the ghost's object moves them all.
        copy.setLocalPosition(part->localPosition());
        copy.setLocalRotation(part->localRotation());
        copy.setLocalScale(part->localScale());
        auto& r = copy.addComponent<rl::Renderer>();
        r.mesh = drawn->mesh;
        r.setMaterial(rl::material("ghost", kGhostColour));
    }
}

void GhostCar::place(double ghostStep) {
    const std::size_t poses = m_track.size() / kPoseFloats;
    // Steps become a fractional pose index: with a pose every 5 steps, say, step 12 gives 2.4, so
    // i = 2, j = 3 and t = 0.4. Steps before the first pose or past the last are held at that end,
    // where i and j may be the same pose.
    const double at =
        std::clamp(ghostStep / RunRecorder::ghostStepInterval, 0.0, static_cast<double>(poses - 1));
    const auto i = static_cast<std::size_t>(at);
    const std::size_t j = std::min(i + 1, poses - 1);
    const auto t = static_cast<float>(at - static_cast<double>(i));
    auto position = [&](std::size_t k) {
        return rl::Vec3(m_track[k * 7], m_track[k * 7 + 1], m_track[k * 7 + 2]);
    };
    auto rotation = [&](std::size_t k) {
        // Quat takes w first, while the track holds it last.
        return rl::Quat(m_track[k * 7 + 6], m_track[k * 7 + 3], m_track[k * 7 + 4], m_track[k * 7 + 5]);
    };
    gameObject().setPosition(rl::lerpClamped(position(i), position(j), t));
    gameObject().setRotation(rl::slerpClamped(rotation(i), rotation(j), t));
}

void GhostCar::update() {
    const RunRecorder* recorder = RunRecorder::instance.get();
    if (!m_racing || !recorder) return;
    const game::RunRecording& now = recorder->run();
    const std::int64_t bestStart =
        std::max<std::int64_t>(0, game::stepOfEvent(m_best.events, game::RunEventKind::EngineOn));
    const std::int64_t myStart = game::stepOfEvent(now.events, game::RunEventKind::EngineOn);
    // Between steps by the share of the next one gathered: it glides as the vehicle does.
    const double stepSeconds = time().fixedDeltaTime;
    const double myStep = recorder->stepsDone() + engine().fixedStepPhase() / stepSeconds;
    // With the best run's engine on at step 100, ours at 140 and 200.25 steps done, the ghost
    // stands at 160.25. Until our engine is on it waits at the best run's starting step.
    place(myStart < 0 ? static_cast<double>(bestStart)
                      : static_cast<double>(bestStart) + myStep - static_cast<double>(myStart));
    showGaps();
}

// The first gate entry is the start line's; each later one is compared with the best run's same one.
void GhostCar::showGaps() {
    const RunRecorder* recorder = RunRecorder::instance.get();
    const game::RunRecording& now = recorder->run();
    const std::int64_t myStart = game::stepOfEvent(now.events, game::RunEventKind::EngineOn);
    const std::int64_t bestStart = game::stepOfEvent(m_best.events, game::RunEventKind::EngineOn);
    // Catches up on the gates noted since the last frame; m_gatesSeen is the index of the next
    // one. It is raised before the tests below, so a gate that cannot be compared is passed over
    // once and not tried again.
    for (;;) {
        const std::int64_t mine = game::stepOfEvent(now.events, game::RunEventKind::Checkpoint, m_gatesSeen);
        if (mine < 0) break;
        const std::int64_t theirs =
            game::stepOfEvent(m_best.events, game::RunEventKind::Checkpoint, m_gatesSeen);
        ++m_gatesSeen;
        if (m_gatesSeen == 1 || theirs < 0 || myStart < 0 || bestStart < 0 || mine < myStart) continue;
        // Each time counts from its own run's engine start: ours 700 - 100 = 600 steps against 660
        // - 120 = 540 is 60 steps, at 0.02 s each "+1.20 s".
        m_lastGap = static_cast<float>(static_cast<double>((mine - myStart) - (theirs - bestStart)) *
                                       time().fixedDeltaTime);
        if (rl::TextLabel* label = gapLabel.get()) {
            char text[32];
            std::snprintf(text, sizeof text, "%+.2f s", static_cast<double>(m_lastGap));
            label->text = text;
            label->gameObject().setActive(true);
        }
        // Unscaled time keeps the label up for the same real seconds whatever the time scale is.
        m_gapUntil = time().unscaledTime + gapShowSeconds;
    }
    // -1 means that no gap is up, so the label is hidden once and not each frame.
    if (m_gapUntil >= 0.0 && time().unscaledTime >= m_gapUntil) {
        m_gapUntil = -1.0;
        if (rl::TextLabel* label = gapLabel.get()) label->gameObject().setActive(false);
    }
}
