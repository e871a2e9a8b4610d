#pragma once
// An animator plays one clip on its object (a camera flight): keyframed position and rotation, and
// at the clip's end an end event that calls the operation of that name on the object's behaviours.

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

#include <memory>
#include <string>
#include <vector>

namespace rl {

class Animator : public Behaviour {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    // Giving a clip restarts it from the beginning.
    void setController(const AnimatorController& controller);
    const std::shared_ptr<const AnimationClip>& controller() const { return m_clip; }
    double playTime() const { return m_time; }
    bool finished() const { return m_finished; }

protected:
    void onEnable() override;
    void update() override;

private:
    void applyPose();
    std::shared_ptr<const AnimationClip> m_clip;
    double m_time = 0.0;
    bool m_finished = false;
};

}  // namespace rl
