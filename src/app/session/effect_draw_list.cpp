// Shots, impacts and blasts from the kit's records of them.
#include "app/session/effect_draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mission/landmines.h"
#include "platform/engine/effect_particles.h"
#include "platform/engine/renderable.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/soldier_figure.h"

namespace app {

using engine::Color;
using engine::ImpactKind;
using engine::Vec3;

namespace {

// Shots show for about 60 ms: a muzzle flash and a tracer.
constexpr double kShotShows = 0.06;
// Stands in when the scene has no Environment to give a ground colour.
constexpr Color kDefaultGround{0.5f, 0.47f, 0.42f, 1};

// What a shot throws up from a surface of this colour: water splashes, bare grey stone and concrete
// chip, dark grey metal sparks, sand, earth and wood give dust.
// The places' own surface kinds will replace this guess: read Renderable's surface here once it has one.
ImpactKind kindOfColour(Color c, bool ground) {
    // Grey is told by the spread between the strongest and weakest channel: 0.6 in all three gives
    // Chips, 0.2 gives Sparks. A blue of (0.2, 0.4, 0.6) is Splash on the ground but Dust on an
    // object, since only ground can be water.
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (ground && c.b > c.r + 0.1f && c.b >= c.g) return ImpactKind::Splash;
    if (hi - lo < 0.08f) return hi < 0.25f ? ImpactKind::Sparks : ImpactKind::Chips;
    return ImpactKind::Dust;
}

Color groundColour(engine::Engine& e) {
    const engine::Environment* env = e.findObjectOfType<engine::Environment>();
    return env ? env->groundColor : kDefaultGround;
}

// The seed depends only on when the shot or blast happened and on the index, so an effect keeps
// the same seed in every frame it shows. Wrapping the time at 10000 s keeps the float fine enough,
// to about a millisecond, to tell events apart in long runs. The unsigned arithmetic may overflow,
// which is well defined.
uint32_t seedOf(double time, int index) {
    float t = float(std::fmod(time, 10000.0));
    uint32_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    return bits * 2654435761U + uint32_t(index) * 40503U + 1;
}

// A soldier hit goes before an object hit, and a hit with neither counts as ground.
void addImpact(engine::FrameOutput& out, const kit::ShotImpact& hit, double age, uint32_t seed,
               Color ground) {
    engine::ImpactEffect m;
    m.at = hit.point;
    m.normal = hit.normal;
    m.seed = seed;
    m.age = float(age);
    if (hit.soldier) {
        m.kind = ImpactKind::Puff;
        m.tint = {0.55f, 0.52f, 0.48f, 1};
        // Added before the life test below, so the hit is listed even when its puff has run out.
        out.hits.push_back({hit.point, false});
    } else if (const engine::GameObject* o = hit.object.get()) {
        const engine::Renderable* r = o->getComponent<engine::Renderable>();
        m.tint = r ? r->color : Color{0.6f, 0.6f, 0.6f, 1};
        m.kind = kindOfColour(m.tint, false);
    } else {
        m.tint = ground;
        m.kind = kindOfColour(ground, true);
    }
    // The life depends on the kind, so this test has to follow the choice above.
    if (m.age < engine::impactLife(m.kind)) out.impacts.push_back(m);
}

// The flash and tracer of a shot still showing, from the end of its holder's drawn barrel.
void addShot(engine::FrameOutput& out, const kit::ShotTrace& shot, const kit::SoldierFigure* figure,
             double age, bool byPlayer) {
    // A shot fired at 10.00 shows from then until just before 10.06.
    if (age < 0 || age >= kShotShows) return;
    engine::ShotEffect& s = out.shots.emplace_back();
    // Until the figure is posed it has no drawn barrel to use, so the trace's own start and
    // direction serve instead.
    s.muzzle = figure && figure->posed() ? figure->muzzle() : shot.from;
    s.barrel = figure && figure->posed() ? figure->barrel() : (shot.to - shot.from).normalized();
    s.end = shot.to;
    s.age = float(age), s.life = float(kShotShows);
    s.byPlayer = byPlayer, s.hitBody = shot.hitEnemy;
}

void addShotImpacts(engine::FrameOutput& out, const kit::ShotTrace& shot, double now, int salt,
                    Color ground) {
    double age = now - shot.unscaledTime;
    // A negative time marks a trace with no shot in it.
    if (shot.unscaledTime < 0 || age < 0) return;
    for (size_t i = 0; i < shot.impacts.size(); ++i)
        addImpact(out, shot.impacts[i], age, seedOf(shot.unscaledTime, salt * 31 + int(i)), ground);
}

}  // namespace

// Ages are measured on the unscaled clock that the records are stamped with; mixing in scaled time
// would make them wrong.
void listEffects(engine::Engine& engine, engine::FrameOutput& out) {
    const double now = engine.time().unscaledTime;
    const Color ground = groundColour(engine);
    if (kit::PlayerController* player = kit::PlayerController::of(engine)) {
        const auto* figure = player->gameObject().getComponent<kit::SoldierFigure>();
        const kit::ShotTrace& last = player->lastShot();
        // Flash and tracer come from the latest shot alone, while impacts come from all recent
        // shots, so earlier marks stay while firing goes on.
        if (last.unscaledTime >= 0) addShot(out, last, figure, now - last.unscaledTime, true);
        for (const kit::ShotTrace& shot : player->recentShots()) addShotImpacts(out, shot, now, 0, ground);
    }
    int n = 0;
    for (kit::EnemyController* e : engine.findObjectsOfType<kit::EnemyController>()) {
        // Counted before the skip, so an enemy's number, and with it its impacts' seeds, doesn't
        // shift when another enemy fires for the first time. Numbers start at 1, as the player's
        // shots use 0.
        ++n;
        const kit::ShotTrace& shot = e->lastShot();
        if (shot.unscaledTime < 0) continue;
        // An enemy's death ends its flash and tracer at once, but the impacts of its last shot
        // play out.
        if (kit::isLivingEnemy(e))
            addShot(out, shot, e->gameObject().getComponent<kit::SoldierFigure>(), now - shot.unscaledTime,
                    false);
        addShotImpacts(out, shot, now, n, ground);
    }
    for (landmines* mine : engine.findObjectsOfType<landmines>()) {
        // Negative until the mine has gone off.
        if (mine->blastTime < 0) continue;
        double age = now - mine->blastTime;
        if (age < 0 || age >= engine::impactLife(ImpactKind::Blast)) continue;
        engine::ImpactEffect& m = out.impacts.emplace_back();
        m.at = mine->transform().position();
        // The blast is put at height zero, whatever the mine's own height.
        m.at.y = 0;
        m.kind = ImpactKind::Blast;
        m.tint = ground;
        m.age = float(age);
        m.seed = seedOf(mine->blastTime, 977);
    }
}

}  // namespace app
