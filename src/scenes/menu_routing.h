// Routing in the main menu: the weapon screen asks for the chooser when it opens, and the chooser's
// menu requests and click sounds reach the menu and the sound player.
#pragma once

#include "events/event_follower.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class mainmenu;
class WeaponChoose;

namespace scenes {

// Raises RequestMenuWeapon whenever its object becomes active, so the chooser shows with its screen.
class ShowChooserOnEnable : public engine::Component {
public:
    engine::Handle<WeaponChoose> chooser;
    void onEnable() override;
};

// RequestMenu returns to the home screen; MenuClickSound plays the click cue.
class MenuRequestRouter : public EventFollower {
public:
    engine::Handle<mainmenu> menu;
    void onRequestMenu();
    void onMenuClickSound();

private:
    void follow(bool on) override;
};

}  // namespace scenes
