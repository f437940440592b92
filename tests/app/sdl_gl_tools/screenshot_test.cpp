// Pictures of the desktop front end: screenshots of scripted runs in an offscreen GL window (and one in
// a real window under Xvfb), checked for what must be on them rather than pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "menu/mainmenu.h"
#include "platform/engine/engine.h"
#include "platform/engine/prefs_store.h"
#include "platform/engine/ui.h"
#include "scenes/build_list.h"
#include "scenes/ui_builder.h"
#include "support/game_binary.h"
#include "support/process_state.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

using testing_support::runGame;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

// The child's environment: a GL context without a display, sound without a device.
struct OffscreenEnvironment {
    OffscreenEnvironment() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~OffscreenEnvironment() {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_AUDIODRIVER");
    }
};

struct Rgb {
    double r = 0, g = 0, b = 0;
    double distance(const Rgb& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

Rgb rgb(engine::Color c) {
    return {c.r * 255.0, c.g * 255.0, c.b * 255.0};
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB

    bool load(const fs::path& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!data) return false;
        px.assign(data, data + size_t(w) * h * 3);
        stbi_image_free(data);
        return true;
    }
    Rgb at(int x, int y) const {
        const unsigned char* p = &px[(size_t(y) * w + x) * 3];
        return {double(p[0]), double(p[1]), double(p[2])};
    }
    // Colours told apart at 5 bits a channel.
    size_t distinctColours() const {
        std::set<int> seen;
        for (size_t i = 0; i + 2 < px.size(); i += 3)
            seen.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
        return seen.size();
    }
    // The window is 1280x720, so reference units are pixels.
    Rgb mean(const engine::Rect& r) const {
        Rgb sum;
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.h)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.w)); ++x, ++n) {
                Rgb c = at(x, y);
                sum.r += c.r, sum.g += c.g, sum.b += c.b;
            }
        return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
    }
    // Share of the pixels of `r` within `tolerance` of `colour`.
    double shareNear(const engine::Rect& r, Rgb colour, double tolerance) const {
        int n = 0, near = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.h)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.w)); ++x, ++n)
                near += at(x, y).distance(colour) <= tolerance;
        return n ? double(near) / n : 0;
    }
    double shareNear(Rgb colour, double tolerance) const {
        return shareNear({0, 0, float(w), float(h)}, colour, tolerance);
    }
};

engine::Rect grown(const engine::Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// Where an element of a scene sits and what colour it is drawn in, from the scene as the game builds it.
struct Element {
    engine::Rect rect;
    engine::Color color;
};
// Whether an object lies within one of that name (itself included).
bool within(const engine::GameObject& o, const std::string& ancestor) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().name() == ancestor) return true;
    return false;
}

// Where the element sits in the layout of a screen of that aspect (16:9 unless given); of elements of
// the same name, the one inside `inside` when given.
Element layoutOf(int scene, const std::string& name, float aspect = 16.0f / 9,
                 const std::string& inside = "") {
    resetProcessState();
    if (scene != scenes::kMainMenu) mainmenu::totalEnemy_ = 1;
    engine::Engine e(1);
    e.setBuildList(scenes::buildList());
    EXPECT_TRUE(e.startScene(scene));
    engine::FrameInput in;
    in.aspect = aspect;
    e.runFrame(in);
    for (const auto& o : e.objects()) {
        if (o->name() != name || (!inside.empty() && !within(*o, inside))) continue;
        Element el;
        if (auto* rt = o->getComponent<engine::RectTransform>()) el.rect = rt->screenRect();
        if (auto* b = o->getComponent<engine::Button>()) el.color = b->normalColor;
        if (auto* img = o->getComponent<engine::Image>(); img && img->enabledImage) el.color = img->color;
        resetProcessState();
        return el;
    }
    ADD_FAILURE() << "no object " << name << " in scene " << scene;
    resetProcessState();
    return {};
}

// Runs the binary in a real window under Xvfb (defined with the window tests below).
testing_support::RunResult runUnderXvfb(const std::string& args);

