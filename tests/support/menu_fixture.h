// Test scenes for the menu scripts: a build list with the menu scene and named stand-ins for the
// location scenes, and a main menu scene with seven screens, a 160-button grid and its texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/mainmenu.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/process_state.h"

struct MenuFixture : ::testing::Test {
    static constexpr const char* kTitle = "title from the scene";
    static constexpr int kGridChildren = 161;  // one more than the levels, to see that it stays untouched

    engine::Engine engine{3};

    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        resetProcessState();
        std::vector<engine::SceneDef> scenes{{"MainMenu", [this](engine::Engine& e) { buildMenu(e); }}};
        for (const char* name : {"Map_v1", "Map_desert", "Map_jungle", "Map_Navi"})
            scenes.push_back({name, [](engine::Engine& e) { e.createObject("stand-in"); }});
        engine.setBuildList(std::move(scenes));
    }

    void frame(float dt = 1.0f / 60) { engine.runFrame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Builds the menu scene and runs its first frame (scene start and the first update).
    mainmenu& startMenu() {
        engine.startScene(0);
        frame();
        return *menu();
    }
    mainmenu* menu() const { return engine.findObjectOfType<mainmenu>(); }
    engine::PrefsStore& prefs() { return engine.prefs(); }

    bool screenActive(int i) const { return menu()->main_[static_cast<size_t>(i)]->activeSelf(); }
    engine::Button& levelButton(int child) const {
        return *menu()->lvls->transform().child(child).gameObject().getComponent<engine::Button>();
    }
    // Number of open level buttons, which must form the prefix of the grid.
    int openLevels() const {
        int open = 0;
        for (int i = 0; i < 160; ++i) {
            if (!levelButton(i).interactable) break;
            ++open;
        }
        for (int i = open; i < 160; ++i) EXPECT_FALSE(levelButton(i).interactable) << "level " << i + 1;
        return open;
    }

private:
    static engine::Text* text(engine::Engine& e, const char* name, const char* initial) {
        auto& t = e.createObject(name).addComponent<engine::Text>();
        t.text = initial;
        return &t;
    }

    void buildMenu(engine::Engine& e) {
        auto& o = e.createObject("mainmenu");
        auto& src = o.addComponent<engine::AudioSource>();
        auto& m = o.addComponent<mainmenu>();
        for (int i = 0; i < 7; ++i) m.main_.push_back(&e.createObject("screen" + std::to_string(i)));
        m.audio = &src;
        m.clip = engine::AudioClip{"menu-click"};
        auto& grid = e.createObject("lvls");
        for (int i = 0; i < kGridChildren; ++i)
            e.createObject("level" + std::to_string(i + 1), &grid).addComponent<engine::Button>();
        m.lvls = &grid;
        auto& loading = e.createObject("loading");
        loading.setActive(false);
        m.loading = &loading;
        m.gunselection = &e.createObject("gunselection");
        m.gunselection->setActive(false);
        m.levettoptext = text(e, "levettoptext", kTitle);
        m.totalscores = text(e, "totalscores", "");
        m.totalscores1 = text(e, "totalscores1", "");
    }
};
