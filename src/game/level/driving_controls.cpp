/*
 * Keeps the on-screen driving controls in line with two settings: the steering mode, a static
 * number from 0 to 3, and the layout, 0 or 1, kept in the preferences. The two setters only record
 * a choice; update() reads both settings afresh and applies them to visibility, positions and
 * selector sprites before reading the input. start() must run first, because it copies the
 * positions that update() moves the controls to.
 */
#include "game/level/driving_controls.h"

#include "game/level/game_manager.h"
#include "game/state/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"
#include "platform/store/preference_store.h"

const rl::ClassInfo& DrivingControls::classInfo() {
    using D = DrivingControls;
    // Built on the first call and shared afterwards. The strings repeat the members' spellings,
    // rigntbtnTransform included, so a renamed member needs its string considered separately: code
    // and data that address the field by name depend on the string.
    static const rl::ClassInfo info =
        rl::ClassBuilder<D>("DrivingControls", &rl::vehicle::TouchControls::classInfo())
            .field("leftbtnTransform", &D::leftbtnTransform)
            .field("rigntbtnTransform", &D::rigntbtnTransform)
            .field("racebtnTransform", &D::racebtnTransform)
            .field("brakebtnTransform", &D::brakebtnTransform)
            .field("handbrakebtnTransform", &D::handbrakebtnTransform)
            .field("steeringTransform", &D::steeringTransform)
            .field("joystickTransform", &D::joystickTransform)
            .field("leftbtnTransformold", &D::leftbtnTransformold)
            .field("rigntbtnTransformold", &D::rigntbtnTransformold)
            .field("racebtnTransformold", &D::racebtnTransformold)
            .field("brakebtnTransformold", &D::brakebtnTransformold)
            .field("handbrakebtnTransformold", &D::handbrakebtnTransformold)
            .field("steeringTransformold", &D::steeringTransformold)
            .field("joystickTransformold", &D::joystickTransformold)
            .field("leftbtnnew", &D::leftbtnnew)
            .field("rightbtnnew", &D::rightbtnnew)
            .field("racebtnnew", &D::racebtnnew)
            .field("breakbtnnew", &D::breakbtnnew)
            .field("handbreaknew", &D::handbreaknew)
            .field("steeringwheelnew", &D::steeringwheelnew)
            .field("joysticknew", &D::joysticknew)
            .field("leftbtnnewold", &D::leftbtnnewold)
            .field("rightbtnnewold", &D::rightbtnnewold)
            .field("racebtnnewold", &D::racebtnnewold)
            .field("breakbtnnewold", &D::breakbtnnewold)
            .field("handbreaknewold", &D::handbreaknewold)
            .field("steeringwheelnewold", &D::steeringwheelnewold)
            .field("joysticknewold", &D::joysticknewold)
            .field("leftcontrolbutton", &D::leftcontrolbutton)
            .field("rightcontrolbutton", &D::rightcontrolbutton)
            .field("leftcontrolselected", &D::leftcontrolselected)
            .field("leftcontrolselectedOLD", &D::leftcontrolselectedOLD)
            .field("rightcontrolselected", &D::rightcontrolselected)
            .field("rightcontrolselectedOLD", &D::rightcontrolselectedOLD)
            .field("leftrightbtn", &D::leftrightbtn)
            .field("tiltcontrolbtn", &D::tiltcontrolbtn)
            .field("steeringwheelbtn", &D::steeringwheelbtn)
            .field("joystickbtn", &D::joystickbtn)
            .field("leftrightcontrolselected", &D::leftrightcontrolselected)
            .field("tiltcontrolselected", &D::tiltcontrolselected)
            .field("steeringcontrolselected", &D::steeringcontrolselected)
            .field("joystickcontrolselected", &D::joystickcontrolselected)
            .field("leftrightcontrolselectedOLD", &D::leftrightcontrolselectedOLD)
            .field("tiltcontrolselectedOLD", &D::tiltcontrolselectedOLD)
            .field("steeringcontrolselectedOLD", &D::steeringcontrolselectedOLD)
            .field("joystickcontrolselectedOLD", &D::joystickcontrolselectedOLD)
            .op("SetMobileController", &D::SetMobileController)
            .op("setLeftRightControl", &D::setLeftRightControl)
            .build();
    return info;
}

// Marker positions are sampled once, here. Moving a marker later does not change where update()
// puts the control. The members ending in "old" serve layout 0, the others layout 1.
void DrivingControls::start() {
    // An unset marker yields the zero vector instead of a null access, and update() will then
    // place that control at zero.
    auto at = [](const rl::Handle<rl::GameObject>& marker) {
        return marker ? marker->position() : rl::Vec3(0.0f);
    };
    leftbtnnew = at(leftbtnTransform);
    rightbtnnew = at(rigntbtnTransform);
    racebtnnew = at(racebtnTransform);
    breakbtnnew = at(brakebtnTransform);
    handbreaknew = at(handbrakebtnTransform);
    steeringwheelnew = at(steeringTransform);
    joysticknew = at(joystickTransform);
    leftbtnnewold = at(leftbtnTransformold);
    rightbtnnewold = at(rigntbtnTransformold);
    racebtnnewold = at(racebtnTransformold);
    breakbtnnewold = at(brakebtnTransformold);
    handbreaknewold = at(handbrakebtnTransformold);
    steeringwheelnewold = at(steeringTransformold);
    joysticknewold = at(joystickTransformold);
}

// Modes as update() applies them: 0 left and right buttons, 1 tilt, 2 steering wheel, 3 joystick.
// Any other number is dropped before the click sounds, leaving the mode as it was.
void DrivingControls::SetMobileController(int type) {
    if (type < 0 || type > 3) return;
    // The sound is optional: without a GameManager the choice is still recorded.
    if (GameManager* gm = GameManager::instance.get()) gm->playSound(GameManager::ClickSound);
    rl::vehicle::ControlSettings::controlType = type;
}

