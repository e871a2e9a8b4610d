/*
 * Builds two things for a scene: a tagged camera at a given pose, and a hidden message panel on
 * its own canvas with the PlayerNotice component that points at it.
 */
#include "content/scenes/common_objects.h"

#include "content/scenes/ui_builder.h"
#include "game/menu/player_notice.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/camera.h"

namespace rl::content {

rl::GameObject& addMainCamera(rl::Engine& engine, const rl::Vec3& position, const rl::Quat& rotation) {
    auto& camera = engine.createObject("Main Camera");
    // The showroom's camera rig looks the camera up by this tag, and would add a second camera if
    // it found none.
    camera.setTag("MainCamera");
    camera.setPosition(position);
    camera.setRotation(rotation);
    camera.addComponent<rl::Camera>();
    return camera;
}

void addPlayerNotice(rl::Engine& engine) {
    // The component sits on an object of its own, not on the panel or its canvas, so hiding the
    // panel does not deactivate the object that has to show it again.
    GameObject& manager = engine.createObject("PlayerNoticeManager");
    PlayerNotice& notice = manager.addComponent<PlayerNotice>();
    GameObject& canvas = ui::canvas(engine, "NoticeCanvas");
    GameObject& panel = ui::panel(engine, canvas,
                                  {.name = "PlayerNoticePanel",
                                   .background = {0.1f, 0.13f, 0.18f, 0.97f},
                                   .shown = false,
                                   .at = {640.0f, 360.0f},
                                   .size = {980.0f, 150.0f}});
    notice.panel = &panel;
    notice.label = &ui::label(engine, panel,
                              {.name = "PlayerNoticeText",
                               .at = {640.0f, 360.0f},
                               .size = {940.0f, 120.0f},
                               .text = PlayerNotice::LevelNotLoaded,
                               .fontSize = 32.0f});
}

}  // namespace rl::content
