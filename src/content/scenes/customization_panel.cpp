#include "content/scenes/customization_panel.h"

#include "content/scenes/common_objects.h"
#include "content/scenes/showroom_stage.h"
#include "content/scenes/ui_builder.h"
#include "content/vehicles/palettes.h"
#include "content/vehicles/vehicle_catalogue.h"
#include "content/vehicles/vehicle_looks.h"
#include "game/customization/jeep_color_settings.h"
#include "game/customization/price_coin.h"
#include "game/customization/shop_prices.h"
#include "game/level/wheels_rotation.h"
#include "game/menu/main_menu.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/vehicle/follow_camera.h"

#include <functional>
#include <string>
#include <vector>

namespace rl::content {
namespace {

using ui::button;
using ui::image;
using ui::label;
using ui::panel;
using Objects = JeepColorSettings::Objects;
using Images = JeepColorSettings::Images;
using Cmd = MainMenu::forBtns;

constexpr Color kShopPanel{0.05f, 0.07f, 0.1f, 0.82f};
constexpr Color kDialog{0.1f, 0.13f, 0.18f, 0.97f};
constexpr Vec2 kSwatch{58.0f, 58.0f};
constexpr Vec2 kSwatchButton{34.0f, 34.0f};
constexpr const char* kLockPicture = "lock";
constexpr const char* kTickPicture = "tick";

// The shop's panels stand left of the vehicle (which keeps x 380 to 900), under the Paint and Smoke
// buttons, which sit under the menu's banner.
constexpr float kShopX = 250.0f;
constexpr float kShopTop = 268.0f;
constexpr float kShopButtonsY = 232.0f;
constexpr float kShopWidth = 220.0f;
constexpr int kShopColumns = 3;
constexpr float kSwatchStep = 64.0f;

constexpr float kWheelSpin = 720.0f;      // degrees per second: a burnout, not a crawl
constexpr float kWheelSmokeRate = 22.0f;  // particles per second from each rear tyre in the smoke view

std::function<void()> onShop(JeepColorSettings& shop, std::function<void(JeepColorSettings&)> act) {
    Handle<JeepColorSettings> h(&shop);
    return [h, act = std::move(act)] {
        if (JeepColorSettings* s = h.get()) act(*s);
    };
}

std::function<void()> shopCommand(JeepColorSettings& shop, const char* word) {
    return onShop(shop, [w = std::string(word)](JeepColorSettings& s) { s.alljeepchar(w); });
}

GameObject* childNamed(GameObject& parent, const std::string& name) {
    for (GameObject* child : parent.children())
        if (child->name() == name) return child;
    return nullptr;
}

struct ShopPanel {
    GameObject* panel = nullptr;
    TextLabel* price = nullptr;
    Images status;  // one per colour button
};

// The X in a shop panel's top-right corner.
ui::ButtonDef shopCloseButton(std::function<void()> onClick) {
    return {.name = "CloseButton",
            .at = {kShopX + 84.0f, kShopTop + 24.0f},
            .size = {34.0f, 34.0f},
            .caption = "X",
            .sprite = "button_close",
            .onClick = std::move(onClick)};
}

// A panel of colour buttons, each with its status picture in a corner, over a price and a Buy button.
ShopPanel buildShopPanel(Engine& e, GameObject& parent, const std::string& name, const std::string& title,
                         const std::vector<Color>& colours,
                         const std::function<std::function<void()>(int)>& pick, std::function<void()> buy,
                         std::function<void()> close) {
    const int rows = (static_cast<int>(colours.size()) + kShopColumns - 1) / kShopColumns;
    const float firstRow = kShopTop + 70.0f;
    const float priceRow = firstRow + kSwatchStep * static_cast<float>(rows - 1) + 52.0f;
    const float bottom = priceRow + 28.0f;
    ShopPanel out;
    out.panel = &panel(e, parent,
                       {.name = name,
                        .background = kShopPanel,
                        .shown = false,
                        .at = {kShopX, (kShopTop + bottom) / 2},
                        .size = {kShopWidth, bottom - kShopTop}});
    // The colour chips first, so that child K is colour K; its button is the chip's child 0.
    for (int k = 0; k < static_cast<int>(colours.size()); ++k) {
        const Vec2 at{kShopX + kSwatchStep * static_cast<float>(k % kShopColumns - 1),
                      firstRow + kSwatchStep * static_cast<float>(k / kShopColumns)};
        // The colour shows flat on a chip around the button: a tinted picture would only darken the tile.
        GameObject& chip = panel(e, *out.panel,
                                 {.name = title + std::to_string(k),
                                  .background = colours[static_cast<std::size_t>(k)],
                                  .at = at,
                                  .size = kSwatch});
        Button& b = button(e, chip, {.name = "Button", .at = at, .size = kSwatchButton, .onClick = pick(k)});
        out.status.emplace_back(&image(
            e, b.gameObject(), {.name = "Status", .at = at, .size = {22.0f, 22.0f}, .sprite = kLockPicture}));
    }
    label(e, *out.panel,
          {.name = "Title",
           .at = {kShopX - 20.0f, kShopTop + 24.0f},
           .size = {140.0f, 32.0f},
           .text = title,
           .fontSize = 24.0f});
    if (close) button(e, *out.panel, shopCloseButton(std::move(close)));
    Image& coin = image(
        e, *out.panel,
        {.name = "PriceIcon", .at = {kShopX - 92.0f, priceRow}, .size = {24.0f, 24.0f}, .sprite = "coin"});
    out.price = &label(e, *out.panel,
                       {.name = "Price",
                        .at = {kShopX - 26.0f, priceRow},
                        .size = {96.0f, 34.0f},
                        .text = "selected",
                        .fontSize = 20.0f});
    auto& priceCoin = out.price->gameObject().addComponent<PriceCoin>();
    priceCoin.price = out.price;
    priceCoin.coin = &coin.gameObject();
    button(e, *out.panel,
           {.name = "BuyButton",
            .at = {kShopX + 60.0f, priceRow},
            .size = {84.0f, 42.0f},
            .caption = "Buy",
            .sprite = "button_buy",
            .onClick = std::move(buy)});
    return out;
}

std::vector<Color> coloursOf(const std::vector<Material>& materials) {
    std::vector<Color> out;
    out.reserve(materials.size());
    for (const Material& m : materials) out.push_back(m.color);
    return out;
}

// A timed notice over the showroom: a line of text and its buttons, over the vehicle alone (x 380
// to 900), clear of the shop card and the ability bars beside it.
GameObject& buildNotice(Engine& e, GameObject& parent, const std::string& name, const std::string& text) {
    GameObject& notice = panel(e, parent,
                               {.name = name,
                                .background = kDialog,
                                .shown = false,
                                .at = {640.0f, 360.0f},
                                .size = {510.0f, 230.0f}});
    label(e, notice, {.name = "NoticeText", .at = {640.0f, 320.0f}, .size = {460.0f, 90.0f}, .text = text});
    return notice;
}

struct DisplayParts {
    Renderer* body = nullptr;
    Objects wheels;  // the front and the rear axle, each spinning its two wheels
    Objects smoke;   // behind the two rear wheels
};

// A showroom vehicle as the level builds it: the body with its paint first, then separate wheels that
// can spin, and two smoke effects at the rear tyres, hidden until the smoke view shows them.
DisplayParts dressDisplay(Engine& e, GameObject& display, int index) {
    const physics::VehicleTuning tuning = vehicleTuning(index);
    const VehicleLook look = vehicleLook(index);
    const std::string number = std::to_string(index + 1);
    DisplayParts parts;

    Renderer* body = display.getComponent<Renderer>();
    if (!body) body = &display.addComponent<Renderer>();
    // The display keeps its own paint's name; the wheels are objects of their own now.
    const std::string paintName = body->materials.empty() ? "vehicle" + number : body->materials.front().name;
    body->mesh = "vehicle" + number + ".body";
    body->materials = look.bodyMaterials;
    body->materials.front().name = paintName;
    parts.body = body;

    const Vec3 h = tuning.chassisHalfExtents;
    // Where the level's physics settles them on level ground, the tyres on the stage's floor.
    const Vec3 front = physics::wheelAtRest(tuning, 0), rear = physics::wheelAtRest(tuning, 2);
    display.setLocalPosition({0.0f, tuning.wheelRadius - rear.y, 0.0f});
    const float axleY = rear.y;
    for (const auto& [name, z] : {std::pair{"FrontWheels", front.z}, std::pair{"RearWheels", rear.z}}) {
        GameObject& axle = e.createObject(name, &display);
        axle.setLocalPosition({0.0f, axleY, z});
        auto& spin = axle.addComponent<WheelsRotation>();
        spin.rotateVal = kWheelSpin;
        spin.setEnabled(false);
        for (const float side : {1.0f, -1.0f}) {
            GameObject& wheel = e.createObject(side > 0 ? "WheelLeft" : "WheelRight", &axle);
            wheel.setLocalPosition({side * h.x, 0.0f, 0.0f});
            auto& r = wheel.addComponent<Renderer>();
            r.mesh = "wheel" + number;
            r.materials = {look.wheelMaterial};
        }
        parts.wheels.emplace_back(&axle);
    }
    for (const float side : {1.0f, -1.0f}) {
        GameObject& smoke = e.createObject(side > 0 ? "WheelSmokeLeft" : "WheelSmokeRight", &display);
        smoke.setLocalPosition(
            {side * h.x, axleY - tuning.wheelRadius * 0.8f, rear.z - tuning.wheelRadius * 0.5f});
        auto& fx = smoke.addComponent<ParticleEffect>();
        fx.effect = "tyresmoke";  // as thick as its rate: a standing tyre spinning in place
        fx.startColor = look.defaultSmoke;
        fx.rate = kWheelSmokeRate;
        smoke.setActive(false);
        parts.smoke.emplace_back(&smoke);
    }
    return parts;
}

// The showroom camera on a rig that carries the vehicle camera controller; the smoke view glides the
// camera off the rig's origin and puts it back there.
GameObject& cameraRig(Engine& e, GameObject*& camera) {
    camera = e.findWithTag("MainCamera");
    if (!camera) camera = &addMainCamera(e, {0.0f, 1.6f, -6.0f}, identityRotation());
    GameObject& rig = e.createObject("MainCamParent");
    rig.setPosition(camera->position());
    rig.setRotation(camera->rotation());
    rig.addComponent<vehicle::FollowCamera>();
    camera->setParent(&rig);
    camera->setLocalPosition(Vec3(0.0f));
    camera->setLocalRotation(identityRotation());
    return rig;
}

// Low at the vehicle's left rear, looking at the rear tyre and its smoke.
GameObject& smokeViewPose(Engine& e) {
    GameObject& pose = e.createObject("LerpObjSmoke");
    const Vec3 at{-5.2f, 0.2f, 0.2f};
    // Just over the shown vehicle's left rear tyre on the stage: the roof stays clear of the title.
    const Vec3 lookAt = kShowroomStage + Vec3(-1.2f, 1.1f, 0.0f);
    pose.setPosition(at);
    pose.setRotation(glm::quatLookAtLH(glm::normalize(lookAt - at), Vec3(0.0f, 1.0f, 0.0f)));
    return pose;
}

}  // namespace

void buildCustomization(Engine& e, MainMenu& menu, GameObject& showroom) {
    GameObject& manager = e.createObject("CustomizationManager");
    JeepColorSettings& shop = manager.addComponent<JeepColorSettings>();

    // ---- the 3D side: camera rig, smoke view pose, the displays' wheels and smoke ----
    GameObject* camera = nullptr;
    GameObject& rig = cameraRig(e, camera);
    shop.mainCamParent = &rig;
    shop.mainCamera = camera;
    shop.lerpObjSmoke = &smokeViewPose(e);

    Objects* wheelLists[] = {&shop.car1wheels, &shop.car2wheels, &shop.car3wheels, &shop.car4wheels,
                             &shop.car5wheels};
    Objects* smokeLists[] = {&shop.car1wheelsmoke, &shop.car2wheelsmoke, &shop.car3wheelsmoke,
                             &shop.car4wheelsmoke, &shop.car5wheelsmoke};
    for (int i = 0; i < MainMenu::VehicleCount && i < static_cast<int>(menu.allBikes.size()); ++i) {
        GameObject* display = menu.allBikes[static_cast<std::size_t>(i)].get();
        if (!display) continue;
        DisplayParts parts = dressDisplay(e, *display, i);
        *wheelLists[i] = std::move(parts.wheels);
        *smokeLists[i] = std::move(parts.smoke);
        if (game::shop::isPaintedVehicle(i + 1)) shop.allJeepMeshColor.emplace_back(parts.body);
    }

    // ---- palettes and pictures: the level reads the same tables ----
    shop.alljeepscolors = paintPalette(1);
    shop.alljeepscolors1 = paintPalette(2);
    shop.alljeepscolors2 = paintPalette(3);
    shop.jeep1smokecolor = smokeColors();
    shop.tickimageforcolorselected = Sprite{kTickPicture};

    // ---- the screen's two buttons ----
    shop.paintbtn = &button(e, showroom,
                            {.name = "PaintButton",
                             .at = {kShopX - 60.0f, kShopButtonsY},
                             .size = {110.0f, 50.0f},
                             .caption = "Paint",
                             .onClick = shopCommand(shop, "colorjeepbtn")});
    shop.smokebtn = &button(e, showroom,
                            {.name = "SmokeButton",
                             .at = {kShopX + 60.0f, kShopButtonsY},
                             .size = {110.0f, 50.0f},
                             .caption = "Smoke",
                             .onClick = shopCommand(shop, "smokebtnclick")});

    // ---- three paint panels, five smoke panels ----
    Handle<GameObject>* paintPanels[] = {&shop.colorsPanel, &shop.colorsPanel1, &shop.colorsPanel2};
    Handle<TextLabel>* paintPrices[] = {&shop.colorbuyprice, &shop.colorbuyprice1, &shop.colorbuyprice2};
    Images* paintStatus[] = {&shop.allcolorjeeplockimage, &shop.allcolorjeeplockimage1,
                             &shop.allcolorjeeplockimage2};
    for (int v = 1; v <= game::shop::PaintedVehicles; ++v) {
        ShopPanel p = buildShopPanel(
            e, showroom, "ColorsPanel" + std::to_string(v), "Paint", coloursOf(paintPalette(v)),
            [&shop](int paint) {
                return onShop(shop, [paint](JeepColorSettings& s) { s.jeepcolorsettings(paint); });
            },
            onShop(shop, [](JeepColorSettings& s) { s.buycolorjeep1(); }),
            onShop(shop, [](JeepColorSettings& s) { s.showcolorpanels(); }));
        *paintPanels[v - 1] = p.panel;
        *paintPrices[v - 1] = p.price;
        *paintStatus[v - 1] = std::move(p.status);
    }
    Handle<GameObject>* smokePanels[] = {&shop.smokeselectionpanel, &shop.smokeselectionpanel1,
                                         &shop.smokeselectionpanel2, &shop.smokeselectionpanel3,
                                         &shop.smokeselectionpanel4};
    Handle<TextLabel>* smokePrices[] = {&shop.smokebuytextshow1, &shop.smokebuytextshow2,
                                        &shop.smokebuytextshow3, &shop.smokebuytextshow4,
                                        &shop.smokebuytextshow5};
    Images* smokeStatus[] = {&shop.smokejeeplockimage, &shop.smokejeeplockimage1, &shop.smokejeeplockimage2,
                             &shop.smokejeeplockimage3, &shop.smokejeeplockimage4};
    for (int v = 1; v <= game::VehicleCount; ++v) {
        ShopPanel p = buildShopPanel(
            e, showroom, "SmokePanel" + std::to_string(v), "Smoke", shop.jeep1smokecolor,
            [&shop](int smoke) {
                return onShop(shop, [smoke](JeepColorSettings& s) { s.smokeselection(smoke); });
            },
            onShop(shop, [](JeepColorSettings& s) { s.buysmokealljeep(); }), {});
        // The close-up hides the showroom's own buttons: its panel's close leaves it (as the Smoke
        // button does), added last so the panel's children keep their places.
        button(e, *p.panel, shopCloseButton(shopCommand(shop, "smokebtnclick")));
        *smokePanels[v - 1] = p.panel;
        *smokePrices[v - 1] = p.price;
        *smokeStatus[v - 1] = std::move(p.status);
    }

    // ---- what the smoke view hides: every control that would leave or change the vehicle ----
    for (Button* b : {menu.leftRight.size() > 0 ? menu.leftRight[0].get() : nullptr,
                      menu.leftRight.size() > 1 ? menu.leftRight[1].get() : nullptr, menu.buyButton.get(),
                      menu.JeepSelectbtnInteractionTrue.get()})
        if (b) shop.alljeepselectionGUI.emplace_back(&b->gameObject());
    for (const char* name : {"BackButton", "Abilities"})
        if (GameObject* o = childNamed(showroom, name)) shop.alljeepselectionGUI.emplace_back(o);

    // ---- the two notices, over everything else in the showroom ----
    GameObject& lessCash =
        buildNotice(e, showroom, "WatchVideoLessCashPanel", "Not enough coins for that one.");
    Handle<MainMenu> m(&menu);
    auto closeLessCash = shopCommand(shop, "closecolorrewardpanel");
    button(e, lessCash,
           {.name = "FreeCoinsButton",
            .at = {524.0f, 410.0f},
            .size = {216.0f, 64.0f},
            .caption = "Free coins",
            .sprite = "button_video",
            .onClick = [closeLessCash, m] {
                closeLessCash();
                if (MainMenu* menuNow = m.get()) menuNow->clickfunction(static_cast<int>(Cmd::VIDEOBUTTON));
            }});
    button(e, lessCash,
           {.name = "OkButton",
            .at = {756.0f, 410.0f},
            .size = {216.0f, 64.0f},
            .caption = "OK",
            .sprite = "button_ok",
            .onClick = closeLessCash});
    shop.watchvideolesscashjeepcolor = &lessCash;

    GameObject& unlockFirst = buildNotice(e, showroom, "JeepUnlockFirstPanel",
                                          "Buy this vehicle first, and have enough coins to pay.");
    button(e, unlockFirst,
           {.name = "OkButton",
            .at = {640.0f, 410.0f},
            .size = {200.0f, 64.0f},
            .caption = "OK",
            .sprite = "button_ok",
            .onClick = shopCommand(shop, "closeunlockjeeppanel")});
    shop.jeepunlockfirstpanel = &unlockFirst;
}

}  // namespace rl::content