struct ScreenshotTest : ::testing::Test {
    const TempDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};

    // Injects `steps` as device events into a window under Xvfb and loads its last frame.
    void injectAndShoot(const std::string& steps, Picture& out) {
        fs::path script = dir / "injected.txt", png = dir / "injected.png";
        std::ofstream(script) << steps;
        auto r = runUnderXvfb("--inject " + script.string() + " --screenshot " + png.string() +
                              " --data-dir " + dir.string());
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_TRUE(out.load(png)) << r.output;
    }

    // Runs `steps` as a script in an offscreen window and loads its last frame; skips when this
    // machine has no GL 3.3 context to give.
    bool shoot(const std::string& steps, Picture& out, const std::string& extraArgs = "") {
        fs::path script = dir / "steps.txt", png = dir / "shot.png";
        std::ofstream(script) << steps;
        OffscreenEnvironment offscreen;
        auto r = runGame("--quiet --script " + script.string() + " --screenshot " + png.string() +
                         " --data-dir " + dir.string() + " " + extraArgs);
        if (r.status == 1 && (r.output.find("OpenGL") != std::string::npos ||
                              r.output.find("SDL video") != std::string::npos)) {
            noGl = r.output;
            return false;
        }
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(out.load(png)) << "no screenshot at " << png << "\n" << r.output;
        if (out.w == 0) return false;
        EXPECT_EQ(out.w, 1280);
        EXPECT_EQ(out.h, 720);
        return out.w == 1280 && out.h == 720;
    }
    std::string noGl;

    // Opens City level 30 as if levels 1 to 29 had been won.
    void seedLevel30() {
        engine::PrefsStore store;
        ASSERT_TRUE(store.open(dir));
        store.setInt("citylvl", 29);
        store.setInt("alllevelSelection", 1);
        store.save();
    }
};

#define SHOOT_OR_SKIP(steps, picture)                                               \
    do {                                                                            \
        if (!shoot(steps, picture)) {                                               \
            if (!noGl.empty())                                                      \
                GTEST_SKIP() << "no OpenGL 3.3 context here (install libegl-mesa0 " \
                                "libgl1-mesa-dri for offscreen GL): "               \
                             << noGl;                                               \
            return;                                                                 \
        }                                                                           \
    } while (0)

// The splash hands over to the home screen after 4 s; a script cannot wait for a button, so it waits a
// little longer than that.
const char* kToMenu = "wait 4.2s\nexpect-active play\n";
const char* kToGrid = "wait 4.2s\npress play\npress city\nwait 10\n";
// From the press of a level to its briefing: the interstitial at level launch (3 s) and the load.
const char* kToBriefing = "wait 4s\n";

TEST_F(ScreenshotTest, HomeScreenShowsThePlayButtonOverTheBackdrop) {
    Picture pic;
    SHOOT_OR_SKIP(kToMenu, pic);
    EXPECT_GT(pic.distinctColours(), 200u) << "the menu backdrop and canvas should give a varied picture";
    Element play = layoutOf(scenes::kMainMenu, "play");
    ASSERT_GT(play.rect.w, 0);
    // The inside of the button, clear of its label and frame, is the button's colour; around it is not.
    engine::Rect inside{play.rect.x + 6, play.rect.y + 4, 20, play.rect.h - 8};
    EXPECT_GT(pic.shareNear(inside, rgb(play.color), 40), 0.8)
        << "PLAY is not drawn where the layout puts it";
    EXPECT_GT(pic.mean(inside).distance(pic.mean(grown(play.rect, 40))), 5);
}

TEST_F(ScreenshotTest, LevelGridShowsTheFirstLevelOpenAndTheSecondLocked) {
    Picture pic;
    SHOOT_OR_SKIP(kToGrid, pic);
    EXPECT_GT(pic.distinctColours(), 200u);
    Element one = layoutOf(scenes::kMainMenu, "Level 1"), two = layoutOf(scenes::kMainMenu, "Level 2");
    ASSERT_GT(one.rect.w, 0);
    auto corner = [](const engine::Rect& r) { return engine::Rect{r.x + 3, r.y + 3, 8, 8}; };
    Rgb open = pic.mean(corner(one.rect)), locked = pic.mean(corner(two.rect));
    EXPECT_LT(open.distance(rgb(one.color)), 30) << "level 1 should show in the button colour";
    // A locked level is drawn dimmer than an open one.
    EXPECT_GT(open.r + open.g + open.b, locked.r + locked.g + locked.b + 30);
}

