// What the two weapon shop screens (storescreen, storescreen1) have in common: the carousel's scene
// objects, paging, choosing a weapon and the two notices. Each screen says what a buy press and the
// close buttons do after the shared steps.
#pragma once

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class WeaponShopScreen : public engine::Component {
public:
    engine::Handle<engine::GameObject> storescreened;
    engine::Handle<engine::GameObject> shotgun;
    engine::Handle<engine::GameObject> ak47;
    engine::Handle<engine::GameObject> m4;
    engine::Handle<engine::GameObject> sniper;
    engine::Handle<engine::GameObject> buyyshotgun;
    engine::Handle<engine::GameObject> buyak477;
    engine::Handle<engine::GameObject> buym44;
    engine::Handle<engine::GameObject> buysniperr;
    engine::Handle<engine::Text> totalScore;
    engine::Handle<engine::AudioSource> audio;
    engine::AudioClip clip;
    engine::Handle<engine::GameObject> noenoughCoin;

    void start() override;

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

protected:
    // A buy press on the panel at carousel position `panel` (0 shotgun .. 3 sniper rifle).
    virtual void buyWeapon(int panel) = 0;
    // Any of the panels' close buttons.
    virtual void closeShop() = 0;
};
