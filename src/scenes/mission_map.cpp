// Mission terrain and actors. Each location has a layout of its own (see location_layouts.h), drawn
// from a random sequence seeded by the location and the level, so that a level always looks and plays
// the same and the next level differs.
#include "scenes/mission_map.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/engine/renderable.h"
#include "platform/kit/character_body.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/nav_grid.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/soldier_figure.h"
#include "platform/kit/third_person_camera.h"
#include "scenes/location_layouts.h"
#include "scenes/map_pieces.h"
#include "scenes/map_props.h"
#include "state/level_catalog.h"

namespace scenes {
namespace {

// How a map style lays out the ground, and the shelter it puts in front of a spawn point.
struct Layout {
    void (*lay)(MapPieces&);
    void (*shelter)(MapPieces&, Vec3 spawn);
};

Layout layoutOf(state::MapStyle style) {
    // In the order of state::MapStyle.
    constexpr std::array<Layout, 4> kLayouts{{
        {layCity, shelterCity},
        {layDesert, shelterDesert},
        {layJungle, shelterJungle},
        {layBeach, shelterBeach},
    }};
    return kLayouts[static_cast<std::size_t>(style)];
}

uint32_t seedFor(int location, int level) {
    uint32_t h = 2166136261u;
    for (int v : {location, level}) h = (h ^ uint32_t(v)) * 16777619u;
    return h;
}

}  // namespace

void addSoldierFigure(engine::GameObject& parent, const kit::SoldierLook& look, int variant) {
    auto& figure = parent.addComponent<kit::SoldierFigure>();
    figure.look = look;
    figure.variant = variant;
}

void addSoldierFigure(engine::GameObject& parent, Color uniform, Color skin) {
    addSoldierFigure(parent, kit::plainLook(uniform, skin));
}

namespace {

// Builds one map step by step: the location's ground and light, its layout, then the actors, which
// keep clear of the layout's blockers and stand only where the player can get to them.
class MapBuilder {
public:
    MapBuilder(engine::Engine& e, int location, int level)
        : e_(e),
          level_(level),
          place_(state::locationOrCity(location)),
          pal_(place_.palette),
          layout_(layoutOf(place_.mapStyle)),
          world_(e.createObject("World")),
          pieces_(e, world_, seedFor(location, level)) {}

    MissionMap build() {
        addWorld();
        layout_.lay(pieces_);
        addClouds();
        buildReachability();
        addSpawns();
        addPlayer();
        addCamera();
        addEnemies();
        addMines();
        // Last, so that the rest of the level draws the same random numbers with or without them; they
        // stand in the space the layout keeps open about the spawn points, clear of every path.
        for (Vec3 spawn : kSpawnAt) layout_.shelter(pieces_, spawn);
        return std::move(map_);
    }

private:
    void addWorld() {
        auto& world = world_.addComponent<kit::MissionWorld>();
        world.minCorner = {-MapPieces::kHalf, 0, -MapPieces::kHalf};
        world.maxCorner = {MapPieces::kHalf, 0, MapPieces::kHalf};
        auto& env = world_.addComponent<engine::Environment>();
        env.groundColor = pal_.ground;
        env.sunDirection = pal_.sunDirection;
        env.sunColor = pal_.sun;
        env.ambient = pal_.ambient;
        env.skyTop = pal_.skyTop;

        auto& ground = e_.createObject("Ground", &world_);
        addShape(ground, ShapeKind::Plane, {400, 0, 400}, pal_.ground, pal_.groundSurface);

        // The arena's edge stops everyone; what shows there is the layout's.
        for (int side = 0; side < 4; ++side) {
            bool alongX = side < 2;
            float s = (side % 2 == 0) ? -MapPieces::kHalf : MapPieces::kHalf;
            Vec3 center = alongX ? Vec3{0, 2, s} : Vec3{s, 2, 0};
            Vec3 size = alongX ? Vec3{2 * MapPieces::kHalf + 1, 4, 1} : Vec3{1, 4, 2 * MapPieces::kHalf + 1};
            pieces_.blocker(center, size);
        }
    }

    void addClouds() {
        for (int i = 0; i < pal_.clouds; ++i) {
            float a = pieces_.uni(0, 6.2831853f), d = pieces_.uni(70, 140);
            addCloud(pieces_, {std::sin(a) * d, pieces_.uni(38, 60), std::cos(a) * d}, pieces_.uni(9, 16),
                     pal_.cloud);
        }
    }

    // The same grid the mission's navigation builds from these blockers, to check where actors stand.
    void buildReachability() {
        const float cell = 1.0f, agent = 0.4f;
        int n = int(2 * MapPieces::kHalf / cell);
        nav_ = std::make_unique<kit::NavGrid>(Vec3{-MapPieces::kHalf, 0, -MapPieces::kHalf}, cell, n, n);
        for (const MapPieces::Footprint& f : pieces_.blockers()) {
            if (f.center.y + f.half.y <= 0.35f || f.center.y - f.half.y >= 2.0f) continue;
            nav_->blockBox(f.center, f.half, agent);
        }
    }