// A fight at City level 30, one kill in: the HUD's health bar, enemies in view with their markers, the
// gun panel with its rounds and the kill counter, where the layout puts them. One run shows them all.
TEST_F(ScreenshotTest, MissionAtLevelThirtyShowsTheCombatHudAndEnemiesInView) {
    seedLevel30();
    Picture pic;
    SHOOT_OR_SKIP(std::string(kToGrid) + "expect-interactable \"Level 30\" yes\npress \"Level 30\"\n" +
                      kToBriefing +
                      "press canvass\nwait 30\nexpect-active PlayerHP\n"  // the briefing camera hands over
                      "kill\nwait 10\nexpect-text killsText 1 / 4\nexpect-text weaponName PISTOL\n",
                  pic);
    EXPECT_GT(pic.distinctColours(), 300u) << "the 3D world should give many shades";
    Element bar = layoutOf(scenes::kMapCity, "healthBar");
    ASSERT_GT(bar.rect.w, 0);
    engine::Rect fill{bar.rect.x + 4, bar.rect.y + 4, bar.rect.w * 0.5f, bar.rect.h - 8};
    EXPECT_GT(pic.shareNear(fill, rgb(bar.color), 40), 0.9) << "the health bar is missing from the HUD";
    // Enemies in view carry red markers over their heads; the front end draws them only for enemies
    // that are on screen.
    EXPECT_GT(pic.shareNear({0, 0, 1280, 720}, rgb({0.95f, 0.22f, 0.16f, 1}), 45), 0.0004)
        << "no enemy marker: no enemy in view";
    Element gun = layoutOf(scenes::kMapCity, "WeaponPanel"),
            kills = layoutOf(scenes::kMapCity, "KillCounter");
    ASSERT_GT(gun.rect.w, 0);
    engine::Rect gunCorner{gun.rect.x + gun.rect.w - 30, gun.rect.y + 2, 24, 6};
    EXPECT_LT(pic.mean(gunCorner).distance(Rgb{0.03 * 255, 0.04 * 255, 0.05 * 255}), 70) << "no gun panel";
    // White digits of the rounds and orange digits of the kills.
    EXPECT_GT(pic.shareNear(gun.rect, Rgb{255, 255, 255}, 40), 0.004) << "no rounds on the gun panel";
    EXPECT_GT(pic.shareNear(kills.rect, rgb(scenes::palette::Accent), 60), 0.02) << "no kill count";
}

// Low quality drawn as the browser draws it (still shapes merged into chunks, the rest as mesh copies
// reading their shapes from a texture) shows the same fight as low's instanced draws: only round
// shapes' levels of detail may differ a little.
TEST_F(ScreenshotTest, LowInFewDrawsShowsWhatInstancedDrawsShow) {
    const std::string steps = std::string(kToGrid) + "press \"Level 30\"\n" + kToBriefing +
                              "press canvass\nwait 60\nexpect-active PlayerHP\nkill\nwait 10\n";
    Picture pics[2];
    for (int few = 0; few < 2; ++few) {
        seedLevel30();
        {
            engine::PrefsStore store;
            ASSERT_TRUE(store.open(dir));
            store.setInt("graphicsQuality", 1);
            store.save();
        }
        if (!shoot(steps, pics[few], few ? "--few-draws on" : "--few-draws off")) {
            if (!noGl.empty()) GTEST_SKIP() << "no OpenGL 3.3 context here: " << noGl;
            return;
        }
    }
    const Picture &instanced = pics[0], &few = pics[1];
    int apart = 0;
    for (int y = 0; y < instanced.h; ++y)
        for (int x = 0; x < instanced.w; ++x) apart += instanced.at(x, y).distance(few.at(x, y)) > 48;
    EXPECT_LT(double(apart) / (instanced.w * instanced.h), 0.01) << apart << " pixels differ";
    EXPECT_GT(few.distinctColours(), 300u);
}

