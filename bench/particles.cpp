// Particle system cost: one update of a full 200-particle system in steady state (gravity and
// radius mode), ten such systems through the scheduler, and drawing one into a sink.
#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/particles/particle_system.h"
#include "engine/render/quad_sink.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Endless, 200 particles alive at a time, every variance in use.
// Radial and tangential acceleration cost a square root per particle; the game's effects do not
// use them.
ParticleConfig config(EmitterMode mode, bool radial = false) {
  ParticleConfig c;
  c.valid = true;
  c.maxParticles = 200;
  c.duration = kParticleDurationInfinity;
  c.emitterMode = mode;
  c.angle = 90, c.angleVariance = 180;
  c.speed = 160, c.speedVariance = 60;
  c.gravity = {0, -200};
  if (radial) {
    c.radialAccel = 20, c.radialAccelVariance = 10;
    c.tangentialAccel = 15, c.tangentialAccelVariance = 10;
  }
  c.sourcePositionVariance = {20, 5};
  c.life = 0.9f, c.lifeVariance = 0.3f;
  c.startSize = 26, c.startSizeVariance = 10, c.endSize = 6, c.endSizeVariance = 2;
  c.startSpinVariance = 180, c.endSpin = 360, c.endSpinVariance = 180;
  c.startColor = {1, 0.85f, 0.35f, 1}, c.startColorVariance = {0.1f, 0.15f, 0.3f, 0};
  c.endColor = {1, 0.6f, 0.8f, 0};
  c.maxRadius = 40, c.maxRadiusVariance = 10, c.minRadius = 0;
  c.rotatePerSecond = 90, c.rotatePerSecondVariance = 30;
  return c;
}

Ptr<ParticleSystem> warmed(EmitterMode mode, PositionType type, bool radial = false) {
  Ptr<ParticleSystem> ps = ParticleSystem::createWithConfig(config(mode, radial), "bench");
  ps->setPositionType(type);
  ps->setPosition(512, 384);
  for (int i = 0; i < 240; ++i) ps->update(kFrame);
  return ps;
}

void BM_UpdateOneSystem(benchmark::State& state) {
  seedRandom(1);
  const auto mode = static_cast<EmitterMode>(state.range(0));
  Ptr<ParticleSystem> ps = warmed(mode, PositionType::Free, state.range(1) != 0);
  for (auto _ : state) {
    ps->update(kFrame);
    benchmark::DoNotOptimize(ps->getParticleCount());
  }
  state.counters["particles"] = ps->getParticleCount();
}
BENCHMARK(BM_UpdateOneSystem)
    ->ArgNames({"radiusMode", "radialAccel"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0});

// The frame budget's share: ten systems in a running scene, stepped by the scheduler.
void BM_SchedulerTenSystems(benchmark::State& state) {
  seedRandom(1);
  Director& d = Director::instance();
  d.reset();
  Ptr<Scene> scene = Scene::create();
  d.runWithScene(scene);
  for (int i = 0; i < 10; ++i) {
    Ptr<ParticleSystem> ps = ParticleSystem::createWithConfig(config(EmitterMode::Gravity), "b");
    ps->setPosition(100.0f * float(i), 400);
    ps->setPositionType(i % 2 ? PositionType::Grouped : PositionType::Free);
    scene->addChild(ps);
  }
  for (int i = 0; i < 240; ++i) d.getScheduler().update(kFrame);
  for (auto _ : state) d.getScheduler().update(kFrame);
  d.reset();
}
BENCHMARK(BM_SchedulerTenSystems);

class NullSink : public QuadSink {
 public:
  void addQuad(Texture*, BlendFunc, const Quad& q) override {
    benchmark::DoNotOptimize(q.v[0].x);
    ++quads;
  }
  long quads = 0;
};

void BM_DrawOneSystem(benchmark::State& state) {
  seedRandom(1);
  Ptr<ParticleSystem> ps = warmed(EmitterMode::Gravity, static_cast<PositionType>(state.range(0)));
  NullSink sink;
  const AffineTransform toWorld = ps->nodeToWorldTransform();
  for (auto _ : state) ps->draw(sink, toWorld);
  state.counters["quads/draw"] =
      benchmark::Counter(double(sink.quads) / double(state.iterations()));
}
BENCHMARK(BM_DrawOneSystem)->ArgName("positionType")->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
