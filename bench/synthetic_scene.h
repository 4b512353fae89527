// Builders of synthetic scenes shared by the benchmarks and the soak test.
#pragma once

#include <string>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#if __has_include("engine/particles/particle_system.h")
#include "engine/particles/particle_system.h"
#endif

namespace benchscene {

// Builds a busy scene from sprites that never stop moving and, where the particle header exists,
// endless emitters, all drawing with one shared opaque white 16x16 texture. Start positions and
// action durations come from the engine's random generator, so the same layout needs the same
// generator state beforehand. The finished scene is returned without being run; a recursive count
// then tells how many actions its tree carries.
inline engine::Ptr<engine::Texture> whiteTexture() {
  // Created on the first call and kept for the rest of the process, so later scenes reuse the same
  // texture object.
  static engine::Ptr<engine::Texture> t =
      engine::Texture::fromPixels(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255), "white");
  return t;
}

#if __has_include("engine/particles/particle_system.h")
// An endless gravity emitter holding about `count` particles.
inline engine::Ptr<engine::ParticleSystem> benchParticleSystem(int count) {
  engine::ParticleConfig c;
  c.valid = true;
  c.maxParticles = count;
  c.duration = -1;
  c.angle = 90;
  c.angleVariance = 30;
  c.speed = 80;
  c.speedVariance = 20;
  c.gravity = {0, -40};
  c.life = 2;
  c.lifeVariance = 0.5f;
  c.startSize = 12;
  c.endSize = 4;
  c.startColor = {1, 0.8f, 0.3f, 1};
  c.endColor = {1, 1, 1, 0};
  auto p = engine::ParticleSystem::createWithConfig(c, "bench");
  // Creation may yield null, which is passed on; buildBusyScene then skips that emitter.
  if (p) p->setTexture(whiteTexture());
  return p;
}
#endif

// Every sprite runs two endless actions: a move sequence with eases and a spawn of rotation and
// scale; so 2 actions per sprite.
inline engine::Ptr<engine::Scene> buildBusyScene(int sprites, int particleSystems,
                                                 int particlesEach) {
  using namespace engine;
  Ptr<Scene> scene = Scene::create();
  Ptr<Layer> layer = Layer::create();
  scene->addChild(layer);
  ImageFrame frame{whiteTexture(), Rect(0, 0, 16, 16), Size(16, 16), false};
  for (int i = 0; i < sprites; ++i) {
    Ptr<Sprite> s = Sprite::createWithFrame(frame, "white");
    s->setPosition(float(randomU32() % 1024), float(randomU32() % 768));
    // The second argument cycles through 0 to 6, so neighbours in creation order get different
    // values; emitters use 10, above them all.
    layer->addChild(s, int(i % 7));
    // Gives 0.5 to 1.49, so sprites drift out of step with each other.
    float d = 0.5f + float(randomU32() % 100) / 100.0f;
    // The two moves cancel out (+40, then -40), so endless repeats don't carry the sprite away.
    // With d = 0.5 one round takes 0.5 + 0.1 + 0.5 = 1.1 s.
    s->runAction(forever(seq(backInOut(moveBy(d, Vec2(40, 0))), delay(0.1f),
                             elasticOut(moveBy(d, Vec2(-40, 0)), 0.3f), call([] {}))));
    s->runAction(forever(
        spawn(rotateBy(d * 2, 90), seq(scaleTo(d, 1.2f, 0.8f), scaleTo(d, 1.0f)), fadeTo(d, 200))));
  }
#if __has_include("engine/particles/particle_system.h")
  for (int i = 0; i < particleSystems; ++i) {
    Ptr<ParticleSystem> p = benchParticleSystem(particlesEach);
    if (!p) continue;
    p->setPosition(float(100 * i), 400);
    layer->addChild(p, 10);
  }
#else
  (void)particleSystems;
  (void)particlesEach;
#endif
  return scene;
}

// Sums the node's own count and those of its whole subtree; 50 sprites under one layer give 100.
inline unsigned runningActions(engine::Node* n) {
  unsigned count = n->getNumberOfRunningActions();
  for (auto& c : n->getChildren()) count += runningActions(c.get());
  return count;
}

}  // namespace benchscene
