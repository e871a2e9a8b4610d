#pragma once
// The level's on-screen driving controls: the package's controls plus the choice of steering method,
// the two button layouts stored as "controlSet", and the selected pictures of the selector buttons.
// Addressed by name: keep the spellings.

#include "platform/engine/assets.h"
#include "platform/engine/math.h"
#include "platform/vehicle/touch_controls.h"

class DrivingControls : public rl::vehicle::TouchControls {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Layout markers: layout 1, then layout 0 ("old").
    rl::Handle<rl::GameObject> leftbtnTransform, rigntbtnTransform, racebtnTransform, brakebtnTransform,
        handbrakebtnTransform, steeringTransform, joystickTransform;
    rl::Handle<rl::GameObject> leftbtnTransformold, rigntbtnTransformold, racebtnTransformold,
        brakebtnTransformold, handbrakebtnTransformold, steeringTransformold, joystickTransformold;
    // Positions captured from the markers at start.
    rl::Vec3 leftbtnnew{0.0f}, rightbtnnew{0.0f}, racebtnnew{0.0f}, breakbtnnew{0.0f}, handbreaknew{0.0f},
        steeringwheelnew{0.0f}, joysticknew{0.0f};
    rl::Vec3 leftbtnnewold{0.0f}, rightbtnnewold{0.0f}, racebtnnewold{0.0f}, breakbtnnewold{0.0f},
        handbreaknewold{0.0f}, steeringwheelnewold{0.0f}, joysticknewold{0.0f};

    rl::Handle<rl::Button> leftcontrolbutton, rightcontrolbutton;
    rl::Sprite leftcontrolselected, leftcontrolselectedOLD, rightcontrolselected, rightcontrolselectedOLD;
    rl::Handle<rl::Button> leftrightbtn, tiltcontrolbtn, steeringwheelbtn, joystickbtn;
    rl::Sprite leftrightcontrolselected, tiltcontrolselected, steeringcontrolselected,
        joystickcontrolselected;
    rl::Sprite leftrightcontrolselectedOLD, tiltcontrolselectedOLD, steeringcontrolselectedOLD,
        joystickcontrolselectedOLD;

    void SetMobileController(int type);
    void setLeftRightControl(int choice);

protected:
    void start() override;
    void update() override;

private:
    void showOnly(rl::GameObject* object, bool shown);
};
