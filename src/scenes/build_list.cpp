// The build list: scene names in build order with their builders.
#include "scenes/build_list.h"

#include "scenes/menu_scene.h"
#include "scenes/mission_scene.h"
#include "scenes/small_scenes.h"

namespace scenes {

// An entry's position is its build index, so the order must match BuildIndex: "Briefing" is entry
// 6, kBriefing. A new scene in the middle would shift those after it. The map scenes pass their
// own index, 1 to 4, as the mission number.
std::vector<engine::SceneDef> buildList() {
    return {
        {"MainMenu", buildMainMenu},
        {"Map_v1", [](engine::Engine& e) { buildMissionScene(e, 1); }},
        {"Map_desert", [](engine::Engine& e) { buildMissionScene(e, 2); }},
        {"Map_jungle", [](engine::Engine& e) { buildMissionScene(e, 3); }},
        {"Map_Navi", [](engine::Engine& e) { buildMissionScene(e, 4); }},
        {"Splash", buildSplash},
        {"Briefing", buildBriefing},
        {"Transition", buildTransition},
    };
}

}  // namespace scenes
