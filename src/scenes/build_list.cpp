// The build list: scene names in build order with their builders.
#include "scenes/build_list.h"

namespace scenes {

std::vector<engine::SceneDef> buildList() {
    auto empty = [](engine::Engine&) {};
    return {{"MainMenu", empty},  {"Map_v1", empty},   {"Map_desert", empty}, {"Map_jungle", empty},
            {"Map_Navi", empty},  {"Splash", empty},   {"Briefing", empty},   {"Transition", empty}};
}

}  // namespace scenes