// A pop-up over the home screen dims everything behind it: PLAY shows far darker than its colour.
TEST_F(ScreenshotTest, AnOpenPopUpDimsWhatIsBehindIt) {
    Picture pic;
    SHOOT_OR_SKIP(std::string(kToMenu) + "press quit\nwait 30\nexpect-active QuitConfirm\n", pic);
    Element play = layoutOf(scenes::kMainMenu, "play"), no = layoutOf(scenes::kMainMenu, "no");
    engine::Rect inside{play.rect.x + 6, play.rect.y + 4, 20, play.rect.h - 8};
    Rgb dimmed = pic.mean(inside), face = rgb(play.color);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (face.r + face.g + face.b) * 0.6)
        << "PLAY shows undimmed behind the pop-up";
    EXPECT_GT(pic.shareNear({no.rect.x + 4, no.rect.y + 4, 20, no.rect.h - 8}, rgb(no.color), 40), 0.8)
        << "the pop-up's own buttons are dimmed too";
}

// The links to pages outside the game, on the home screen and below the quit question: each label ends
// short of its arrow icon, with a clear gap of the button's colour between them.
TEST_F(ScreenshotTest, LinkLabelsKeepClearOfTheirArrowIcons) {
    struct Case {
        const char* what;
        std::string steps;
        const char* inside;
        std::vector<const char*> links;
    };
    const Case cases[] = {
        {"home screen", kToMenu, "Home", {"rateus", "moreus", "ads1", "ads2", "ads3"}},
        {"quit question",
         std::string(kToMenu) + "press quit\nwait 30\nexpect-active QuitConfirm\n",
         "QuitConfirm",
         {"ads1", "ads2", "ads3", "ads4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture pic;
        SHOOT_OR_SKIP(c.steps, pic);
        for (const char* name : c.links) {
            SCOPED_TRACE(name);
            Element link = layoutOf(scenes::kMainMenu, name, 16.0f / 9, c.inside);
            ASSERT_GT(link.rect.w, 0);
            const Rgb face = rgb(link.color);
            // Ink: what differs clearly from the button's face (the label's glyphs, the icon).
            auto ink = [&](float x0, float x1) {
                return 1 - pic.shareNear({x0, link.rect.y + 6, x1 - x0, link.rect.h - 12}, face, 45);
            };
            const float icon = link.rect.x + link.rect.w - 30;  // the icon's left side, from the layout
            EXPECT_GT(ink(link.rect.x + 10, link.rect.x + 60), 0.05) << "no label";
            EXPECT_GT(ink(icon, icon + 20), 0.05) << "no icon";
            EXPECT_LT(ink(icon - 6, icon - 1), 0.01) << "the label runs into its icon";
        }
    }
}

// City with levels 1 to 12 won: ticks on those, a ring round 13, padlocks from 14 on.
TEST_F(ScreenshotTest, LevelGridMarksCompletedNextAndClosedLevels) {
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.open(dir));
        store.setInt("citylvl", 12);
        store.save();
    }
    Picture pic;
    SHOOT_OR_SKIP(std::string(kToGrid) + "wait 10\n", pic);
    auto corner = [](const engine::Rect& r) { return engine::Rect{r.x + r.w - 18, r.y + r.h - 18, 15, 15}; };
    Element done = layoutOf(scenes::kMainMenu, "Level 3"), next = layoutOf(scenes::kMainMenu, "Level 13"),
            closed = layoutOf(scenes::kMainMenu, "Level 20");
    EXPECT_GT(pic.shareNear(corner(done.rect), Rgb{0.45 * 255, 0.95 * 255, 0.4 * 255}, 60), 0.08)
        << "no tick";
    EXPECT_GT(pic.shareNear(corner(closed.rect), Rgb{0.9 * 255, 0.9 * 255, 0.85 * 255}, 90), 0.15)
        << "no padlock";
    EXPECT_LT(pic.shareNear(corner(next.rect), Rgb{0.9 * 255, 0.9 * 255, 0.85 * 255}, 90), 0.05);
    engine::Rect edge{next.rect.x - 2, next.rect.y + 10, 4, next.rect.h - 20};
    EXPECT_GT(pic.shareNear(edge, rgb(scenes::palette::Accent), 70), 0.3) << "no ring round the next level";
}

