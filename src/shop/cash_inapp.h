// The buy panel beside the menu's weapon chooser: shows the price or state of the gun the chooser shows
// and buys that gun with cash.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"

class cashInapp : public engine::Component {
public:
    engine::Handle<engine::GameObject> closep;
    engine::Handle<engine::GameObject> noenoughCoin;
    engine::Handle<engine::GameObject> buybtn;
    engine::Handle<engine::Text> pricegun;

    void update() override;

    void buygunwithcash();
    void freecash();
    void closepanel();
    void close_NotenoughCash();
};