    // `p` if the player can walk from the spawn to it, else the nearest point they can reach. A `p`
    // walled in on every side goes to open ground beside its walls, not back to the player's start.
    Vec3 reachable(Vec3 p) {
        std::vector<Vec3> path = nav_->findPath(kSpawnAt[0], p);
        for (float r = 2; path.empty() && r <= 12; r += 2)
            for (int k = 0; k < 8 && path.empty(); ++k) {
                float a = float(k) * 0.7853982f;
                path = nav_->findPath(kSpawnAt[0], p + Vec3{std::sin(a), 0, std::cos(a)} * r);
            }
        if (path.empty()) return kSpawnAt[0] + Vec3{0, 0, 6};
        Vec3 end = path.back();
        return {end.x, 0, end.z};
    }

    // Spawn points along the southern edge, facing north into the arena.
    void addSpawns() {
        auto& spawns = e_.createObject("levelposnew");
        map_.spawnParent = &spawns;
        for (int i = 0; i < 3; ++i) {
            auto& sp = e_.createObject("Spawn " + std::to_string(i), &spawns);
            sp.transform().localPosition = kSpawnAt[i];
            sp.transform().localRotation = engine::Quat::euler(0, static_cast<float>(i - 1) * 12.0f, 0);
        }
    }

    void addPlayer() {
        auto& player = e_.createObject("Player");
        player.setTag("Player");
        player.transform().localPosition = kSpawnAt[0];
        kit::addCharacterBody(player, 0.35f);
        player.addComponent<engine::AudioSource>();
        player.addComponent<kit::PlayerController>();
        addSoldierFigure(player, kit::playerLook());
        map_.player = &player;
    }

    void addCamera() {
        auto& cam = e_.createObject("Main Camera");
        auto& camera = cam.addComponent<engine::Camera>();
        camera.skyColor = pal_.horizon;
        camera.fogColor = pal_.fog;
        camera.fogDensity = pal_.fogDensity;
        cam.addComponent<kit::ThirdPersonCamera>();
        map_.camera = &cam;
    }

    // 26 enemies spread over the northern two thirds, each standing guard or walking a short beat.
    void addEnemies() {
        for (int i = 0; i < 26; ++i) {
            auto& en = e_.createObject("Enemy " + std::to_string(i));
            en.setTag("Enemy");
            en.setActive(false);
            int ring = i % 13;
            float x = -40 + static_cast<float>(ring) * (80.0f / 12) + pieces_.uni(-2, 2);
            float z = (i < 13 ? 5.0f : 30.0f) + pieces_.uni(-8, 8);
            Vec3 at = reachable(pieces_.freeSpot({x, 0, z}, 1.2f));
            en.transform().localPosition = at;
            en.transform().localRotation = engine::Quat::euler(0, 180 + pieces_.uni(-40, 40), 0);
            kit::addCharacterBody(en, 0.4f);
            auto& ec = en.addComponent<kit::EnemyController>();
            ec.level = level_;
            if (i % 3 == 1) {
                // A beat of four metres either way, cut short where it would run into cover.
                Vec3 a = reachable({at.x - 4, 0, at.z}), b = reachable({at.x + 4, 0, at.z});
                ec.patrolPoints = {a, b};
            }
            addSoldierFigure(en, kit::enemyLook(place_.uniform, i), i);
            map_.enemies.push_back(&en);
        }
    }

    // A few mines near the middle lane.
    void addMines() {
        for (int i = 0; i < 4; ++i) {
            auto& mine = e_.createObject("Mine " + std::to_string(i));
            Vec3 at = reachable(pieces_.freeSpot({pieces_.uni(-20, 20), 0, pieces_.uni(-25, 25)}, 0.8f));
            mine.transform().localPosition = {at.x, 0.05f, at.z};
            addShape(mine, ShapeKind::Cylinder, {0.5f, 0.1f, 0.5f}, {0.25f, 0.25f, 0.2f, 1}, Surface::Metal);
            auto& c = mine.addComponent<engine::Collider>();
            c.shape = engine::ColliderShape::Sphere;
            c.radius = 0.35f;
            c.isTrigger = true;
            mine.addComponent<engine::AudioSource>();
            map_.mines.push_back(&mine);
        }
    }

    static constexpr Vec3 kSpawnAt[3] = {{0, 0, -44}, {-14, 0, -44}, {14, 0, -44}};

    engine::Engine& e_;
    const int level_;
    const state::LocationInfo place_;
    const state::LocationPalette& pal_;
    const Layout layout_;
    engine::GameObject& world_;
    MapPieces pieces_;
    std::unique_ptr<kit::NavGrid> nav_;
    MissionMap map_;
};

}  // namespace

MissionMap buildMissionMap(engine::Engine& e, int location, int level) {
    return MapBuilder(e, location, level).build();
}

}  // namespace scenes
