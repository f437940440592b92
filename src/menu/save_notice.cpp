// The saved-progress notice: mirrors PrefsStore::saveProblem() every frame.
#include "menu/save_notice.h"

#include "platform/engine/engine.h"

engine::Handle<SaveNotice> SaveNotice::instance;

void SaveNotice::awake() {
    SaveNotice* live = instance.get();
    // A copy already marked destroyed does not count as live, so a new one can take its place.
    if (live && live != this && !live->gameObject().isDestroyed()) {
        engine().destroy(gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

void SaveNotice::update() {
    const std::string& problem = engine().prefs().saveProblem();
    // Text and panel are written only when they differ from the store's state, so an unchanged
    // problem costs two comparisons a frame.
    if (engine::Text* t = line.get(); t && t->text != problem) t->text = problem;
    if (engine::GameObject* p = panel.get(); p && p->activeSelf() == problem.empty())
        p->setActive(!problem.empty());
}
