// The gun-shop screen that lists the six paid guns of the weapon chooser at once, each with its own buy
// button, and shows the cash balance.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class storeGP : public engine::Component {
public:
    engine::Handle<engine::GameObject> closep;
    engine::Handle<engine::GameObject> closestorez;
    engine::Handle<engine::GameObject> noenoughCoin;
    engine::Handle<engine::GameObject> buybtn0;
    engine::Handle<engine::GameObject> buybtn2;
    engine::Handle<engine::GameObject> buybtn3;
    engine::Handle<engine::GameObject> buybtn4;
    engine::Handle<engine::GameObject> buybtn5;
    engine::Handle<engine::GameObject> buybtn6;
    engine::Handle<engine::Text> pricegun;

    void update() override;

    void buygun0();
    void buygun2();
    void buygun3();
    void buygun4();
    void buygun5();
    void buygun6();
    void watchvideo();
    void closeit();
    void closepanel();
    void close_NotenoughCash();

private:
    engine::Handle<engine::GameObject>& buyButtonOf(int chooserIndex);
    void buyGun(int chooserIndex);
};
