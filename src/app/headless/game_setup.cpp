// Game assembly shared by every front end.
#include "app/headless/game_setup.h"

#include "platform/engine/log.h"
#include "scenes/build_list.h"

namespace app {

bool setupGame(engine::Engine& engine, const Options& options, bool headless) {
    (void)headless;
    std::filesystem::path dir =
        options.dataDir.empty() ? engine::PrefsStore::defaultDirectory() : std::filesystem::path(options.dataDir);
    engine.prefs().open(dir);
    engine.setBuildList(scenes::buildList());
    return engine.startScene(scenes::kFirstScene);
}

}  // namespace app
