#pragma once
// Dresses the level's vehicle when the level starts: the paint chosen in the shop on its body (vehicles
// 1 to 3) and the chosen tyre-smoke colour on its smoke effect and that effect's first child.
// Addressed by name from scenes and scenarios: keep the spellings.

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/media/renderer.h"

#include <vector>

class GamePlayJeepSelect : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // ---- set in the scene, in declaration order ----
    std::vector<rl::Handle<rl::Renderer>> allJeepMeshColor;  // body renderer of the level's vehicle 1..3
    std::vector<rl::Material> alljeepscolors;                // twelve paints of vehicle 1, as in the showroom
    std::vector<rl::Material> alljeepscolors1;               // twelve paints of vehicle 2
    std::vector<rl::Material> alljeepscolors2;               // twelve paints of vehicle 3
    rl::Handle<rl::GameObject>
        smokeparticlescolorchange;           // the driven vehicle's tyre smoke; child 0 smokes too
    std::vector<rl::Color> jeepsmokecolors;  // six smoke colours, index = smoke number, as in the shop

    // Puts the saved paint of the chosen vehicle (`MainMenu.carSelected`) on its body renderer's first
    // material; a missing or unknown value leaves the scene's look.
    void jeepcolormatselectedGP();
    // Colours the tyre smoke and its first child with the chosen vehicle's saved smoke colour.
    void changesmokecolorGP();

protected:
    void start() override;

private:
    std::vector<rl::Material> meshmat;  // working copy of the body renderer's materials
};
