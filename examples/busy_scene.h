// The busy scene of the frame benchmark, the soak test and the busy_scene example: `sprites`
// white 16 x 16 sprites at random places, each running two endless actions (a move sequence with
// eases and a callback, and a spawn of rotation, scale and fade), and `particleSystems` endless
// gravity emitters of about `particlesEach` particles along y = 400.
#pragma once

#include "engine/base/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/texture/texture.h"

namespace examples {

engine::Ptr<engine::Texture> whiteTexture();
engine::Ptr<engine::ParticleSystem> benchParticleSystem(int count);
engine::Ptr<engine::Scene> buildBusyScene(int sprites, int particleSystems, int particlesEach);
// The running actions of the node and its whole subtree.
unsigned runningActions(engine::Node* node);

}  // namespace examples
