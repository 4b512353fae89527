/*
 * Builds a scene whose load is set by three counts, and wraps it in an application that shows it.
 * buildBusyScene fills one layer with sprites and emitters that all draw from the single texture
 * of whiteTexture. runningActions walks a finished tree and adds up its actions, which gives 2 x
 * 2000 = 4000 for the sprites BusyScene asks for.
 */
#include "examples/busy_scene.h"

#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "examples/examples.h"

namespace examples {

engine::Ptr<engine::Texture> whiteTexture() {
  // Built on the first call and kept for the rest of the program, so later calls hand out the same
  // texture.
  static engine::Ptr<engine::Texture> t =
      engine::Texture::fromPixels(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255), "white");
  return t;
}

// An endless gravity emitter holding about `count` particles.
engine::Ptr<engine::ParticleSystem> benchParticleSystem(int count) {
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
  // A failed creation is passed on as null, and buildBusyScene then leaves that emitter out.
  if (p) p->setTexture(whiteTexture());
  return p;
}

// Every sprite runs two endless actions: a move sequence with eases and a spawn of rotation and
// scale; so 2 actions per sprite.
engine::Ptr<engine::Scene> buildBusyScene(int sprites, int particleSystems, int particlesEach) {
  using namespace engine;
  Ptr<Scene> scene = Scene::create();
  Ptr<Layer> layer = Layer::create();
  scene->addChild(layer);
  ImageFrame frame{whiteTexture(), Rect(0, 0, 16, 16), Size(16, 16), false};
  for (int i = 0; i < sprites; ++i) {
    Ptr<Sprite> s = Sprite::createWithFrame(frame, "white");
    s->setPosition(float(randomU32() % 1024), float(randomU32() % 768));
    // The z orders cycle through 0 to 6, so sprite 8 gets 1, and the emitters at 10 stay above
    // them all.
    layer->addChild(s, int(i % 7));
    // A duration from 0.5 to 1.49 seconds, which keeps the sprites' loops out of step.
    float d = 0.5f + float(randomU32() % 100) / 100.0f;
    // The two moves cancel out, so a sprite never drifts from its place however long the scene
    // runs; with d = 0.5 one round takes 1.1 seconds.
    s->runAction(forever(seq(backInOut(moveBy(d, Vec2(40, 0))), delay(0.1f),
                             elasticOut(moveBy(d, Vec2(-40, 0)), 0.3f), call([] {}))));
    // The rotation and the scale pair both take 2d, so they end together; the fade is done after
    // d.
    s->runAction(forever(
        spawn(rotateBy(d * 2, 90), seq(scaleTo(d, 1.2f, 0.8f), scaleTo(d, 1.0f)), fadeTo(d, 200))));
  }
  for (int i = 0; i < particleSystems; ++i) {
    Ptr<ParticleSystem> p = benchParticleSystem(particlesEach);
    if (!p) continue;
    // Ten emitters stand at x = 0, 100, ... 900, within the design width of 1024.
    p->setPosition(float(100 * i), 400);
    layer->addChild(p, 10);
  }
  return scene;
}

unsigned runningActions(engine::Node* n) {
  unsigned count = n->getNumberOfRunningActions();
  for (auto& c : n->getChildren()) count += runningActions(c.get());
  return count;
}

namespace {

// busy_scene: the frame benchmark's scene, to be watched.
class BusyScene : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director& director = engine::Director::instance();
    director.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    director.runWithScene(buildBusyScene(2000, 10, 200));
    return true;
  }
  void applicationDidEnterBackground() override { engine::Director::instance().stopAnimation(); }
  void applicationWillEnterForeground() override { engine::Director::instance().startAnimation(); }
};

}  // namespace

std::unique_ptr<engine::Application> makeBusyScene() {
  return std::make_unique<BusyScene>();
}

}  // namespace examples
