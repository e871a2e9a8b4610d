#pragma once
// The paint and smoke shop of the showroom: previews and purchases of paints (vehicles 1 to 3) and
// tyre-smoke colours (every vehicle), the owned-item ticks, the smoke view with its camera glide,
// and the two timed notices of a purchase that cannot be made.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "game/customization/shop_prices.h"
#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"
#include "platform/store/store_keys.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class JeepColorSettings : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    using Objects = std::vector<rl::Handle<rl::GameObject>>;
    using Images = std::vector<rl::Handle<rl::Image>>;

    // ---- set in the scene, in declaration order ----
    rl::Handle<rl::GameObject> colorsPanel;                  // paint panel of vehicle 1
    rl::Handle<rl::GameObject> colorsPanel1;                 // paint panel of vehicle 2
    rl::Handle<rl::GameObject> colorsPanel2;                 // paint panel of vehicle 3
    rl::Handle<rl::GameObject> watchvideolesscashjeepcolor;  // the not-enough-coins notice
    rl::Handle<rl::GameObject> jeepunlockfirstpanel;         // the unlock-first notice
    std::vector<rl::Handle<rl::Renderer>> allJeepMeshColor;  // body renderer of showroom vehicle 1..3
    std::vector<rl::Material> alljeepscolors;   // twelve paints of vehicle 1, index = paint number
    std::vector<rl::Material> alljeepscolors1;  // twelve paints of vehicle 2
    std::vector<rl::Material> alljeepscolors2;  // twelve paints of vehicle 3
    rl::Handle<rl::TextLabel> colorbuyprice;    // paint price of vehicle 1: "100".."600" or "selected"
    rl::Handle<rl::TextLabel> colorbuyprice1;   // paint price of vehicle 2
    rl::Handle<rl::TextLabel> colorbuyprice2;   // paint price of vehicle 3
    rl::Sprite tickimageforcolorselected;       // put on the status image of an owned item
    Images allcolorjeeplockimage;               // status image of each of vehicle 1's twelve paint buttons
    Images allcolorjeeplockimage1;              // ... of vehicle 2
    Images allcolorjeeplockimage2;              // ... of vehicle 3
    Images smokejeeplockimage;                  // status image of each of vehicle 1's six smoke buttons
    Images smokejeeplockimage1;                 // ... of vehicle 2
    Images smokejeeplockimage2;                 // ... of vehicle 3
    Images smokejeeplockimage3;                 // ... of vehicle 4
    Images smokejeeplockimage4;                 // ... of vehicle 5
    static bool lerpcambool;                    // the showroom is in its smoke view
    rl::Handle<rl::GameObject> lerpObjSmoke;    // the camera pose the smoke view glides to
    rl::Handle<rl::GameObject> mainCamera;      // the showroom camera, a child of the rig
    rl::Handle<rl::GameObject> mainCamParent;   // the rig carrying the vehicle camera controller
    Objects alljeepselectionGUI;  // the showroom's vehicle-selection controls, hidden in smoke view
    Objects car1wheels, car2wheels, car3wheels, car4wheels, car5wheels;  // wheels 0 and 1 of each vehicle
    Objects car1wheelsmoke, car2wheelsmoke, car3wheelsmoke, car4wheelsmoke,
        car5wheelsmoke;                               // two effects each
    rl::Handle<rl::GameObject> smokeselectionpanel;   // smoke panel of vehicle 1
    rl::Handle<rl::GameObject> smokeselectionpanel1;  // ... of vehicle 2
    rl::Handle<rl::GameObject> smokeselectionpanel2;  // ... of vehicle 3
    rl::Handle<rl::GameObject> smokeselectionpanel3;  // ... of vehicle 4
    rl::Handle<rl::GameObject> smokeselectionpanel4;  // ... of vehicle 5
    rl::Handle<rl::Button> paintbtn;                  // opens the paint panel; not pressable in smoke view
    rl::Handle<rl::Button> smokebtn;                  // switches the smoke view
    rl::Handle<rl::TextLabel> smokebuytextshow1, smokebuytextshow2, smokebuytextshow3, smokebuytextshow4,
        smokebuytextshow5;                   // smoke price of vehicle 1..5: "100".."300" or "selected"
    std::vector<rl::Color> jeep1smokecolor;  // six smoke colours for every vehicle, index = smoke number

    static void resetStatics();

    // ---- paint shop ----
    // Previews paint i (0..11) on the shown vehicle and shows its price.
    void jeepcolorsettings(int i);
    // Buys the last previewed paint for the shown vehicle (or chooses its free paint).
    void buycolorjeep1();

    // ---- smoke shop ----
    // Previews smoke colour indexbtn (0..5) on the shown vehicle's wheel smoke and shows its price.
    void smokeselection(int indexbtn);
    // Buys the last previewed smoke colour for the shown vehicle (or chooses smoke 0).
    void buysmokealljeep();

    // ---- screen ----
    // "colorjeepbtn", "closecolorrewardpanel", "closeunlockjeeppanel" or "smokebtnclick"; others do nothing.
    void alljeepchar(std::string charporp);
    // Hides every paint and smoke panel.
    void showcolorpanels();

    static constexpr double NoticeSeconds = 2.0;  // a notice stays up this long after its first showing

