// Mission terrain and actors. Layouts are generated from a fixed seed per location, so every level of
// a location plays on the same ground.
#include "scenes/mission_map.h"

#include <cmath>
#include <random>
#include <string>

#include "platform/engine/renderable.h"
#include "platform/kit/character_body.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/soldier_figure.h"
#include "platform/kit/third_person_camera.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Vec3;

struct Palette {
    Color sky, fog, ground, wall, crate, accent, enemy;
    float fogDensity;
};

Palette paletteFor(int location) {
    switch (location) {
        case 2:
            return {{0.86f, 0.78f, 0.62f, 1}, {0.9f, 0.82f, 0.66f, 1},
                    {0.82f, 0.7f, 0.48f, 1},  {0.72f, 0.6f, 0.42f, 1},
                    {0.55f, 0.42f, 0.26f, 1}, {0.64f, 0.5f, 0.34f, 1},
                    {0.52f, 0.44f, 0.3f, 1},  0.010f};
        case 3:
            return {{0.52f, 0.66f, 0.58f, 1}, {0.46f, 0.58f, 0.48f, 1},
                    {0.22f, 0.38f, 0.18f, 1}, {0.3f, 0.28f, 0.2f, 1},
                    {0.36f, 0.3f, 0.18f, 1},  {0.16f, 0.42f, 0.16f, 1},
                    {0.3f, 0.36f, 0.22f, 1},  0.018f};
        case 4:
            return {{0.55f, 0.78f, 0.95f, 1}, {0.7f, 0.84f, 0.95f, 1},
                    {0.9f, 0.84f, 0.64f, 1},  {0.85f, 0.85f, 0.82f, 1},
                    {0.5f, 0.36f, 0.24f, 1},  {0.2f, 0.5f, 0.7f, 1},
                    {0.3f, 0.34f, 0.4f, 1},   0.006f};
        default:
            return {{0.6f, 0.68f, 0.78f, 1},  {0.64f, 0.68f, 0.72f, 1},
                    {0.36f, 0.37f, 0.38f, 1}, {0.6f, 0.58f, 0.55f, 1},
                    {0.45f, 0.36f, 0.26f, 1}, {0.3f, 0.3f, 0.34f, 1},
                    {0.22f, 0.24f, 0.28f, 1}, 0.008f};
    }
}

constexpr float kHalf = 50;  // the arena spans -50..50 on x and z

struct Footprint {
    Vec3 center, half;
};

// A static box: drawn, solid, and noted in `placed` so that later actors keep clear of it.
engine::GameObject& box(engine::Engine& e, engine::GameObject& parent, std::vector<Footprint>& placed,
                        const std::string& name, Vec3 center, Vec3 size, Color color) {
    auto& o = e.createObject(name, &parent);
    o.transform().localPosition = center;
    auto& r = o.addComponent<engine::Renderable>();
    r.shape = engine::ShapeKind::Box;
    r.size = size;
    r.color = color;
    auto& c = o.addComponent<engine::Collider>();
    c.size = size;
    placed.push_back({center, size * 0.5f});
    return o;
}

