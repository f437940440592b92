// The kit's game flow: pause, resume, replay and home on request, the finish after the player's death,
// the scene-loaded signal, the pause and weapon-choose buttons and the one-time start-up loading.
#include "platform/kit/game_manager.h"

#include <string>

#include "events/events.h"
#include "events/scriptable_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"

namespace kit {

void GameManager::follow(bool on) {
    Events::GamePauseRequested.follow(on, this, &GameManager::onPauseRequested);
    Events::GameResumeRequested.follow(on, this, &GameManager::onResumeRequested);
    Events::GameReplayRequested.follow(on, this, &GameManager::onReplayRequested);
    Events::GameLoadHomeSceneRequested.follow(on, this, &GameManager::onLoadHomeRequested);
    Events::PlayerDied.follow(on, this, &GameManager::onPlayerDied);
}

void GameManager::onPauseRequested() {
    if (paused_) return;
    paused_ = true;
    engine().setTimeScale(0);
    Events::GamePaused.call();
}

void GameManager::onResumeRequested() {
    if (!paused_) return;
    paused_ = false;
    engine().setTimeScale(1);
    Events::GameResumed.call();
}

void GameManager::onReplayRequested() {
    paused_ = false;
    engine().setTimeScale(1);
    Events::GameReplay.call();
    engine().loadScene(engine().activeSceneIndex());
}

void GameManager::onLoadHomeRequested() {
    paused_ = false;
    engine().setTimeScale(1);
    Events::GameLoadHomeScene.call();
    engine().loadScene(0);
}

void GameManager::onPlayerDied() {
    if (finished_) return;
    finished_ = true;
    Events::GameFinished.call();
}

namespace {
// True only while a pause the game makes by itself is being announced (the mark below clears it).
bool automaticPause = false;
}  // namespace

void requestAutomaticPause() {
    struct Mark {
        Mark() { automaticPause = true; }
        ~Mark() { automaticPause = false; }
    } mark;
    Events::GamePauseRequested.call();
}

bool answeringAutomaticPause() {
    return automaticPause;
}

void ApplicationManager::start() {
    Events::SceneLoaded.call();
}

namespace {
// Adds `onPress` to the button on the same object; a kit button without one is a scene mistake.
template <class F>
void listenToOwnButton(engine::Component& c, const char* kind, F onPress) {
    auto* button = c.gameObject().getComponent<engine::Button>();
    if (!button) {
        engine::Log::warning(std::string(kind) + " on " + c.gameObject().name() +
                             " has no button on its object: add an engine::Button before it");
        return;
    }
    button->addListener(onPress);
}
}  // namespace

void PauseButton::awake() {
    listenToOwnButton(*this, "PauseButton", [] { Events::GamePauseRequested.call(); });
}

void WeaponChooseButton::awake() {
    listenToOwnButton(*this, "WeaponChooseButton", [] { Events::WeaponChooseStartRequest.call(); });
}

namespace {
bool startupLoaded = false;
}  // namespace

void StartupLoader::initializeOnce() {
    if (startupLoaded) return;
    startupLoaded = true;
    // No configuration assets ship with the game, so the registry starts empty.
    ScriptableManager::initialize({});
}

void StartupLoader::forget() {
    startupLoaded = false;
}

}  // namespace kit