protected:
    void start() override;
    void update() override;

private:
    // The notices: show schedules the hide NoticeSeconds later; hide cancels every pending hide.
    void showandhiderewardedvideopanel();
    void hidepanelrewardedvideof();
    void showandhiderewardedvideopanelffff();
    void hidepanelrewardedvideofffff();
    void hideselectiongui();
    void showselectiongui();

    void smokeViewOn();
    void smokeViewOff();
    void toggleShownPaintPanel();
    void glideCamera();
    void markOwned();
    void setVehicleCameraController(bool on);

    // The fields of vehicle number v (1-based); null outside the vehicles that have them.
    rl::GameObject* paintPanel(int v) const;
    const std::vector<rl::Material>* palette(int v) const;
    rl::TextLabel* paintLabel(int v) const;
    const Images* paintImages(int v) const;
    rl::GameObject* smokePanel(int v) const;
    rl::TextLabel* smokeLabel(int v) const;
    const Images* smokeImages(int v) const;
    const Objects* wheels(int v) const;
    const Objects* wheelSmoke(int v) const;

    // Store handles, resolved once so that the per-frame refresh reads by index.
    struct Keys {
        rl::IntKey totalScore;
        std::array<rl::IntKey, game::VehicleCount> unlockCar;  // entry 0 unused: vehicle 1 has no key
        // "jeep{v}color{p}", then "colorjeep", "colorjeep1", "colorjeep2"
        std::array<std::array<rl::IntKey, game::shop::PaintCount>, game::shop::PaintedVehicles> paintOwned;
        std::array<rl::StrKey, game::shop::PaintedVehicles> chosenPaint;
        // "jeep{v}smoke{s}", then "smokejeep" .. "smokejeep4"
        std::array<std::array<rl::IntKey, game::shop::SmokeCount>, game::VehicleCount> smokeOwned;
        std::array<rl::StrKey, game::VehicleCount> chosenSmoke;
    };
    Keys& keys();
    bool owned(rl::IntKey ownedKey, bool isFree);
    bool paintOwned(int v, int p);
    bool smokeOwned(int v, int s);

    // A paint or a smoke colour of vehicle v as the one purchase flow sees it.
    struct ShopItem {
        rl::StrKey chosenKey;  // the vehicle's chosen paint or smoke
        rl::IntKey ownedKey;   // this item's ownership
        std::string value;     // what the chosen key holds once this item is chosen
        bool isFree = false;   // the vehicle's free item: chosen at no cost, owned while its key is 0
        int price = 0;         // coins for a paid item
        rl::TextLabel* label = nullptr;  // the vehicle's price label; may be null
    };
    ShopItem paintItem(int v, int p);
    ShopItem smokeItem(int v, int s);
    void showPrice(const ShopItem& item);
    // Chooses a free item, or buys a paid one when the coins and the unlock allow, else opens a notice.
    void buy(int v, const ShopItem& item);
    // 2 = the vehicle is unlocked; vehicle 1 needs no key and reads 2.
    int unlockValue(int v);

    std::vector<rl::Material> meshmat;  // working copy of a body renderer's materials
    std::int32_t indexcolor = 0;        // paint last previewed, 0..11
    std::int32_t indexsmoke = 0;        // smoke colour last previewed, 0..5

    Keys m_keys;
    bool m_keysResolved = false;
};
