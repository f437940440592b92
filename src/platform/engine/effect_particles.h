// The particles of the frame's transient effects: a shot's muzzle flash along the barrel and its thin
// fading tracer, and what an impact throws up (dust, sparks, chips, a splash, a puff on a soldier, a
// mine's blast and smoke). Every particle's place, size and colour is a function of its effect's data
// alone (seed and age), so every front end draws the same frame from the same output.
#pragma once

#include <vector>

#include "platform/engine/frame_output.h"

namespace engine {

struct Particle {
    MeshKind mesh = MeshKind::Sphere;
    DrawPass pass = DrawPass::Effect;  // Effect glows (added), Clear is see-through (smoke, dust)
    Mat4 model;
    Color color;
};

// Seconds an impact of this kind shows.
float impactLife(ImpactKind kind);
void impactParticles(const ImpactEffect& impact, std::vector<Particle>& out);
void shotParticles(const ShotEffect& shot, std::vector<Particle>& out);

}  // namespace engine