// The settings panel with every row, over the dimmed home screen.
TEST_F(ScreenshotTest, SettingsPanelShowsEveryRow) {
    Picture pic;
    SHOOT_OR_SKIP(std::string(kToMenu) + "press setting\nwait 30\nexpect-text \"fov value\" 60\u00b0\n", pic);
    for (const char* name :
         {"master-", "music+", "effects-", "look+", "invertLook", "fov+", "graphicsQuality", "touch+"}) {
        Element b = layoutOf(scenes::kMainMenu, name);
        ASSERT_GT(b.rect.w, 0) << name;
        EXPECT_GT(pic.shareNear({b.rect.x + 3, b.rect.y + 3, 6, b.rect.h - 6}, rgb(b.color), 40), 0.8)
            << name;
    }
}

TEST_F(ScreenshotTest, WinPanelCoversTheMiddleOfTheWonMission) {
    Picture pic;
    // The panel opens 3 s after the kill and the interstitial over it 21 frames later: the picture is
    // taken between the two.
    SHOOT_OR_SKIP(
        std::string(kToGrid) + "press \"Level 1\"\n" + kToBriefing +
            "press canvass\nwait 2\nkill\nwait 3.2s\nexpect-active WinPanel\nexpect-key citylvl 1\n",
        pic);
    Element win = layoutOf(scenes::kMapCity, "WinPanel");
    ASSERT_GT(win.rect.w, 0);
    // Its corner, clear of its texts, is the panel's own colour over the world, and its next-level
    // button shows in that button's colour.
    engine::Rect corner{win.rect.x + 8, win.rect.y + win.rect.h - 30, 40, 20};
    EXPECT_LT(pic.mean(corner).distance(rgb(win.color)), 40)
        << "the win panel is not where the layout puts it";
    Element next = layoutOf(scenes::kMapCity, "nextlevel");
    ASSERT_GT(next.rect.w, 0);
    EXPECT_GT(pic.shareNear({next.rect.x + 4, next.rect.y + 4, 30, next.rect.h - 8}, rgb(next.color), 40),
              0.8);
    EXPECT_GT(pic.mean(corner).distance(rgb(next.color)), 60);
    EXPECT_GT(pic.distinctColours(), 150u);
}

TEST_F(ScreenshotTest, InterstitialAtLevelLaunchCoversMostOfTheScreen) {
    Picture pic;
    // The test network shows the interstitial 21 frames after the level press and closes it after 3 s.
    // A script holds its steps while the ad is up, so the run is cut by a frame limit instead: the
    // press comes at frame 263 (4.2 s, then 10 frames), the ad at 284, and the run stops at 295.
    if (!shoot(std::string(kToGrid) + "press \"Level 1\"\nwait 600\n", pic, "--frames 295")) {
        if (!noGl.empty()) GTEST_SKIP() << "no OpenGL 3.3 context here: " << noGl;
        return;
    }
    const Rgb backdrop{0.06 * 255, 0.07 * 255, 0.09 * 255}, paper{0.97 * 255, 0.97 * 255, 0.95 * 255};
    double covered = pic.shareNear(backdrop, 12) + pic.shareNear(paper, 12);
    EXPECT_GT(covered, 0.85) << "the interstitial should hide the game behind it";
    EXPECT_GT(pic.shareNear({260, 150, 760, 420}, paper, 12), 0.6) << "the ad's card is missing";
}

// Runs the binary in a real window under Xvfb (relative mouse mode needs a real window system).
testing_support::RunResult runUnderXvfb(const std::string& args) {
    return testing_support::runCommand(
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 1280x720x24\" " +
        testing_support::gameBinary() + " " + args);
}

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Full screen needs a window manager to grant it; a small one runs in the virtual display first.
bool haveWindowManager() {
    return std::system("command -v matchbox-window-manager >/dev/null 2>&1") == 0;
}