// The argument is not the stored value: choice 1 stores 1 and choice 2 stores 0. update() compares
// against the stored 0 and 1, so both places must change together.
void DrivingControls::setLeftRightControl(int choice) {
    if (choice != 1 && choice != 2) return;
    if (GameManager* gm = GameManager::instance.get()) gm->playSound(GameManager::ClickSound);
    engine().prefs().setInt(game::keys::ControlSet, choice == 1 ? 1 : 0);
}

// Shows or hides only when the state differs, so no hook runs for nothing.
void DrivingControls::showOnly(rl::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->setActive(shown);
}

// The order is layout sprites, visibility, positions, mode sprites, then input. Both settings are
// read once at the top, so a single pass works with one consistent pair of values.
void DrivingControls::update() {
    const int t = rl::vehicle::ControlSettings::controlType;
    const int layout = engine().prefs().getInt(game::keys::ControlSet);
    // Turns a component handle into its game object, or null when unset. showOnly() and move()
    // both accept that null, so a scene may leave out controls.
    auto object = [](auto& handle) -> rl::GameObject* { return handle ? &handle->gameObject() : nullptr; };
    auto move = [&](auto& handle, const rl::Vec3& to) {
        if (rl::GameObject* o = object(handle)) o->setPosition(to);
    };

    // A stored layout other than 0 or 1 matches neither branch here nor the position block below,
    // so sprites and positions stay as they were.
    if (layout == 0) {
        if (leftcontrolbutton) leftcontrolbutton->sprite = leftcontrolselected;
        if (rightcontrolbutton) rightcontrolbutton->sprite = rightcontrolselectedOLD;
    } else if (layout == 1) {
        if (rightcontrolbutton) rightcontrolbutton->sprite = rightcontrolselected;
        if (leftcontrolbutton) leftcontrolbutton->sprite = leftcontrolselectedOLD;
    }

    const bool nos = canUseNos;
    switch (t) {
        case 0:
            // Of the four modes only this one writes tilt; the other cases leave its value alone.
            rl::vehicle::ControlSettings::tilt = 0.0f;
            showOnly(object(steeringWheel), false);
            showOnly(object(NOSButton), nos);
            showOnly(object(joystick), false);
            showOnly(object(leftButton), true);
            showOnly(object(rightButton), true);
            break;
        case 1:
            showOnly(object(steeringWheel), false);
            showOnly(object(NOSButton), nos);
            showOnly(object(joystick), false);
            showOnly(object(leftButton), false);
            showOnly(object(rightButton), false);
            break;
        case 2:
            showOnly(object(steeringWheel), true);
            // The wheel mode uses a separate button: NOSButton is hidden whatever canUseNos says,
            // and NOSButtonSteeringWheel follows the flag instead.
            showOnly(object(NOSButton), false);
            showOnly(object(NOSButtonSteeringWheel), nos);
            showOnly(object(joystick), false);
            showOnly(object(leftButton), false);
            showOnly(object(rightButton), false);
            break;
        case 3:
            showOnly(object(steeringWheel), false);
            showOnly(object(NOSButton), nos);
            showOnly(object(joystick), true);
            showOnly(object(leftButton), false);
            showOnly(object(rightButton), false);
            break;
        // The mode is a static that can be written without passing through SetMobileController. A
        // number outside 0 to 3 leaves visibility unchanged.
        default:
            break;
    }

    const bool l1 = layout == 1;
    if (layout == 0 || layout == 1) {
        // Both pedals move in every mode; the switch below places only the controls that the
        // current mode uses.
        move(brakeButton, l1 ? breakbtnnew : breakbtnnewold);
        move(gasButton, l1 ? racebtnnew : racebtnnewold);
        switch (t) {
            case 0:
                move(leftButton, l1 ? leftbtnnew : leftbtnnewold);
                move(rightButton, l1 ? rightbtnnew : rightbtnnewold);
                move(handbrakeButton, l1 ? handbreaknew : handbreaknewold);
                break;
            // In layout 1 the brake pedal stands at breakbtnnew, so the handbrake goes to
            // breakbtnnewold; in layout 0 the two places are swapped. Using the same choice as for
            // the pedal would put both controls on one spot.
            case 1:
                // With tilt steering the handbrake takes the brake pedal's place of the other layout.
                move(handbrakeButton, l1 ? breakbtnnewold : breakbtnnew);
                break;
            case 2:
                move(handbrakeButton, l1 ? handbreaknew : handbreaknewold);
                move(steeringWheel, l1 ? steeringwheelnew : steeringwheelnewold);
                break;
            case 3:
                move(handbrakeButton, l1 ? handbreaknew : handbreaknewold);
                move(joystick, l1 ? joysticknew : joysticknewold);
                break;
            default:
                break;
        }
    }

    // One comparison per selector button means at most one shows its selected sprite, and choosing
    // a mode needs no separate step to reset the previous button.
    if (leftrightbtn) leftrightbtn->sprite = t == 0 ? leftrightcontrolselected : leftrightcontrolselectedOLD;
    if (tiltcontrolbtn) tiltcontrolbtn->sprite = t == 1 ? tiltcontrolselected : tiltcontrolselectedOLD;
    if (steeringwheelbtn)
        steeringwheelbtn->sprite = t == 2 ? steeringcontrolselected : steeringcontrolselectedOLD;
    if (joystickbtn) joystickbtn->sprite = t == 3 ? joystickcontrolselected : joystickcontrolselectedOLD;

    // Comes last, once this frame's visibility and positions have been applied.
    readInputs();
}
