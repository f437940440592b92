// The drawn model of each of the seven guns, built from a few boxes and cylinders so that each reads
// by its silhouette: the short SMG, the pistol, the pump shotgun, the wooden AK47 with its curved
// magazine, the black M4, the long scoped sniper rifle and the heavy LMG with its box magazine.
#pragma once

#include <vector>

#include "platform/kit/model_part.h"

namespace kit {

// In the gun's frame: the origin is where the firing hand holds the grip, +z runs along the barrel,
// +y is up.
struct GunModel {
    std::vector<ModelPart> parts;
    engine::Vec3 muzzle;    // the end of the barrel, where shots leave and the flash shows
    engine::Vec3 foregrip;  // where the other hand holds
    engine::Vec3 magazine;  // the magazine's middle, where the other hand takes it when reloading
    float stockLength = 0;  // from the grip back to the butt, which rests against the shoulder
    bool handgun = false;   // held out at arm's length with both hands
};

// The model of the gun at this chooser index; out of range gives the AK47's.
const GunModel& gunModel(int weaponIndex);

}  // namespace kit
