/*
 * Runs the showroom's paint and smoke shops: picking an item previews it and shows its price, and
 * a separate buy call saves the choice and takes the coins. MainMenu::counterCars, counted from 0,
 * names the vehicle for both steps, while indexcolor and indexsmoke carry the pick from the first
 * to the second. Either kind of pick becomes a ShopItem, so one buy routine serves both shops. The
 * per-frame update ticks owned items and, while the static lerpcambool is set, moves the camera
 * towards the smoke view.
 */
#include "game/customization/jeep_color_settings.h"

#include "game/customization/shop_prices.h"
#include "game/level/wheels_rotation.h"
#include "game/menu/main_menu.h"
#include "game/state/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/type_desc.h"
#include "platform/store/preference_store.h"
#include "platform/store/store_transaction.h"
#include "platform/vehicle/follow_camera.h"

#include <algorithm>

// Holds the on/off state of the smoke view and also switches the camera glide in update. Being
// static, it outlives the behaviour and has to be cleared by start or resetStatics.
bool JeepColorSettings::lerpcambool = false;

void JeepColorSettings::resetStatics() { lerpcambool = false; }

const rl::ClassInfo& JeepColorSettings::classInfo() {
    using J = JeepColorSettings;
    // Built once, on the first call. The strings are the names that scenes and delayed calls use,
    // so renaming a member must leave its string alone.
    static const rl::ClassInfo info =
        rl::ClassBuilder<J>("JeepColorSettings", &rl::Behaviour::classInfo())
            .field("colorsPanel", &J::colorsPanel)
            .field("colorsPanel1", &J::colorsPanel1)
            .field("colorsPanel2", &J::colorsPanel2)
            .field("watchvideolesscashjeepcolor", &J::watchvideolesscashjeepcolor)
            .field("jeepunlockfirstpanel", &J::jeepunlockfirstpanel)
            .field("allJeepMeshColor", &J::allJeepMeshColor)
            .field("alljeepscolors", &J::alljeepscolors)
            .field("alljeepscolors1", &J::alljeepscolors1)
            .field("alljeepscolors2", &J::alljeepscolors2)
            .field("meshmat", &J::meshmat)
            .field("indexcolor", &J::indexcolor)
            .field("indexsmoke", &J::indexsmoke)
            .field("colorbuyprice", &J::colorbuyprice)
            .field("colorbuyprice1", &J::colorbuyprice1)
            .field("colorbuyprice2", &J::colorbuyprice2)
            .field("tickimageforcolorselected", &J::tickimageforcolorselected)
            .field("allcolorjeeplockimage", &J::allcolorjeeplockimage)
            .field("allcolorjeeplockimage1", &J::allcolorjeeplockimage1)
            .field("allcolorjeeplockimage2", &J::allcolorjeeplockimage2)
            .field("smokejeeplockimage", &J::smokejeeplockimage)
            .field("smokejeeplockimage1", &J::smokejeeplockimage1)
            .field("smokejeeplockimage2", &J::smokejeeplockimage2)
            .field("smokejeeplockimage3", &J::smokejeeplockimage3)
            .field("smokejeeplockimage4", &J::smokejeeplockimage4)
            .staticField("lerpcambool", &lerpcambool)
            .field("lerpObjSmoke", &J::lerpObjSmoke)
            .field("mainCamera", &J::mainCamera)
            .field("mainCamParent", &J::mainCamParent)
            .field("alljeepselectionGUI", &J::alljeepselectionGUI)
            .field("car1wheels", &J::car1wheels)
            .field("car2wheels", &J::car2wheels)
            .field("car3wheels", &J::car3wheels)
            .field("car4wheels", &J::car4wheels)
            .field("car5wheels", &J::car5wheels)
            .field("car1wheelsmoke", &J::car1wheelsmoke)
            .field("car2wheelsmoke", &J::car2wheelsmoke)
            .field("car3wheelsmoke", &J::car3wheelsmoke)
            .field("car4wheelsmoke", &J::car4wheelsmoke)
            .field("car5wheelsmoke", &J::car5wheelsmoke)
            .field("smokeselectionpanel", &J::smokeselectionpanel)
            .field("smokeselectionpanel1", &J::smokeselectionpanel1)
            .field("smokeselectionpanel2", &J::smokeselectionpanel2)
            .field("smokeselectionpanel3", &J::smokeselectionpanel3)
            .field("smokeselectionpanel4", &J::smokeselectionpanel4)
            .field("paintbtn", &J::paintbtn)
            .field("smokebtn", &J::smokebtn)
            .field("smokebuytextshow1", &J::smokebuytextshow1)
            .field("smokebuytextshow2", &J::smokebuytextshow2)
            .field("smokebuytextshow3", &J::smokebuytextshow3)
            .field("smokebuytextshow4", &J::smokebuytextshow4)
            .field("smokebuytextshow5", &J::smokebuytextshow5)
            .field("jeep1smokecolor", &J::jeep1smokecolor)
            .op("jeepcolorsettings", &J::jeepcolorsettings)
            .op("buycolorjeep1", &J::buycolorjeep1)
            .op("smokeselection", &J::smokeselection)
            .op("buysmokealljeep", &J::buysmokealljeep)
            .op("alljeepchar", &J::alljeepchar)
            .op("showcolorpanels", &J::showcolorpanels)
            .op("showandhiderewardedvideopanel", &J::showandhiderewardedvideopanel)
            .op("hidepanelrewardedvideof", &J::hidepanelrewardedvideof)
            .op("showandhiderewardedvideopanelffff", &J::showandhiderewardedvideopanelffff)
            .op("hidepanelrewardedvideofffff", &J::hidepanelrewardedvideofffff)
            .op("hideselectiongui", &J::hideselectiongui)
            .op("showselectiongui", &J::showselectiongui)
            .resetStatics(&J::resetStatics)
            .build();
    return info;
}

