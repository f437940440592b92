// The combat HUD: the gun in hand with its name, an icon and its rounds (in the magazine and in
// reserve), the reload, a hit marker on every hit and a larger one on a kill, kills against the target,
// a warning on low health, and a crosshair that opens up as the player moves and fires.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class CombatHud : public engine::Component {
public:
    // Health at or below this share of the maximum counts as low.
    static constexpr float kLowHealthShare = 0.3f;
    static constexpr float kHitMarkerSeconds = 0.2f, kKillMarkerSeconds = 0.45f;

    engine::Handle<engine::GameObject> weaponPanel;
    engine::Handle<engine::Text> weaponName;
    engine::Handle<engine::Text> ammoText;      // rounds in the magazine
    engine::Handle<engine::Image> reserveSign;  // rounds in reserve: the kit's guns never run dry
    engine::Handle<engine::Image> reloadBar;
    engine::Handle<engine::Text> reloadText;
    // The icon: barrel, body, grip and magazine, sized for the gun in hand.
    std::array<engine::Handle<engine::Image>, 4> iconParts;
    engine::Handle<engine::GameObject> killCounter;
    engine::Handle<engine::Text> killsText;
    engine::Handle<engine::Image> hitMarker, killMarker;
    engine::Handle<engine::Text> lowHealthText;
    engine::Handle<engine::Image> healthBar;  // turns red while health is low
    // The crosshair images, with their resting sizes; their size follows the spread.
    std::vector<engine::Handle<engine::Image>> crosshairs;

    void start() override;
    void update() override;

    // The crosshair's size now, as a factor of its resting size.
    float spread() const { return spread_; }
    int killsShown() const { return kills_; }

private:
    void showWeapon();
    void showMarkers(float dt);
    void showSpread(float dt);
    void showHealth();

    std::vector<engine::Vec2> crosshairSizes_;
    int lastShots_ = -1, lastTally_ = -1, kills_ = 0;
    float hitLeft_ = 0, killLeft_ = 0, bloom_ = 0, spread_ = 1;
};