// Moves a point out of every footprint (with a margin), along z first, then x.
Vec3 freeSpot(Vec3 p, const std::vector<Footprint>& boxes, float margin) {
    for (int tries = 0; tries < 20; ++tries) {
        bool moved = false;
        for (const auto& b : boxes) {
            if (std::fabs(p.x - b.center.x) < b.half.x + margin &&
                std::fabs(p.z - b.center.z) < b.half.z + margin) {
                float dz = b.half.z + margin + 0.1f;
                p.z = p.z < b.center.z ? b.center.z - dz : b.center.z + dz;
                moved = true;
            }
        }
        if (!moved) return p;
    }
    return p;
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

// Builds one map step by step. The steps draw from one random sequence in a fixed order, so a
// location's ground and its enemies' posts are the same on every level.
class MapBuilder {
public:
    MapBuilder(engine::Engine& e, int location, int level)
        : e_(e), location_(location), level_(level), pal_(paletteFor(location)),
          rng_(static_cast<uint32_t>(1000 + location)) {}

    MissionMap build() {
        addWorld();
        addCover();
        addSpawns();
        addPlayer();
        addCamera();
        addEnemies();
        addMines();
        return std::move(map_);
    }

private:
    float uni(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    void addWorld() {
        world_ = &e_.createObject("World");
        auto& world = world_->addComponent<kit::MissionWorld>();
        world.minCorner = {-kHalf, 0, -kHalf};
        world.maxCorner = {kHalf, 0, kHalf};
        world_->addComponent<engine::Environment>().groundColor = pal_.ground;

        auto& ground = e_.createObject("Ground", world_);
        auto& gr = ground.addComponent<engine::Renderable>();
        gr.shape = engine::ShapeKind::Plane;
        gr.size = {2 * kHalf + 40, 0, 2 * kHalf + 40};
        gr.color = pal_.ground;

        // Perimeter walls keep the fight inside the arena.
        for (int side = 0; side < 4; ++side) {
            bool alongX = side < 2;
            float s = (side % 2 == 0) ? -kHalf : kHalf;
            Vec3 center = alongX ? Vec3{0, 2, s} : Vec3{s, 2, 0};
            Vec3 size = alongX ? Vec3{2 * kHalf + 1, 4, 1} : Vec3{1, 4, 2 * kHalf + 1};
            box(e_, *world_, placed_, "Perimeter " + std::to_string(side), center, size, pal_.wall);
        }
    }

    // Buildings and long walls on a coarse grid, crates in between; the middle lane stays open.
    void addCover() {
        int n = 0;
        for (int gx = -2; gx <= 2; ++gx) {
            for (int gz = -2; gz <= 2; ++gz) {
                if ((gx == 0 && gz == 0) || (gz == -2 && gx == 0)) continue;
                Vec3 c{gx * 18.0f + uni(-3, 3), 0, gz * 18.0f + uni(-3, 3)};
                if (uni(0, 1) < 0.55f) {
                    Vec3 size{uni(4, 9), uni(3, 7), uni(4, 9)};
                    box(e_, *world_, placed_, "Building " + std::to_string(n++), {c.x, size.y / 2, c.z}, size,
                        pal_.wall);
                } else {
                    bool alongX = uni(0, 1) < 0.5f;
                    Vec3 size = alongX ? Vec3{uni(6, 12), 1.6f, 0.6f} : Vec3{0.6f, 1.6f, uni(6, 12)};
                    box(e_, *world_, placed_, "Wall " + std::to_string(n++), {c.x, 0.8f, c.z}, size,
                        pal_.accent);
                }
                for (int k = 0; k < 2; ++k) {
                    Vec3 cc{c.x + uni(5, 8) * (k ? 1 : -1), 0, c.z + uni(-6, 6)};
                    float h = uni(0.9f, 1.3f);
                    box(e_, *world_, placed_, "Crate " + std::to_string(n++), {cc.x, h / 2, cc.z},
                        {1.2f, h, 1.2f}, pal_.crate);
                }
            }
        }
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
        camera.skyColor = pal_.sky;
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
            float x = -40 + static_cast<float>(ring) * (80.0f / 12) + uni(-2, 2);
            float z = (i < 13 ? 5.0f : 30.0f) + uni(-8, 8);
            en.transform().localPosition = freeSpot({x, 0, z}, placed_, 1.2f);
            x = en.transform().localPosition.x;
            z = en.transform().localPosition.z;
            en.transform().localRotation = engine::Quat::euler(0, 180 + uni(-40, 40), 0);
            kit::addCharacterBody(en, 0.4f);
            auto& ec = en.addComponent<kit::EnemyController>();
            ec.level = level_;
            if (i % 3 == 1) ec.patrolPoints = {{x - 4, 0, z}, {x + 4, 0, z}};
            addSoldierFigure(en, kit::enemyLook(location_, i), i);
            map_.enemies.push_back(&en);
        }
    }

    // A few mines near the middle lane.
    void addMines() {
        for (int i = 0; i < 4; ++i) {
            auto& mine = e_.createObject("Mine " + std::to_string(i));
            mine.transform().localPosition = freeSpot({uni(-20, 20), 0.05f, uni(-25, 25)}, placed_, 0.8f);
            auto& r = mine.addComponent<engine::Renderable>();
            r.shape = engine::ShapeKind::Cylinder;
            r.size = {0.5f, 0.1f, 0.5f};
            r.color = {0.25f, 0.25f, 0.2f, 1};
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
    const int location_;
    const int level_;
    const Palette pal_;
    std::mt19937 rng_;
    std::vector<Footprint> placed_;
    engine::GameObject* world_ = nullptr;
    MissionMap map_;
};

}  // namespace

MissionMap buildMissionMap(engine::Engine& e, int location, int level) {
    return MapBuilder(e, location, level).build();
}

}  // namespace scenes
