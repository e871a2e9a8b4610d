/*
 * Holds the playback logic of sounds and animated clips, and the class tables through which media
 * components are read and changed by name. A sound's state is worked out from the engine's
 * unscaled clock, while an animator advances its own time by the scaled frame delta and writes the
 * pose to its object. When a clip ends, the animator looks up its end event in the class tables of
 * the object's other behaviours.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/animator.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/type_desc.h"

namespace rl {
namespace {
Value activeOf(const Component& c) { return Value(c.gameObject().activeSelf()); }
// Returns false for a value that is not a bool and leaves the component as it was.
bool setEnabledOf(Component& c, const Value& v) {
    if (!v.isBool()) return false;
    c.setEnabled(v.asBool());
    return true;
}
}  // namespace

// ---- SoundSource ----
void SoundSource::play() {
    // Counts every request, even one ignored because the source is disabled or hidden; m_serial
    // below counts only real starts, so a restart shows even while the sound is already playing.
    ++m_plays;
    if (!enabled() || !gameObject().activeInHierarchy()) return;
    m_playing = true;
    m_startedAt = engine().time().unscaledTime;
    ++m_serial;
}

void SoundSource::stop() {
    ++m_stops;
    m_playing = false;
}

// Unscaled, so a sound keeps running its length while the game's time is slowed or frozen.
double SoundSource::playedSeconds() const { return engine().time().unscaledTime - m_startedAt; }

// Nothing here clears m_playing when a clip runs out; the end is worked out on each call. A 2
// second clip started at 10 reads as playing until 12, and a looping one until it is stopped,
// disabled or hidden.
bool SoundSource::isPlaying() const {
    if (!m_playing || !enabled() || !gameObject().activeInHierarchy()) return false;
    return loop || playedSeconds() < clip.seconds;
}

const ClassInfo& SoundSource::classInfo() {
    // Built once, on the first call, and shared by every instance, so the returned reference stays
    // valid.
    static const ClassInfo info =
        ClassBuilder<SoundSource>("SoundSource")
            .property("plays", [](SoundSource& s) { return Value(s.plays()); })
            .property("stops", [](SoundSource& s) { return Value(s.stops()); })
            .property("playing", [](SoundSource& s) { return Value(s.isPlaying()); })
            .property(
                "enabled", [](SoundSource& s) { return Value(s.enabled()); }, setEnabledOf)
            .build();
    return info;
}

// ---- Renderer ----
const ClassInfo& Renderer::classInfo() {
    // "material" gives the name of the first material, or an empty string when there are none.
    static const ClassInfo info =
        ClassBuilder<Renderer>("Renderer")
            .property(
                "material",
                [](Renderer& r) { return Value(r.materials.empty() ? std::string() : r.materials[0].name); })
            .field("materials", &Renderer::materials)
            .property(
                "enabled", [](Renderer& r) { return Value(r.enabled()); }, setEnabledOf)
            .build();
    return info;
}

// ---- ParticleEffect ----
const ClassInfo& ParticleEffect::classInfo() {
    static const ClassInfo info =
        ClassBuilder<ParticleEffect>("ParticleEffect")
            .field("startColor", &ParticleEffect::startColor)
            .field("emitting", &ParticleEffect::emitting)
            .field("rate", &ParticleEffect::rate)
            .property(
                "enabled", [](ParticleEffect& p) { return Value(p.enabled()); }, setEnabledOf)
            .build();
    return info;
}

// ---- Camera ----
const ClassInfo& Camera::classInfo() {
    static const ClassInfo info =
        ClassBuilder<Camera>("Camera")
            .property("active", activeOf)
            .property(
                "enabled", [](Camera& c) { return Value(c.enabled()); }, setEnabledOf)
            .build();
    return info;
}

// ---- Animator ----
const ClassInfo& Animator::classInfo() {
    // Names Behaviour's table as the base, so a walk up the base links reaches its entries too.
    static const ClassInfo info =
        ClassBuilder<Animator>("Animator", &Behaviour::classInfo())
            .property(
                "controller",
                [](Animator& a) { return Value(a.controller() ? a.controller()->name : std::string()); })
            .property("playTime", [](Animator& a) { return Value(a.playTime()); })
            .property("finished", [](Animator& a) { return Value(a.finished()); })
            .build();
    return info;
}

// Poses the object at once, without waiting for the next update. A null clip is accepted and
// leaves the object where it is.
void Animator::setController(const AnimatorController& controller) {
    m_clip = controller.clip;
    m_time = 0.0;
    m_finished = false;
    applyPose();
}

void Animator::onEnable() {
    // Shown again: the clip plays from its start, as a state machine re-entering its default state.
    m_time = 0.0;
    m_finished = false;
    applyPose();
}

void Animator::update() {
    if (!m_clip || m_finished) return;
    m_time += time().deltaTime;
    if (m_time >= m_clip->duration) {
        // Clamped so the final pose is taken at the exact end: a 3 second clip at 2.99 with a 0.02
        // step would otherwise stand at 3.01.
        m_time = m_clip->duration;
        // Set before the event is sent: an operation that gives this animator a new clip resets
        // the flag, and setting it afterwards would stop that clip.
        m_finished = true;
        applyPose();
        if (!m_clip->endEvent.empty()) {
            GameObject& object = gameObject();
            // Weak handles, collected first: an operation may add components or destroy a later
            // target, whose handle then reads null and is skipped.
            std::vector<Handle<Behaviour>> targets;
            for (const auto& c : object.components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this) targets.emplace_back(b);
            // A copy, since an operation may replace m_clip and free the clip that owns the
            // string.
            const std::string event = m_clip->endEvent;
            for (auto& h : targets)
                if (Behaviour* b = h.get())
                    if (const OperationInfo* op = b->type().findOperation(event); op && op->arity == 0)
                        op->call(static_cast<Component*>(b), {});
        }
        return;
    }
    applyPose();
}

void Animator::applyPose() {
    if (!m_clip || m_clip->keys.empty()) return;
    const auto& keys = m_clip->keys;
    // Before the first key its pose is held, so a clip may start with a key later than 0.
    if (m_time <= keys.front().time) {
        gameObject().setLocalPosition(keys.front().position);
        gameObject().setLocalRotation(keys.front().rotation);
        return;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (m_time <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            // Here m_time is past a.time and at most b.time. With keys at 1 and 3 seconds, a time
            // of 1.5 gives t = 0.25.
            const float t = static_cast<float>((m_time - a.time) / std::max(1e-9, b.time - a.time));
            gameObject().setLocalPosition(a.position + (b.position - a.position) * t);
            gameObject().setLocalRotation(glm::normalize(glm::slerp(a.rotation, b.rotation, t)));
            return;
        }
    }
    // Past the last key its pose is held, as when the clip's duration outlasts its keys.
    gameObject().setLocalPosition(keys.back().position);
    gameObject().setLocalRotation(keys.back().rotation);
}

}  // namespace rl
