// The seven gun models, part by part, in metres.
#include "platform/kit/gun_model.h"

#include <array>

#include "platform/kit/weapon_catalog.h"

namespace kit {

namespace {

using engine::Color;
using engine::MeshKind;
using engine::Vec3;

// Shared palette, so changing one value recolours that material on every gun that uses it. kGlass
// appears only on the sniper's scope lens.
constexpr Color kSteel{0.16f, 0.16f, 0.17f, 1};
constexpr Color kBlack{0.07f, 0.07f, 0.08f, 1};
constexpr Color kWood{0.45f, 0.25f, 0.12f, 1};
constexpr Color kPolymer{0.2f, 0.2f, 0.16f, 1};
constexpr Color kOlive{0.28f, 0.3f, 0.18f, 1};
constexpr Color kGlass{0.2f, 0.35f, 0.45f, 1};

// Builds one model; cylinders given along z (barrels, tubes, scopes).
class GunBuilder {
public:
    // `c` is the part's centre and `size` its full extents, so a part reaches half its size either
    // way. `pitch` is in degrees about x: positive swings the lower end back towards the shooter,
    // negative swings it forward, and on a long stock negative drops the rear end.
    GunBuilder& box(Vec3 c, Vec3 size, Color col, float pitch = 0, PartRole role = PartRole::Body) {
        m_.parts.push_back({MeshKind::Box, c, size, {pitch, 0, 0}, col, role});
        return *this;
    }
    GunBuilder& tube(Vec3 c, float diameter, float length, Color col) {
        // The cylinder's own axis is y, so the length goes in the middle of the size and the 90
        // degree turn lays it along z. No role is passed, so a magazine part has to be a box.
        m_.parts.push_back({MeshKind::Cylinder, c, {diameter, length, diameter}, {90, 0, 0}, col});
        return *this;
    }
    // The pistol grip under the receiver, raked back a little, and the trigger guard before it.
    GunBuilder& grip(Color col, float height = 0.11f) {
        // The height grows about a fixed centre, so changing it moves both ends. Before the rake,
        // 0.11 spans y from 0.01 down to -0.10, and the pistol's 0.1 ends at -0.095, where its
        // magazine plate sits.
        box({0, -0.045f, -0.015f}, {0.032f, height, 0.045f}, col, 14);
        return box({0, -0.01f, 0.045f}, {0.012f, 0.012f, 0.06f}, col);
    }
    // Must come last, and once: it moves the parts out and leaves the builder spent. The model is
    // returned by value because the builder in each chain is a temporary that dies with the
    // statement. The anchors are typed by hand, not derived from the parts, so moving a barrel,
    // stock or magazine means updating them here too.
    GunModel done(Vec3 muzzle, Vec3 foregrip, Vec3 magazine, float stock, bool handgun = false) {
        m_.muzzle = muzzle, m_.foregrip = foregrip, m_.magazine = magazine;
        m_.stockLength = stock, m_.handgun = handgun;
        return std::move(m_);
    }

private:
    GunModel m_;
};

// The muzzle is the barrel's centre plus half its length: 0.25 + 0.045 = 0.295. The stock length
// reaches the butt plate at z -0.28.
GunModel smg() {
    return GunBuilder()
        .box({0, 0.03f, 0.06f}, {0.05f, 0.075f, 0.3f}, kBlack)
        .tube({0, 0.04f, 0.25f}, 0.026f, 0.09f, kSteel)
        .box({0, -0.08f, 0.11f}, {0.03f, 0.17f, 0.045f}, kSteel, -6, PartRole::Magazine)
        .grip(kBlack)
        // A folding wire stock: two rods and a butt plate.
        .box({0.02f, 0.045f, -0.18f}, {0.008f, 0.008f, 0.2f}, kSteel)
        .box({-0.02f, 0.045f, -0.18f}, {0.008f, 0.008f, 0.2f}, kSteel)
        .box({0, 0.015f, -0.28f}, {0.05f, 0.08f, 0.015f}, kSteel)
        .done({0, 0.04f, 0.295f}, {0, 0.0f, 0.17f}, {0, -0.08f, 0.11f}, 0.28f);
}

// The foregrip point lies on the grip itself, so both hands meet there. Only the magazine's base
// plate is modelled, tilted 14 degrees to match the grip.
GunModel pistol() {
    return GunBuilder()
        .box({0, 0.045f, 0.05f}, {0.03f, 0.034f, 0.19f}, kSteel)
        .box({0, 0.018f, 0.035f}, {0.028f, 0.026f, 0.15f}, kBlack)
        .box({0, 0.067f, 0.135f}, {0.006f, 0.01f, 0.01f}, kBlack)
        .grip(kBlack, 0.1f)
        .box({0, -0.095f, -0.028f}, {0.026f, 0.02f, 0.04f}, kSteel, 14, PartRole::Magazine)
        .done({0, 0.045f, 0.147f}, {-0.01f, -0.05f, -0.005f}, {0, -0.09f, -0.025f}, 0, true);
}

// The magazine part is a small block showing 1 cm below the receiver, which gives the reloading
// hand a target. The foregrip point is at the pump's z, so the two should move together.
GunModel shotgun() {
    return GunBuilder()
        .box({0, 0.03f, 0.04f}, {0.05f, 0.07f, 0.22f}, kSteel)
        .tube({0, 0.052f, 0.42f}, 0.03f, 0.56f, kSteel)
        .tube({0, 0.016f, 0.36f}, 0.03f, 0.44f, kBlack)
        .box({0, 0.014f, 0.3f}, {0.056f, 0.05f, 0.15f}, kWood)  // the pump
        .grip(kWood)
        .box({0, 0.0f, -0.17f}, {0.045f, 0.07f, 0.28f}, kWood, -8)
        .box({0, -0.035f, -0.31f}, {0.05f, 0.13f, 0.04f}, kWood)
        .box({0, 0.0f, 0.08f}, {0.03f, 0.03f, 0.03f}, kBlack, 0, PartRole::Magazine)
        .done({0, 0.052f, 0.7f}, {0, 0.005f, 0.3f}, {0, 0.0f, 0.1f}, 0.31f);
}

// Both magazine pieces carry the Magazine role, and the anchor at y -0.1, z 0.17 falls about
// midway between their centres.
GunModel ak47() {
    return GunBuilder()
        .box({0, 0.03f, 0.07f}, {0.05f, 0.075f, 0.3f}, kSteel)
        .box({0, 0.032f, 0.31f}, {0.055f, 0.05f, 0.19f}, kWood)
        .tube({0, 0.068f, 0.31f}, 0.022f, 0.2f, kSteel)  // the gas tube over the barrel
        .tube({0, 0.035f, 0.52f}, 0.02f, 0.26f, kSteel)
        .box({0, 0.07f, 0.6f}, {0.01f, 0.04f, 0.012f}, kSteel)
        // The curved magazine, in two pieces.
        .box({0, -0.055f, 0.15f}, {0.03f, 0.11f, 0.065f}, kSteel, -12, PartRole::Magazine)
        .box({0, -0.15f, 0.19f}, {0.03f, 0.1f, 0.06f}, kSteel, -32, PartRole::Magazine)
        .grip(kWood)
        .box({0, -0.005f, -0.19f}, {0.045f, 0.07f, 0.3f}, kWood, -7)
        .box({0, -0.04f, -0.34f}, {0.05f, 0.13f, 0.04f}, kWood)
        .done({0, 0.035f, 0.65f}, {0, 0.005f, 0.27f}, {0, -0.1f, 0.17f}, 0.34f);
}

GunModel m4() {
    return GunBuilder()
        .box({0, 0.03f, 0.06f}, {0.05f, 0.08f, 0.3f}, kBlack)
        .box({0, 0.088f, 0.04f}, {0.028f, 0.04f, 0.16f}, kBlack)  // the carry handle
        .box({0, 0.035f, 0.32f}, {0.058f, 0.058f, 0.22f}, kPolymer)
        .tube({0, 0.035f, 0.53f}, 0.018f, 0.2f, kBlack)
        .box({0, 0.075f, 0.45f}, {0.012f, 0.07f, 0.02f}, kBlack)
        .box({0, -0.085f, 0.13f}, {0.03f, 0.16f, 0.06f}, kBlack, -8, PartRole::Magazine)
        .grip(kBlack)
        .tube({0, 0.045f, -0.14f}, 0.032f, 0.16f, kBlack)
        .box({0, 0.02f, -0.26f}, {0.045f, 0.09f, 0.12f}, kPolymer)
        .done({0, 0.035f, 0.63f}, {0, 0.0f, 0.28f}, {0, -0.085f, 0.13f}, 0.32f);
}

// The muzzle is the front of the brake, 0.88 + 0.025 = 0.905, just past the barrel's end at 0.90.
// The lens starts at z 0.28, exactly where the front bell ends, so it is not buried inside it.
GunModel sniper() {
    return GunBuilder()
        .box({0, 0.03f, 0.08f}, {0.05f, 0.07f, 0.32f}, kOlive)
        .tube({0, 0.04f, 0.57f}, 0.024f, 0.66f, kBlack)
        .tube({0, 0.04f, 0.88f}, 0.034f, 0.05f, kBlack)  // the muzzle brake
        // The scope and its two bells.
        .tube({0, 0.11f, 0.08f}, 0.042f, 0.3f, kBlack)
        .tube({0, 0.11f, 0.25f}, 0.058f, 0.06f, kBlack)
        .tube({0, 0.11f, -0.08f}, 0.05f, 0.04f, kBlack)
        .box({0, 0.11f, 0.282f}, {0.04f, 0.04f, 0.004f}, kGlass)
        .box({0.045f, 0.04f, -0.02f}, {0.05f, 0.014f, 0.014f}, kSteel)  // the bolt handle
        .box({0, -0.04f, 0.12f}, {0.028f, 0.05f, 0.07f}, kBlack, 0, PartRole::Magazine)
        .grip(kOlive)
        .box({0, 0.0f, -0.2f}, {0.05f, 0.09f, 0.34f}, kOlive, -4)
        .box({0, 0.06f, -0.22f}, {0.04f, 0.03f, 0.16f}, kOlive)  // the cheek rest
        .box({0, -0.04f, -0.38f}, {0.055f, 0.15f, 0.04f}, kBlack)
        // The bipod, folded forward under the barrel.
        .box({0.018f, 0.012f, 0.5f}, {0.01f, 0.01f, 0.2f}, kSteel)
        .box({-0.018f, 0.012f, 0.5f}, {0.01f, 0.01f, 0.2f}, kSteel)
        .done({0, 0.04f, 0.905f}, {0, 0.0f, 0.28f}, {0, -0.04f, 0.12f}, 0.38f);
}

// This is the one magazine off the centre line, so its anchor carries the same x of -0.03. Tilted
// 35 degrees, each 0.2 leg has its top near y 0.022, level with the barrel's underside; changing
// the angle or length opens a gap there.
GunModel lmg() {
    return GunBuilder()
        .box({0, 0.03f, 0.06f}, {0.08f, 0.1f, 0.36f}, kBlack)
        .tube({0, 0.04f, 0.47f}, 0.036f, 0.46f, kSteel)
        .box({0, 0.075f, 0.36f}, {0.05f, 0.03f, 0.3f}, kBlack)  // the heat shield
        .tube({0, 0.04f, 0.72f}, 0.045f, 0.06f, kBlack)         // the flash hider
        .box({0, 0.11f, 0.2f}, {0.02f, 0.05f, 0.1f}, kBlack)    // the carry handle
        // The ammunition box hanging under the left side.
        .box({-0.03f, -0.09f, 0.08f}, {0.11f, 0.13f, 0.12f}, kOlive, 0, PartRole::Magazine)
        .grip(kBlack)
        .box({0, 0.0f, -0.2f}, {0.05f, 0.09f, 0.26f}, kBlack, -5)
        .box({0, -0.03f, -0.33f}, {0.055f, 0.13f, 0.04f}, kBlack)
        // The bipod's legs, folded down and forward.
        .box({0.03f, -0.06f, 0.6f}, {0.012f, 0.2f, 0.012f}, kSteel, -35)
        .box({-0.03f, -0.06f, 0.6f}, {0.012f, 0.2f, 0.012f}, kSteel, -35)
        .done({0, 0.04f, 0.75f}, {0, -0.005f, 0.28f}, {-0.03f, -0.09f, 0.08f}, 0.34f);
}

}  // namespace

// The models are built on the first call and live until the program ends, so callers may keep the
// reference. The order here must follow the catalog, since nothing checks it; a missing entry
// would compile and give a gun with no parts.
const GunModel& gunModel(int weaponIndex) {
    // In chooser order, as the weapon catalog lists the guns.
    static const std::array<GunModel, kWeaponCount> kModels{smg(), pistol(), shotgun(), ak47(),
                                                            m4(),  sniper(), lmg()};
    // Tested before the cast, because -1 turned into size_t would be a huge index. Entry 3 is the
    // AK47, counting from 0.
    if (weaponIndex < 0 || weaponIndex >= kWeaponCount) return kModels[3];
    return kModels[static_cast<size_t>(weaponIndex)];
}

}  // namespace kit
