// Splash, briefing and transition scene content.
#include "scenes/small_scenes.h"

#include "menu/splash_scene.h"
#include "mission/nxtlevel.h"
#include "mission/type_writer.h"
#include "platform/engine/renderable.h"
#include "platform/kit/game_manager.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {
// Gives a scene made of UI alone a camera with a dark sky colour to stand behind it.
void backdropCamera(engine::Engine& e) {
    auto& cam = e.createObject("Camera");
    cam.addComponent<engine::Camera>().skyColor = {0.05f, 0.07f, 0.06f, 1};
}
}  // namespace

// Does the start-up work that the other two scenes leave out: the loader, the advert start-up and
// the save notice. The loader runs before any object is created.
void buildSplash(engine::Engine& e) {
    kit::StartupLoader::initializeOnce();
    addPersistentServices(e);
    addAdStartup(e);
    addSaveNotice(e);
    backdropCamera(e);
    GameObject& ui = canvas(e, "SplashCanvas");
    GameObject& card = fullPanel(ui, "TitleCard", palette::Backdrop);
    text(card, "title", "IRON VIPER RAID", anchor::Center, {0, -40}, {1000, 100}, 72,
         engine::TextAlign::Center, palette::Accent);
    text(card, "tagline", "Clear the zone. Leave no target standing.", anchor::Center, {0, 40}, {1000, 50},
         28);
    e.createObject("Splash").addComponent<splashScene>();
    // Nothing calls play on this source; playOnAwake starts the sting.
    auto& sting = e.createObject("SplashSting").addComponent<engine::AudioSource>();
    sting.clip = clip("splash");
    sting.volume = 0.8f;
    sting.playOnAwake = true;
}

void buildBriefing(engine::Engine& e) {
    addPersistentServices(e);
    backdropCamera(e);
    GameObject& ui = canvas(e, "BriefingCanvas");
    // Being marked as a screen, it drops presses that come just after it appears, so a tap left
    // over from the scene before doesn't trigger SKIP.
    GameObject& bg = screenPanel(fullPanel(ui, "BriefingBackdrop", palette::Backdrop));
    auto& writer = e.createObject("TypeWriter").addComponent<TypeWriter>();
    // The text starts empty, and the writer gets both the text object and the message to put in
    // it.
    writer.textComp =
        &text(bg, "textComp", "", anchor::Center, {0, -20}, {1000, 360}, 30, engine::TextAlign::Left);
    writer.message = "Hello Commando !\n Stand by for your orders.\nSTART NOW.. ";
    writer.typeSound1 = clip("type");
    // A sibling of the backdrop, not a child, so it covers the whole canvas. As a pop-up it blocks
    // SKIP while it is up, and the writer holds the handle that shows it.
    GameObject& loading = fullPanel(ui, "loadingbgg", {0.02f, 0.03f, 0.03f, 0.97f});
    text(loading, "loading text", "LOADING...", anchor::Center, {}, {600, 60}, 44, engine::TextAlign::Center,
         palette::Accent);
    loading.setActive(false);
    popup(loading, false);
    writer.loadingbgg = &loading;
    button(
        bg, "skipbtnn", "SKIP", anchor::BottomRight, {-30, -30}, {180, 60}, [&writer] { writer.skipbtnn(); },
        palette::Accent);
}

void buildTransition(engine::Engine& e) {
    addPersistentServices(e);
    backdropCamera(e);
    GameObject& ui = canvas(e, "TransitionCanvas");
    GameObject& bg = fullPanel(ui, "TransitionBackdrop", palette::Backdrop);
    text(bg, "loading text", "LOADING...", anchor::Center, {}, {600, 60}, 44, engine::TextAlign::Center,
         palette::Accent);
    // The component gets no handles, so it has to run the transition by itself.
    e.createObject("nxtlevel").addComponent<nxtlevel>();
}

}  // namespace scenes
