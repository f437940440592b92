// What the devices' input means, decided in the frame's input step for every front end and headless:
// a mission pauses by itself and the store commits when the window loses focus or the screen turns
// upright (a shape the fight cannot be shown in); a closable full-screen ad closes
// on its close control, Escape, B or Back and swallows every other input; menus follow the arrows, Tab
// and Enter, the D-pad and A; and in a mission the pointer, keys, fingers and pad become the kit's
// controls, with presses on the UI kept for the UI.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/kit/control_mapper.h"

namespace app {

class InputPolicy {
public:
    void apply(engine::Engine& engine, engine::FrameInput& in);
    // After the frame ran: play that stopped in it lets the pointer go.
    void afterFrame(engine::Engine& engine);

    // Where the banners are on screen: a press there goes to the banner, never to what is beneath.
    void setBannerRects(std::vector<engine::Rect> rects) { bannerRects_ = std::move(rects); }
    int bannerPresses() const { return bannerPresses_; }

    // The front end should hold the pointer for looking (a click on the world while playing took it).
    bool wantsPointer() const { return wantsPointer_; }
    const kit::TouchState& touch() const { return touch_; }
    // True while a mission is being played: the player is alive, the game runs and the view is the
    // player's own.
    static bool playing(engine::Engine& engine);
    // The view comes from a camera other than the player's own (the mission briefing's).
    static bool inCutScene(engine::Engine& engine);
    // A screen of this shape (width over height) cannot show the fight: a phone held upright.
    static bool tooNarrowForTheFight(float aspect) { return aspect > 0 && aspect < kNarrowestFight; }
    static constexpr float kNarrowestFight = 1;

private:
    void pauseByItself(engine::Engine& engine, const engine::FrameInput& in);
    void closeOrSwallowForFullScreenAd(engine::Engine& engine, engine::FrameInput& in);
    void navigateMenus(engine::Engine& engine, const engine::FrameInput& in);
    void mapControls(engine::Engine& engine, const engine::FrameInput& in);
    void updatePointerWish(engine::Engine& engine, const engine::FrameInput& in);
    bool overBanner(engine::Vec2 p) const;
    void sendPressesToBanners(engine::FrameInput& in);

    kit::TouchState touch_;
    bool clickedWorld_ = false;
    bool upright_ = false;
    std::string layoutText_;
    bool wantsPointer_ = false;
    std::vector<engine::Rect> bannerRects_;
    std::vector<int> pointersOnBanners_;
    int bannerPresses_ = 0;
};

}  // namespace app