testing_support::RunResult runUnderXvfbWithWindowManager(const std::string& screen, const std::string& args) {
    return testing_support::runCommand(
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 " + screen +
        "\" sh -c 'matchbox-window-manager -use_titlebar no & sleep 1; " + testing_support::gameBinary() +
        " " + args + "'");
}

// City level 1 from the home screen to the win panel by mouse clicks and the bot's mouse for the fight.
// A click waits for its button to show and a close for its ad, so the steps need no waits of their own.
constexpr const char* kClickThroughCityLevelOne =
    "click play\nclick city\nclick \"Level 1\"\nclose-ad\nclick canvass\nhunt\nclose-ad\nwait 10\n";

// What winning City level 1 on fresh data leaves in the store.
void expectFirstCityLevelWon(const fs::path& dataDir) {
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(dataDir));
    EXPECT_EQ(store.getInt("citylvl"), 1) << dataDir;
    EXPECT_EQ(store.getInt("totalpoints"), 60) << dataDir;
}

// City level 1 from the home screen to the win panel with nothing but SDL events, recorded: clicks on
// PLAY, CITY, "Level 1", the ad's close control and SKIP at their window coordinates, then relative mouse
// motion to turn towards the enemy (which starts far off to the left), W to walk and the left button to
// fire. The recording, played back on fresh data, repeats the run: the same won level and cash, the
// same last frame.
TEST_F(ScreenshotTest, FirstCityLevelIsWonThroughInjectedSdlInputAndItsRecordingReplays) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (apt install xvfb xauth)";
    fs::path steps = dir / "input.txt", recording = dir / "run.rec";
    fs::path first = dir / "first", second = dir / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    std::ofstream(steps) << kClickThroughCityLevelOne;
    auto recorded =
        runUnderXvfb("--inject " + steps.string() + " --record " + recording.string() + " --screenshot " +
                     (first / "end.png").string() + " --data-dir " + first.string());
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    expectFirstCityLevelWon(first);
    Picture a;
    ASSERT_TRUE(a.load(first / "end.png")) << recorded.output;
    Element next = layoutOf(scenes::kMapCity, "nextlevel");
    EXPECT_GT(a.shareNear({next.rect.x + 4, next.rect.y + 4, 30, next.rect.h - 8}, rgb(next.color), 40), 0.8)
        << "the win panel's next-level button is not on the last frame";

    auto replayed = runUnderXvfb("--replay " + recording.string() + " --screenshot " +
                                 (second / "end.png").string() + " --data-dir " + second.string());
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    expectFirstCityLevelWon(second);
    Picture b;
    ASSERT_TRUE(b.load(second / "end.png"));
    EXPECT_TRUE(a.px == b.px) << "the replay's last frame differs from the recorded run's";
}

