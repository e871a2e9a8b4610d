/*
 * Collects the descriptions that component classes return from classInfo() and adds them to
 * rl::ClassRegistry, so that paths can name those components. The public function first runs a
 * file-local helper for the engine and vehicle components, then adds the game's own behaviours.
 * The classes describe themselves, listing their fields and operations in their own classInfo();
 * the code here decides which of them are added and in what order. It keeps no state of its own:
 * the result is what the registry holds afterwards.
 */
#include "game/game_classes.h"

#include "game/ads/all_ads_functions.h"
#include "game/ads/all_ads_initialize.h"
#include "game/customization/gameplay_jeep_select.h"
#include "game/customization/jeep_color_settings.h"
#include "game/customization/price_coin.h"
#include "game/level/camera_tutorial_animation.h"
#include "game/level/destroy_particles.h"
#include "game/level/driving_controls.h"
#include "game/level/explosion_finish.h"
#include "game/level/game_manager.h"
#include "game/level/label_pop.h"
#include "game/level/level_fail_code_for_jeep.h"
#include "game/level/level_reward_count.h"
#include "game/level/magnet_aura.h"
#include "game/level/pe_destory_timed.h"
#include "game/level/player_game_play.h"
#include "game/level/respawn_panel_timer.h"
#include "game/level/scrolling_textures.h"
#include "game/level/stars_catchingf.h"
#include "game/level/stars_rotation.h"
#include "game/level/vehicle_spawner.h"
#include "game/level/wheels_rotation.h"
#include "game/menu/binding_hint.h"
#include "game/menu/daily_reward_ui.h"
#include "game/menu/daily_rewards.h"
#include "game/menu/daily_rewards_interface.h"
#include "game/menu/loading.h"
#include "game/menu/loading_bar.h"
#include "game/menu/main_menu.h"
#include "game/menu/player_notice.h"
#include "game/menu/scroll_rect.h"
#include "game/menu/settings_page.h"
#include "game/menu/share_app_link.h"
#include "game/menu/showroom_turntable.h"
#include "game/menu/spend_countdown.h"
#include "game/menu/time_server_notice.h"
#include "game/replay/ghost_car.h"
#include "game/replay/level_map_records.h"
#include "game/replay/run_recorder.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/collider.h"
#include "platform/engine/media/animator.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/reflect.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text_label.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/scene/shape_collider.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/touch_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_visuals.h"

namespace game {

namespace {
// Components of the engine and the vehicle package that paths name (`...WheelsRotation.enabled`,
// `...SoundSource.plays`).
void registerPlatformClasses() {
    // The braced list is built in full before the loop body first runs, so all these descriptions
    // exist by the time the first one is added. The list holds addresses because an initializer
    // list cannot hold references; that relies on classInfo() returning a reference to an object
    // that outlives the loop, never to a temporary. The elements must also share one pointer type,
    // or the list's type cannot be deduced.
    for (const rl::ClassInfo* info : {&rl::Behaviour::classInfo(),
                                      &rl::Collider::classInfo(),
                                      &rl::TextLabel::classInfo(),
                                      &rl::Button::classInfo(),
                                      &rl::Slider::classInfo(),
                                      &rl::Image::classInfo(),
                                      &rl::SoundSource::classInfo(),
                                      &rl::Renderer::classInfo(),
                                      &rl::ParticleEffect::classInfo(),
                                      &rl::Camera::classInfo(),
                                      &rl::Animator::classInfo(),
                                      &rl::physics::RigidBody::classInfo(),
                                      &rl::physics::ShapeCollider::classInfo(),
                                      &rl::vehicle::VehicleController::classInfo(),
                                      &rl::vehicle::FollowCamera::classInfo(),
                                      &rl::vehicle::Dashboard::classInfo(),
                                      &rl::vehicle::TouchControls::classInfo(),
                                      &rl::vehicle::SteeringWheelControl::classInfo(),
                                      &rl::vehicle::JoystickControl::classInfo(),
                                      &rl::vehicle::WheelVisuals::classInfo()})
        rl::ClassRegistry::add(*info);
}
}  // namespace

// The classInfo() functions shown with this code return a function-local static, built on the
// first call and kept until the program ends. A second run of this function therefore passes the
// registry the same objects for them, not fresh copies.
void registerGameClasses() {
    registerPlatformClasses();
    // Adding a derived class does not depend on its base having been added earlier.
    // DrivingControls::classInfo(), for example, calls TouchControls::classInfo() while building
    // its own description, so the base description exists whatever the order of the lists.
    for (const rl::ClassInfo* info :
         {&DrivingControls::classInfo(), &StarsCatchingf::classInfo(), &StarsRotation::classInfo(),
          &WheelsRotation::classInfo(), &ScrollingTextures::classInfo(), &ExplosionFinish::classInfo(),
          &DestroyParticles::classInfo(), &PEDestoryTimed::classInfo(), &CameraTutorialAnimation::classInfo(),
          &LevelFailCodeForJeep::classInfo(), &RespawnPanelTimer::classInfo(), &SettingsPage::classInfo(),
          &BindingHint::classInfo()})
        rl::ClassRegistry::add(*info);
    // From here the classes are added one call at a time, with the same effect as the loop above:
    // one add for one class. A new behaviour needs a line like these and its header among the
    // includes, since the call needs the full class declaration.
    rl::ClassRegistry::add(GameManager::classInfo());
    rl::ClassRegistry::add(MainMenu::classInfo());
    rl::ClassRegistry::add(ShowroomTurntable::classInfo());
    rl::ClassRegistry::add(LabelPop::classInfo());
    // The class name is written without a namespace although this function is inside game:
    // PriceCoin is declared at global scope, and lookup continues outwards until it finds it.
    rl::ClassRegistry::add(PriceCoin::classInfo());
    rl::ClassRegistry::add(SpendCountdown::classInfo());
    rl::ClassRegistry::add(MagnetAura::classInfo());
    rl::ClassRegistry::add(loading::classInfo());
    rl::ClassRegistry::add(PlayerNotice::classInfo());
    rl::ClassRegistry::add(ShareAppLink::classInfo());
    rl::ClassRegistry::add(LoadingBar::classInfo());
    rl::ClassRegistry::add(PlayerGamePlay::classInfo());
    rl::ClassRegistry::add(JeepColorSettings::classInfo());
    rl::ClassRegistry::add(GamePlayJeepSelect::classInfo());
    rl::ClassRegistry::add(LevelRewardCount::classInfo());
    rl::ClassRegistry::add(VehicleSpawner::classInfo());
    rl::ClassRegistry::add(AllAdsInitialize::classInfo());
    rl::ClassRegistry::add(AllAdsFunctions::classInfo());
    rl::ClassRegistry::add(DailyRewardsCore::classInfo());
    rl::ClassRegistry::add(DailyRewards::classInfo());
    rl::ClassRegistry::add(DailyRewardsInterface::classInfo());
    rl::ClassRegistry::add(DailyRewardUI::classInfo());
    rl::ClassRegistry::add(ScrollRect::classInfo());
    rl::ClassRegistry::add(TimeServerNotice::classInfo());
    rl::ClassRegistry::add(RunRecorder::classInfo());
    rl::ClassRegistry::add(LevelMapRecords::classInfo());
    rl::ClassRegistry::add(GhostCar::classInfo());
}

}  // namespace game