namespace {

using game::shop::freePaint;
using game::shop::FreeSmoke;
using game::shop::isPaint;
using game::shop::isPaintedVehicle;
using game::shop::isSmoke;
using game::shop::isVehicle;
using game::shop::paintPrice;
using game::shop::smokePrice;

// Shown for an owned item, whether or not it is the saved choice.
constexpr const char* kSelected = "selected";
constexpr const char* kFree = "Free";

std::size_t at(int i) { return static_cast<std::size_t>(i); }

void setShown(const rl::Handle<rl::GameObject>& object, bool shown) {
    if (rl::GameObject* o = object.get()) o->setActive(shown);
}

void setShown(rl::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

bool shown(const rl::Handle<rl::GameObject>& object) {
    const rl::GameObject* o = object.get();
    return o && o->activeSelf();
}

void setText(rl::TextLabel* label, std::string text) {
    if (label) label->text = std::move(text);
}

// Gives null for a missing list, an index outside it or an empty handle, so callers need just one
// null check.
rl::GameObject* entry(const JeepColorSettings::Objects* list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[at(index)].get();
}

// Rotations blended component-wise along the shorter way round, then normalised.
rl::Quat nlerpClamped(const rl::Quat& a, rl::Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation, but blending towards the one with a
    // negative dot product would turn the long way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const rl::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                     a.z + (b.z - a.z) * t);
    // A straight blend of unit quaternions comes out shorter than 1: halfway between two with dot
    // product 0 the length is about 0.71. Dividing makes it a pure rotation again, and the zero
    // test avoids dividing by 0.
    const float length = glm::length(q);
    return length > 0.0f ? q / length : b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Fields by vehicle number

rl::GameObject* JeepColorSettings::paintPanel(int v) const {
    // The tables in this group list members in vehicle order, so vehicle v sits at v - 1: vehicle
    // 2 gives colorsPanel1. They hold addresses only, and nothing is indexed until the range check
    // passes; a vehicle outside the range gives null.
    const rl::Handle<rl::GameObject>* panels[] = {&colorsPanel, &colorsPanel1, &colorsPanel2};
    return isPaintedVehicle(v) ? panels[v - 1]->get() : nullptr;
}

const std::vector<rl::Material>* JeepColorSettings::palette(int v) const {
    const std::vector<rl::Material>* palettes[] = {&alljeepscolors, &alljeepscolors1, &alljeepscolors2};
    return isPaintedVehicle(v) ? palettes[v - 1] : nullptr;
}

rl::TextLabel* JeepColorSettings::paintLabel(int v) const {
    const rl::Handle<rl::TextLabel>* labels[] = {&colorbuyprice, &colorbuyprice1, &colorbuyprice2};
    return isPaintedVehicle(v) ? labels[v - 1]->get() : nullptr;
}

const JeepColorSettings::Images* JeepColorSettings::paintImages(int v) const {
    const Images* images[] = {&allcolorjeeplockimage, &allcolorjeeplockimage1, &allcolorjeeplockimage2};
    return isPaintedVehicle(v) ? images[v - 1] : nullptr;
}

rl::GameObject* JeepColorSettings::smokePanel(int v) const {
    // Smoke tables have five entries against three for paint, hence the wider isVehicle check.
    const rl::Handle<rl::GameObject>* panels[] = {&smokeselectionpanel, &smokeselectionpanel1,
                                                  &smokeselectionpanel2, &smokeselectionpanel3,
                                                  &smokeselectionpanel4};
    return isVehicle(v) ? panels[v - 1]->get() : nullptr;
}

rl::TextLabel* JeepColorSettings::smokeLabel(int v) const {
    const rl::Handle<rl::TextLabel>* labels[] = {&smokebuytextshow1, &smokebuytextshow2, &smokebuytextshow3,
                                                 &smokebuytextshow4, &smokebuytextshow5};
    return isVehicle(v) ? labels[v - 1]->get() : nullptr;
}

const JeepColorSettings::Images* JeepColorSettings::smokeImages(int v) const {
    const Images* images[] = {&smokejeeplockimage, &smokejeeplockimage1, &smokejeeplockimage2,
                              &smokejeeplockimage3, &smokejeeplockimage4};
    return isVehicle(v) ? images[v - 1] : nullptr;
}

const JeepColorSettings::Objects* JeepColorSettings::wheels(int v) const {
    const Objects* lists[] = {&car1wheels, &car2wheels, &car3wheels, &car4wheels, &car5wheels};
    return isVehicle(v) ? lists[v - 1] : nullptr;
}

const JeepColorSettings::Objects* JeepColorSettings::wheelSmoke(int v) const {
    const Objects* lists[] = {&car1wheelsmoke, &car2wheelsmoke, &car3wheelsmoke, &car4wheelsmoke,
                              &car5wheelsmoke};
    return isVehicle(v) ? lists[v - 1] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Saved state

JeepColorSettings::Keys& JeepColorSettings::keys() {
    // Keys are resolved once, on first use, which spares markOwned from building key names every
    // frame. Until then m_keys is not filled in, so code has to go through keys() and not read
    // m_keys directly.
    if (!m_keysResolved) {
        rl::PreferenceStore& prefs = engine().prefs();
        m_keys.totalScore = prefs.intKey(game::keys::TotalScore);
        // Starts at 2 because vehicle 1 uses no unlock key: slot 0 of unlockCar is not filled in
        // here, and unlockValue answers for vehicle 1 without reading it.
        for (int v = 2; v <= game::VehicleCount; ++v)
            m_keys.unlockCar[at(v - 1)] = prefs.intKey(game::keys::unlockCar(v));
        for (int v = 1; v <= game::shop::PaintedVehicles; ++v) {
            m_keys.chosenPaint[at(v - 1)] = prefs.strKey(game::keys::colorJeep(v));
            for (int p = 0; p < game::shop::PaintCount; ++p)
                m_keys.paintOwned[at(v - 1)][at(p)] = prefs.intKey(game::keys::jeepColor(v, p));
        }
        for (int v = 1; v <= game::VehicleCount; ++v) {
            m_keys.chosenSmoke[at(v - 1)] = prefs.strKey(game::keys::smokeJeep(v));
            for (int s = 0; s < game::shop::SmokeCount; ++s)
                m_keys.smokeOwned[at(v - 1)][at(s)] = prefs.intKey(game::keys::jeepSmoke(v, s));
        }
        m_keysResolved = true;
    }
    return m_keys;
}

// The caller must have checked both numbers, as they index the key table directly; v counts from 1
// and p from 0.
bool JeepColorSettings::paintOwned(int v, int p) {
    return owned(keys().paintOwned[at(v - 1)][at(p)], p == freePaint(v));
}

bool JeepColorSettings::smokeOwned(int v, int s) {
    return owned(keys().smokeOwned[at(v - 1)][at(s)], s == FreeSmoke);
}

int JeepColorSettings::unlockValue(int v) {
    // 2 is the value buy asks for before it sells a paid item, so vehicle 1 counts as unlocked
    // from the outset.
    if (v == 1) return 2;
    return engine().prefs().getInt(keys().unlockCar[at(v - 1)]);
}

// ---------------------------------------------------------------------------------------------
// Start and the per-frame refresh

void JeepColorSettings::start() {
    // Both picks start on item 0, so a buy call made before any selection acts on item 0.
    indexcolor = 0;
    indexsmoke = 0;
    for (int v = 1; v <= game::shop::PaintedVehicles; ++v) setText(paintLabel(v), kSelected);
    for (int v = 1; v <= game::VehicleCount; ++v) setText(smokeLabel(v), kSelected);
    // A flag left set by an earlier scene would make update glide at once, and the first press of
    // the smoke button would leave the view instead of entering it.
    lerpcambool = false;
    setShown(colorsPanel, true);
}

void JeepColorSettings::update() {
    // Runs every frame, so a purchase or a change of vehicle shows in the ticks without buy having
    // to refresh any image.
    markOwned();
    if (lerpcambool) glideCamera();
}

// A status image only ever turns from its lock to the tick.
void JeepColorSettings::markOwned() {
    const int v = MainMenu::counterCars + 1;
    if (!isVehicle(v)) return;
    auto tick = [this](const Images* images, int item) {
        if (!images || item >= static_cast<int>(images->size())) return;
        if (rl::Image* image = (*images)[at(item)].get()) image->sprite = tickimageforcolorselected;
    };
    if (isPaintedVehicle(v))
        for (int p = 0; p < game::shop::PaintCount; ++p)
            if (paintOwned(v, p)) tick(paintImages(v), p);
    for (int s = 0; s < game::shop::SmokeCount; ++s)
        if (smokeOwned(v, s)) tick(smokeImages(v), s);
}

// Closes 2 x frame time of the remaining way each frame: it nears the pose without reaching it.
void JeepColorSettings::glideCamera() {
    rl::GameObject* camera = mainCamera.get();
    const rl::GameObject* target = lerpObjSmoke.get();
    if (!camera || !target) return;
    // At 0.02 s a frame t is 0.04, so a gap of 10 units shrinks to 9.6, then to about 9.2. A frame
    // of 0.5 s or longer gives 1 or more, and the clamp then stops the camera at the target
    // instead of beyond it.
    const float t = 2.0f * static_cast<float>(time().deltaTime);
    camera->setPosition(rl::lerpClamped(camera->position(), target->position(), t));
    camera->setRotation(nlerpClamped(camera->rotation(), target->rotation(), t));
}

// ---------------------------------------------------------------------------------------------
// Paint shop

void JeepColorSettings::jeepcolorsettings(int i) {
    if (!isPaint(i)) return;
    // The pick is kept even when the shown vehicle takes no paint; buycolorjeep1 applies it to
    // whichever vehicle is shown at the time of buying.
    indexcolor = i;
    const int v = MainMenu::counterCars + 1;
    if (!isPaintedVehicle(v)) return;
    // A vehicle with no renderer in the list loses only the preview; its price is still shown
    // below.
    if (v - 1 < static_cast<int>(allJeepMeshColor.size())) {
        if (rl::Renderer* body = allJeepMeshColor[at(v - 1)].get()) {
            const std::vector<rl::Material>& paints = *palette(v);
            // Copying the whole list and replacing its first entry keeps the body's other
            // materials. The preview saves nothing; preferences are written in buy.
            meshmat = body->materials;
            if (i < static_cast<int>(paints.size())) {
                if (meshmat.empty())
                    meshmat.push_back(paints[at(i)]);
                else
                    meshmat.front() = paints[at(i)];
            }
            body->materials = meshmat;
        }
    }
    showPrice(paintItem(v, i));
}

void JeepColorSettings::buycolorjeep1() {
    const int v = MainMenu::counterCars + 1;
    const int p = indexcolor;
    if (!isPaintedVehicle(v) || !isPaint(p)) return;
    buy(v, paintItem(v, p));
}

// ---------------------------------------------------------------------------------------------
// Smoke shop

void JeepColorSettings::smokeselection(int indexbtn) {
    const int s = indexbtn;
    if (!isSmoke(s)) return;
    indexsmoke = s;
    const int v = MainMenu::counterCars + 1;
    if (!isVehicle(v)) return;
    // jeep1smokecolor serves every vehicle, not just the first. A smoke number past its end leaves
    // the effects' colour as it was but still gets its price shown.
    if (s < static_cast<int>(jeep1smokecolor.size())) {
        // Entries 0 and 1 of the list are coloured, the same two that smokeViewOn shows; missing
        // ones are skipped.
        for (int e = 0; e < 2; ++e) {
            rl::GameObject* effect = entry(wheelSmoke(v), e);
            if (auto* fx = effect ? effect->getComponent<rl::ParticleEffect>() : nullptr)
                fx->startColor = jeep1smokecolor[at(s)];
        }
    }
    showPrice(smokeItem(v, s));
}

void JeepColorSettings::buysmokealljeep() {
    const int v = MainMenu::counterCars + 1;
    const int s = indexsmoke;
    if (!isVehicle(v) || !isSmoke(s)) return;
    buy(v, smokeItem(v, s));
}

// ---------------------------------------------------------------------------------------------
// One purchase flow for both shops

JeepColorSettings::ShopItem JeepColorSettings::paintItem(int v, int p) {
    Keys& k = keys();
    return {.chosenKey = k.chosenPaint[at(v - 1)],
            .ownedKey = k.paintOwned[at(v - 1)][at(p)],
            .value = game::keys::colorValue(p),
            .isFree = p == freePaint(v),
            .price = paintPrice(v, p),
            .label = paintLabel(v)};
}

JeepColorSettings::ShopItem JeepColorSettings::smokeItem(int v, int s) {
    Keys& k = keys();
    // A smoke's price and the free smoke number are the same on every vehicle, while for paint
    // both are looked up by vehicle.
    return {.chosenKey = k.chosenSmoke[at(v - 1)],
            .ownedKey = k.smokeOwned[at(v - 1)][at(s)],
            .value = game::keys::smokeValue(s),
            .isFree = s == FreeSmoke,
            .price = smokePrice(s),
            .label = smokeLabel(v)};
}

// A free item is owned while its key still holds 0; a paid one once its key holds 1.
bool JeepColorSettings::owned(rl::IntKey ownedKey, bool isFree) {
    const int key = engine().prefs().getInt(ownedKey);
    return isFree ? key == 0 : key == 1;
}

void JeepColorSettings::showPrice(const ShopItem& item) {
    if (owned(item.ownedKey, item.isFree))
        setText(item.label, kSelected);
    else
        setText(item.label, item.isFree ? kFree : std::to_string(item.price));
}

// Deals with a free item first and returns, then decides whether a paid one may be bought, then
// saves. Each refusal returns before the first write, so it changes no preferences. Callers have
// already checked that v is a vehicle sold in their shop.
void JeepColorSettings::buy(int v, const ShopItem& item) {
    rl::PreferenceStore& prefs = engine().prefs();
    Keys& k = keys();
    const int coins = prefs.getInt(k.totalScore);

    if (item.isFree) {
        // A total of 0 is enough for a free item. A negative one is refused, with a notice on
        // vehicle 1 and silently on the others.
        if (coins < 0) {
            if (v == 1) showandhiderewardedvideopanel();
            return;
        }
        rl::StoreTransaction choice(prefs);
        prefs.setString(item.chosenKey, item.value);
        // Written as 0, not 1, because owned() reads 0 as owned for a free item; a 1 would turn
        // its label to "Free" when next picked.
        prefs.setInt(item.ownedKey, 0);
        choice.commit();
        setText(item.label, kSelected);
        return;
    }

    if (v == 1) {
        if (coins < item.price) {
            showandhiderewardedvideopanel();
            return;
        }
    } else {
        const int unlock = unlockValue(v);
        // Take a price of 500. With 300 coins the unlock notice opens, even if unlock is 2. With
        // 80 coins the video notice opens if unlock is 2, and the unlock notice if it is not. With
        // 600 coins the purchase is refused only while unlock is not 2, again with the unlock
        // notice.
        if (coins < item.price || unlock != 2) {
            // The first and the last branch open the same panel: the shop checks in this order on purpose.
            if (coins > 100)
                // NOLINTNEXTLINE(bugprone-branch-clone)
                showandhiderewardedvideopanelffff();
            else if (unlock == 2)
                showandhiderewardedvideopanel();
            else
                showandhiderewardedvideopanelffff();
            return;
        }
    }
    // The choice, the ownership and the price in one commit: kept whole or not at all.
    rl::StoreTransaction purchase(prefs);
    // GamePlayJeepSelect later compares this text with colorValue or smokeValue, so both sides
    // must keep using the same functions.
    prefs.setString(item.chosenKey, item.value);
    prefs.setInt(item.ownedKey, 1);
    // Both branches above turn away totals below the price, so the result does not fall below 0:
    // 500 coins less a price of 200 leaves 300.
    prefs.setInt(k.totalScore, prefs.getInt(k.totalScore) - item.price);
    purchase.commit();
    setText(item.label, kSelected);
}

// ---------------------------------------------------------------------------------------------
// Notices

void JeepColorSettings::showandhiderewardedvideopanel() {
    setShown(watchvideolesscashjeepcolor, true);
    // The delayed call names the hide operation by its string, which must match the one registered
    // in classInfo. Each showing queues one more hide.
    invoke("hidepanelrewardedvideof", NoticeSeconds);
}

// The first pending hide to run wins: the notice stays up NoticeSeconds after its first showing.
void JeepColorSettings::hidepanelrewardedvideof() {
    setShown(watchvideolesscashjeepcolor, false);
    // Drops the hides queued by repeated showings; left pending, one of them could close a notice
    // that had been opened again since.
    cancelInvoke("hidepanelrewardedvideof");
}

void JeepColorSettings::showandhiderewardedvideopanelffff() {
    setShown(jeepunlockfirstpanel, true);
    invoke("hidepanelrewardedvideofffff", NoticeSeconds);
}

void JeepColorSettings::hidepanelrewardedvideofffff() {
    setShown(jeepunlockfirstpanel, false);
    cancelInvoke("hidepanelrewardedvideofffff");
}

// ---------------------------------------------------------------------------------------------
// Screen commands

void JeepColorSettings::alljeepchar(std::string charporp) {
    // The text must match one of four commands exactly; anything else does nothing.
    if (charporp == "colorjeepbtn") {
        toggleShownPaintPanel();
    } else if (charporp == "closecolorrewardpanel") {
        // Closed early, the pending hide stays scheduled and finds it hidden.
        setShown(watchvideolesscashjeepcolor, false);
    } else if (charporp == "closeunlockjeeppanel") {
        setShown(jeepunlockfirstpanel, false);
    } else if (charporp == "smokebtnclick") {
        if (lerpcambool)
            smokeViewOff();
        else
            smokeViewOn();
    }
}

// Only the shown vehicle's panel opens or closes; another vehicle's open panel stays open.
void JeepColorSettings::toggleShownPaintPanel() {
    // The six tests pair each panel with its vehicle, first opening a hidden one, then closing a
    // shown one. With c at 0, 1 or 2 one of them matches, so the final else runs only for other
    // values, such as 3, and closes all three paint panels.
    const int c = MainMenu::counterCars;
    if (!shown(colorsPanel) && c == 0)
        setShown(colorsPanel, true);
    else if (!shown(colorsPanel1) && c == 1)
        setShown(colorsPanel1, true);
    else if (!shown(colorsPanel2) && c == 2)
        setShown(colorsPanel2, true);
    else if (shown(colorsPanel) && c == 0)
        setShown(colorsPanel, false);
    else if (shown(colorsPanel1) && c == 1)
        setShown(colorsPanel1, false);
    else if (shown(colorsPanel2) && c == 2)
        setShown(colorsPanel2, false);
    else {
        setShown(colorsPanel, false);
        setShown(colorsPanel1, false);
        setShown(colorsPanel2, false);
    }
}

void JeepColorSettings::setVehicleCameraController(bool on) {
    rl::GameObject* rig = mainCamParent.get();
    if (auto* controller = rig ? rig->getComponent<rl::vehicle::FollowCamera>() : nullptr)
        controller->setEnabled(on);
}

void JeepColorSettings::smokeViewOn() {
    lerpcambool = true;
    hideselectiongui();
    if (rl::Button* paint = paintbtn.get()) paint->interactable = false;
    // Opened here whichever vehicle is shown; the loop at the end closes it again unless that is
    // vehicle 1, so the loop has to come after this line.
    setShown(smokeselectionpanel, true);
    setShown(colorsPanel, false);
    setShown(colorsPanel1, false);
    setShown(colorsPanel2, false);
    // The glide moves the camera alone.
    setVehicleCameraController(false);
    const int v = MainMenu::counterCars + 1;
    if (!isVehicle(v)) return;
    for (int e = 0; e < 2; ++e) setShown(entry(wheelSmoke(v), e), true);
    // Wheels 0 and 1 turn here, and smokeViewOff stops the same two, so a change to one count
    // needs the same change in the other.
    for (int w = 0; w < 2; ++w) {
        rl::GameObject* wheel = entry(wheels(v), w);
        if (auto* spin = wheel ? wheel->getComponent<WheelsRotation>() : nullptr) spin->setEnabled(true);
    }
    // Leaves one smoke panel open: with v at 3 the third is shown and the rest are hidden.
    for (int other = 1; other <= game::VehicleCount; ++other) setShown(smokePanel(other), other == v);
}

void JeepColorSettings::smokeViewOff() {
    // Clearing the flag ends the glide in update, which would otherwise pull the camera off the
    // pose set below.
    lerpcambool = false;
    if (rl::Button* paint = paintbtn.get()) paint->interactable = true;
    showselectiongui();
    for (int other = 1; other <= game::VehicleCount; ++other) setShown(smokePanel(other), false);
    setVehicleCameraController(true);
    if (rl::GameObject* camera = mainCamera.get()) {
        // The glide moved the camera away from its parent. A zero local position and no local
        // rotation put it back on the parent in one step, without a glide.
        camera->setLocalPosition(rl::Vec3(0.0f));
        camera->setLocalRotation(rl::identityRotation());
    }
    const int v = MainMenu::counterCars + 1;
    if (!isVehicle(v)) return;
    for (int e = 0; e < 2; ++e) setShown(entry(wheelSmoke(v), e), false);
    for (int w = 0; w < 2; ++w) {
        rl::GameObject* wheel = entry(wheels(v), w);
        if (auto* spin = wheel ? wheel->getComponent<WheelsRotation>() : nullptr) spin->setEnabled(false);
    }
}

// Closes the paint and smoke panels and opens none, whatever the name suggests. A counterCars
// value outside the vehicle range leaves them as they are.
void JeepColorSettings::showcolorpanels() {
    const int c = MainMenu::counterCars;
    if (c < 0 || c >= game::VehicleCount) return;
    setShown(colorsPanel, false);
    setShown(colorsPanel1, false);
    setShown(colorsPanel2, false);
    for (int v = 1; v <= game::VehicleCount; ++v) setShown(smokePanel(v), false);
}

void JeepColorSettings::hideselectiongui() {
    for (const auto& object : alljeepselectionGUI) setShown(object, false);
}

// Turns on every entry, including one that was already hidden before hideselectiongui ran, since
// no earlier state is kept.
void JeepColorSettings::showselectiongui() {
    for (const auto& object : alljeepselectionGUI) setShown(object, true);
}