// F11 on a 16:10 screen: the window fills it, the canvas scales by 1.25 and black bars take the rest.
// A 16:10 screen gets the layout extended to 1280x800: the canvas fills it, with no bars.
TEST_F(ScreenshotTest, F11FillsTheScreenWithTheLayoutExtendedToItsAspect) {
    if (!haveXvfb() || !haveWindowManager())
        GTEST_SKIP()
            << "needs xvfb-run and matchbox-window-manager (apt install xvfb xauth matchbox-window-manager)";
    fs::path steps = dir / "f11.txt", png = dir / "full.png";
    std::ofstream(steps) << "wait 4.2s\nkey F11\nwait 1s\n";
    auto r = runUnderXvfbWithWindowManager("1600x1000x24", "--inject " + steps.string() + " --screenshot " +
                                                               png.string() + " --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    Picture pic;
    ASSERT_TRUE(pic.load(png)) << r.output;
    ASSERT_EQ(pic.w, 1600);
    ASSERT_EQ(pic.h, 1000);
    const Rgb black{0, 0, 0};
    EXPECT_LT(pic.shareNear({0, 0, 1600, 48}, black, 4), 0.5) << "a bar above the canvas";
    EXPECT_LT(pic.shareNear({0, 952, 1600, 48}, black, 4), 0.5) << "a bar below the canvas";
    Element play = layoutOf(scenes::kMainMenu, "play", 1600.0f / 1000);
    engine::Rect inside{play.rect.x * 1.25f + 8, play.rect.y * 1.25f + 5, 25, play.rect.h * 1.25f - 10};
    EXPECT_GT(pic.shareNear(inside, rgb(play.color), 40), 0.8)
        << "PLAY is not where the scaled layout puts it";
}

// The mission resumed from its pause panel, as the last frame of a run shows it: the panel gone (RESUME
// is not where the layout puts it), the HUD's health bar back.
void expectResumedMission(const Picture& pic) {
    Element resume = layoutOf(scenes::kMapCity, "OnResume"), bar = layoutOf(scenes::kMapCity, "healthBar");
    ASSERT_GT(resume.rect.w, 0);
    ASSERT_GT(bar.rect.w, 0);
    EXPECT_LT(
        pic.shareNear({resume.rect.x + 6, resume.rect.y + 4, 30, resume.rect.h - 8}, rgb(resume.color), 40),
        0.3)
        << "the pause panel is still up";
    EXPECT_GT(pic.shareNear({bar.rect.x + 4, bar.rect.y + 4, bar.rect.w * 0.5f, bar.rect.h - 8},
                            rgb(bar.color), 40),
              0.9)
        << "the HUD is not back";
}

// A gamepad plugged in for the run drives the menus with its D-pad and A, skips the briefing, pauses
// the mission with Start (the pause's interstitial closed) and resumes it from the pause panel. Each
// step waits for the button it needs, so reaching RESUME proves the pause came; the last frame shows
// that A on RESUME closed the panel.
TEST_F(ScreenshotTest, MenusBriefingAndPausePanelAnswerAGamepad) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (apt install xvfb xauth)";
    Picture pic;
    ASSERT_NO_FATAL_FAILURE(
        injectAndShoot("pad-click play\npad-click city\npad-click \"Level 1\"\nclose-ad\npad-click canvass\n"
                       "wait 10\npad Start\nclose-ad\npad-click OnResume\nwait 30\n",
                       pic));
    expectResumedMission(pic);
}

// Fingers on the screen: the menus by taps, the briefing's skip, and the HUD's pause button tapped with a
// finger (the pause's interstitial closed), resumed from the pause panel; the last frame shows the
// resumed mission.
TEST_F(ScreenshotTest, MenusBriefingAndTouchPauseAnswerFingers) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (apt install xvfb xauth)";
    Picture pic;
    ASSERT_NO_FATAL_FAILURE(
        injectAndShoot("tap play\ntap city\ntap \"Level 1\"\nclose-ad\ntap canvass\nwait 10\n"
                       "tap pause\nclose-ad\ntap OnResume\nwait 30\n",
                       pic));
    expectResumedMission(pic);
}

TEST(InjectedInputSteps, MalformedStepsAreRefusedWithTheirLine) {
    const TempDir dir("inject-bad");
    for (const char* bad : {"click\n", "wait -2\n", "key NoSuchKey\n", "jump\n", "pad Z\n", "pad-click\n",
                            "tap\n", "tap-control FIRE2\n"}) {
        std::ofstream(dir / "bad.txt") << "# steps\n" << bad;
        auto r = runGame("--inject " + (dir / "bad.txt").string() + " --data-dir " + dir.string());
        EXPECT_EQ(r.status, 1) << bad << r.output;
        EXPECT_NE(r.output.find("bad.txt:2: cannot read"), std::string::npos) << r.output;
    }
    auto r = runGame("--headless --inject " + (dir / "bad.txt").string());
    EXPECT_EQ(r.status, 2) << r.output;
}

TEST(WindowSmoke, RealWindowUnderXvfbRunsAndDrawsAPicture) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (apt install xvfb xauth)";
    const TempDir dir("xvfb");
    fs::path png = dir / "window.png";
    auto r = runUnderXvfb("--frames 60 --quiet --screenshot " + png.string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    Picture pic;
    ASSERT_TRUE(pic.load(png)) << r.output;
    EXPECT_GT(pic.w, 0);
    EXPECT_GT(pic.distinctColours(), 100u) << "the window's picture is (nearly) uniform";
}

}  // namespace
