// The weapon shop whose close button returns to a main-menu panel of the same scene: four weapon panels
// in a carousel, bought with cash.
#pragma once

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

// Holds the scene objects that the weapon_shop templates switch, and exposes one parameterless
// handler per button. The templates reach the fields by name, so these must be public and keep the
// names used there. Opening goes through storedd, moving between panels through the next and back
// handlers, and leaving through the mainback handlers, which share closeShop.
class storescreen : public engine::Component {
public:
    engine::Handle<engine::GameObject> storescreened;
    engine::Handle<engine::GameObject> shotgun;
    engine::Handle<engine::GameObject> ak47;
    engine::Handle<engine::GameObject> m4;
    engine::Handle<engine::GameObject> sniper;
    // Hidden once the weapon is owned; no handler shows them again.
    engine::Handle<engine::GameObject> buyyshotgun;
    engine::Handle<engine::GameObject> buyak477;
    engine::Handle<engine::GameObject> buym44;
    engine::Handle<engine::GameObject> buysniperr;
    engine::Handle<engine::Text> totalScore;
    // Plays `clip` as the page sound on steps and on closing; left empty, those stay silent.
    engine::Handle<engine::AudioSource> audio;
    engine::AudioClip clip;
    engine::Handle<engine::GameObject> mainmenu;
    engine::Handle<engine::GameObject> noenoughCoin;

    void start() override;

    void storedd();
    void next1();
    void next2();
    void next3();
    void back2();
    void back3();
    void back4();
    void mainback1();
    void mainback2();
    void mainback3();
    void mainback4();
    void buyshotgun();
    void buyak47();
    void buym4();
    void buysniper();
    void selectshotgun();
    void selectak47();
    void selectm4();
    void selectsniper();
    void close_NotenoughCash();
    void closenetpanel();
    void rewardBtn();

private:
    // Takes an int so that this header need not include weapon_shop.h for Panel.
    void buyWeapon(int panel);
    void closeShop();
};
