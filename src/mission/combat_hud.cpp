// The combat HUD, refreshed every frame from the kit's player and the mission's kill tally.
#include "mission/combat_hud.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "mission/enemy_health_bar.h"
#include "mission/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/kit/player_controller.h"

namespace {

// Switches the whole game object that carries the component; an empty handle is skipped, so a
// scene may leave parts of the HUD out.
template <class T>
void setShown(const engine::Handle<T>& h, bool on) {
    if (T* c = h.get()) c->gameObject().setActive(on);
}

std::string upper(std::string_view s) {
    std::string out(s);
    // The cast matters: toupper is undefined for negative values, which a plain char can hold.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The icon's parts (barrel, body, grip, magazine) as x, y, w, h in a 90x40 box, by the gun's family.
struct IconShape {
    // One row for each part; a row of zeros means the gun has no such part, and showWeapon hides
    // that image.
    float part[4][4];
};
// Matches the tag exactly, including case; a tag not listed here gets the rifle shape.
IconShape iconFor(std::string_view tag) {
    if (tag == "Pistol") return {{{44, 10, 26, 7}, {30, 8, 20, 11}, {32, 17, 9, 17}, {0, 0, 0, 0}}};
    if (tag == "SMG") return {{{52, 12, 26, 6}, {22, 9, 34, 12}, {26, 21, 8, 14}, {42, 21, 7, 15}}};
    if (tag == "Shotgun") return {{{40, 11, 48, 6}, {8, 10, 36, 11}, {12, 21, 10, 11}, {50, 17, 26, 5}}};
    if (tag == "Sniper") return {{{46, 14, 44, 4}, {4, 11, 46, 10}, {14, 21, 10, 12}, {24, 4, 22, 6}}};
    if (tag == "LMG") return {{{52, 12, 36, 6}, {8, 9, 48, 13}, {14, 22, 9, 12}, {30, 22, 18, 14}}};
    // The rifles.
    return {{{54, 12, 32, 5}, {10, 9, 48, 11}, {16, 20, 9, 13}, {36, 20, 9, 16}}};
}

}  // namespace

// Records the crosshair sizes as the scene built them, before any spread is applied, and hides
// both markers until there is something to show.
void CombatHud::start() {
    for (auto& h : crosshairs)
        if (auto* img = h.get())
            crosshairSizes_.push_back(img->gameObject().getComponent<engine::RectTransform>()->sizeDelta);
    setShown(hitMarker, false);
    setShown(killMarker, false);
}

// The kill count is refreshed even without a player. The four show methods run only while the
// player is alive and time is moving, and they rely on the null check here, since each fetches the
// player again and uses it unchecked.
void CombatHud::update() {
    const float dt = engine().time().deltaTime;
    kit::PlayerController* p = kit::PlayerController::of(engine());
    // A time scale of 0, as in a pause, counts as not fighting and hides the weapon panel and the
    // warnings.
    const bool fighting = p && p->isAlive() && engine().timeScale() > 0;
    if (auto* o = weaponPanel.get()) o->setActive(fighting);
    if (auto* o = killCounter.get()) o->setActive(p != nullptr);
    // The tally goes up by ten for a full kill, and integer division drops the rest: 37 shows as
    // 3.
    kills_ = EnemyHealthBar::count / 10;
    engine::setText(killsText, std::to_string(kills_) + " / " + std::to_string(gameController::total_));
    if (!p) return;
    if (!fighting) {
        setShown(hitMarker, false);
        setShown(killMarker, false);
        setShown(lowHealthText, false);
        return;
    }
    showWeapon();
    showMarkers(dt);
    showSpread(dt);
    showHealth();
}

void CombatHud::showWeapon() {
    kit::PlayerController& p = *kit::PlayerController::of(engine());
    const kit::WeaponStats* w = p.currentWeapon();
    engine::setText(weaponName, w ? upper(w->tag) : "UNARMED");
    const int rounds = p.ammoInMagazine();
    engine::setText(ammoText, std::to_string(rounds));
    if (engine::Text* t = ammoText.get()) {
        // Low is a quarter of the magazine, rounded down, but at least one round: 7 or fewer of
        // 30, and the last round of a magazine of 3.
        bool low = w && rounds <= std::max(1, w->magazineSize / 4);
        t->color = low ? engine::Color{1, 0.45f, 0.25f, 1} : engine::Color{1, 1, 1, 1};
    }
    setShown(reserveSign, w != nullptr);
    const bool reloading = p.isReloading() && w;
    setShown(reloadBar, reloading);
    // The bar fills as the reload goes on: 0.5 s left of 2 s gives 0.75. The small floor avoids a
    // division by zero for a gun with no reload time.
    if (engine::Image* bar = reloadBar.get(); bar && reloading)
        bar->fillAmount = std::clamp(1 - p.reloadLeftSeconds() / std::max(w->reloadTime, 1e-3f), 0.0f, 1.0f);
    engine::setText(reloadText, reloading ? "RELOADING" : (w && rounds == 0 ? "RELOAD (R)" : ""));
    // Unarmed, this falls through to the rifle shape, which stays unseen because the parts are
    // disabled below when there is no weapon.
    IconShape icon = iconFor(w ? w->tag : "");
    for (size_t i = 0; i < iconParts.size(); ++i) {
        engine::Image* part = iconParts[i].get();
        if (!part) continue;
        auto* rt = part->gameObject().getComponent<engine::RectTransform>();
        const float* r = icon.part[i];
        rt->anchoredPosition = {r[0], r[1]};
        rt->sizeDelta = {r[2], r[3]};
        part->enabledImage = w && r[2] > 0;
    }
}

// Compares the shot count and the tally with those of the last frame. Both start at -1, so the
// first frame only records them and an existing count sets off no marker.
void CombatHud::showMarkers(float dt) {
    kit::PlayerController& p = *kit::PlayerController::of(engine());
    // A shot that hit since the last frame shows the hit marker; a kill tally that rose, the kill's.
    if (lastShots_ >= 0 && p.shotsFired() > lastShots_ && p.lastShot().hitEnemy) hitLeft_ = kHitMarkerSeconds;
    if (lastTally_ >= 0 && EnemyHealthBar::count > lastTally_) killLeft_ = kKillMarkerSeconds;
    // Each shot widens the crosshair by 0.22, up to 0.9, whether it hit or not. This must come
    // before lastShots_ is updated, or the difference would be zero.
    if (p.shotsFired() > lastShots_ && lastShots_ >= 0)
        bloom_ = std::min(bloom_ + 0.22f * float(p.shotsFired() - lastShots_), 0.9f);
    lastShots_ = p.shotsFired();
    lastTally_ = EnemyHealthBar::count;
    hitLeft_ = std::max(0.0f, hitLeft_ - dt);
    killLeft_ = std::max(0.0f, killLeft_ - dt);
    // The kill marker takes precedence; as it lasts longer, the hit marker of the same shot has
    // run out by the time it goes.
    setShown(hitMarker, hitLeft_ > 0 && killLeft_ <= 0);
    setShown(killMarker, killLeft_ > 0);
}

void CombatHud::showSpread(float dt) {
    kit::PlayerController& p = *kit::PlayerController::of(engine());
    // Bloom fades by 2.2 a second, so a single shot's 0.22 is gone after a tenth of a second.
    bloom_ = std::max(0.0f, bloom_ - dt * 2.2f);
    float want = 1 + (p.isMoving() ? 0.35f : 0) + (p.isRunning() ? 0.35f : 0) + bloom_ -
                 (p.isAiming() ? 0.3f : 0) - (p.isCrouching() ? 0.15f : 0);
    // Running while moving asks for 1.7, and a full bloom on top would pass the upper limit of
    // 2.4. Aiming while crouched and still asks for 0.55 and is held at 0.6.
    want = std::clamp(want, 0.6f, 2.4f);
    // Eases towards the wanted size within about a tenth of a second.
    spread_ += (want - spread_) * std::min(1.0f, dt * 12);
    // Scales from the resting size, not the current one, so the factor does not build up from
    // frame to frame.
    for (size_t i = 0; i < crosshairs.size() && i < crosshairSizes_.size(); ++i)
        if (engine::Image* img = crosshairs[i].get())
            img->gameObject().getComponent<engine::RectTransform>()->sizeDelta = crosshairSizes_[i] * spread_;
}

void CombatHud::showHealth() {
    kit::PlayerController& p = *kit::PlayerController::of(engine());
    // With a maximum of 100, a health of 29 is low and 31 is not. The check for a positive maximum
    // keeps a player without health set up from counting as low.
    const bool low = p.isAlive() && p.maxHealth() > 0 && p.health() <= p.maxHealth() * kLowHealthShare;
    setShown(lowHealthText, low);
    if (engine::Image* bar = healthBar.get())
        bar->color = low ? engine::Color{0.9f, 0.2f, 0.15f, 1} : engine::Color{0.2f, 0.8f, 0.3f, 1};
    // Blinks twice a second, on real time so that it also shows the warning in a pause.
    if (engine::Text* t = lowHealthText.get(); t && low)
        t->color.a = std::fmod(engine().time().unscaledTime, 0.5) < 0.3 ? 1.0f : 0.35f;
}
