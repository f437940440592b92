// The small differences between soldiers of one uniform, the player's kit and the menus' plain figures.
#include "platform/kit/soldier_uniforms.h"

#include <algorithm>
#include <array>

namespace kit {

using engine::Color;

namespace {

Color shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f),
            c.a};
}
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A well-stirred number from an enemy's number, so that neighbours differ in every trait.
uint32_t stir(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float unit(uint32_t h, int shift) {
    return float((h >> shift) & 0xff) / 255.0f;
}

constexpr std::array<Color, 4> kSkins{
    {{0.86f, 0.68f, 0.54f, 1}, {0.74f, 0.55f, 0.4f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.38f, 0.26f, 0.18f, 1}}};
// Enemies mostly carry rifles; a few an SMG, a shotgun or a machine gun.
constexpr std::array<int, 8> kEnemyGuns{3, 3, 4, 3, 0, 4, 2, 6};

}  // namespace

SoldierLook enemyLook(const Uniform& u, int index) {
    const uint32_t h = stir(uint32_t(index) * 2654435761U + u.variety * 97U);
    SoldierLook k;
    float tone = 0.92f + 0.16f * unit(h, 0);
    k.shirt = shade(u.shirt, tone);
    k.trousers = shade(u.trousers, 0.94f + 0.12f * unit(h, 8));
    k.vest = shade(mix(u.vest, {0.14f, 0.14f, 0.12f, 1}, unit(h, 16) * 0.5f), 1);
    k.hat = shade(u.hat, 0.9f + 0.2f * unit(h, 24));
    k.gear = shade(k.vest, 0.75f);
    k.skin = kSkins[(h >> 4) % kSkins.size()];
    int head = int((h >> 12) % 10);
    k.headgear = head < 6 ? Headgear::Helmet : head < 8 ? Headgear::Cap : Headgear::Beanie;
    k.backpack = ((h >> 20) & 3) == 0;
    k.gloves = ((h >> 22) & 1) != 0;
    k.gun = kEnemyGuns[(h >> 26) % kEnemyGuns.size()];
    return k;
}

SoldierLook playerLook() {
    SoldierLook k;
    k.shirt = {0.3f, 0.37f, 0.22f, 1};
    k.trousers = {0.26f, 0.31f, 0.19f, 1};
    k.vest = {0.56f, 0.48f, 0.32f, 1};
    k.gear = {0.4f, 0.34f, 0.22f, 1};
    k.hat = {0.3f, 0.35f, 0.21f, 1};
    k.skin = kSkins[0];
    k.backpack = true;
    k.gun = 1;
    return k;
}

SoldierLook plainLook(Color uniform, Color skin) {
    SoldierLook k;
    k.shirt = uniform;
    k.trousers = shade(uniform, 0.85f);
    k.vest = shade(uniform, 0.65f);
    k.gear = shade(uniform, 0.5f);
    k.hat = shade(uniform, 0.75f);
    k.skin = skin;
    return k;
}

}  // namespace kit
