// Particle systems in a running scene: life cycle, motion, position types, drawing, textures and
// broken description files.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/texture/png.h"
#include "engine/texture/texture_cache.h"
#include "particle_fixture.h"
#include "platform/common/scene_dump.h"

using namespace engine;
using particletest::base64;
using particletest::deflateBytes;
using particletest::ParticleTest;
using particletest::Plist;
using particletest::QuadCollector;

namespace {

// One still particle per frame until `max` are alive, living `life` seconds.
Plist still(int max = 1, double life = 10) {
  // The emission rate follows from the file as max / life, so the defaults give 1 / 10 = 0.1
  // particles a second. Tests that need a particle at once raise it with setEmissionRate(); the
  // capacity `max` then limits how many appear. A duration of -1 means endless.
  Plist p;
  p.integer("maxParticles", max).real("particleLifespan", life).real("duration", -1);
  return p;
}

// --- life cycle ---

TEST_F(ParticleTest, BurstEmitsThenFinishes) {
  // 60 particles / 0.5 s = 120 per second, for 0.1 s: about 12 particles.
  ParticleSystem* ps = add(Plist());
  EXPECT_TRUE(ps->isActive());
  EXPECT_FLOAT_EQ(ps->getEmissionRate(), 120);
  frames(3);
  EXPECT_TRUE(ps->isActive());
  // 3 frames are 0.05 s, and 0.05 * 120 = 6.
  EXPECT_EQ(ps->getParticleCount(), 6u);
  frames(6);
  // 9 frames are 0.15 s, past the duration of 0.1 s.
  EXPECT_FALSE(ps->isActive());
  const unsigned emitted = ps->getParticleCount();
  EXPECT_NEAR(double(emitted), 12.0, 2.0);
  // Nothing more is emitted; the particles die when their 0.5 s are over.
  frames(15);
  // 24 frames are 0.4 s, so even the oldest particle has not reached its 0.5 s and the count must
  // be exactly the same.
  EXPECT_EQ(ps->getParticleCount(), emitted);
  seconds(0.5);
  EXPECT_EQ(ps->getParticleCount(), 0u);
  EXPECT_FALSE(ps->isActive());
  EXPECT_EQ(ps->getParent(), scene.get());  // auto-remove is off by default
}

TEST_F(ParticleTest, EndlessSystemKeepsASteadyCount) {
  // The expected counts are 120 * 1 = 120, 30 * 2 = 60 and 600 * 0.25 = 150, all far below the
  // capacity of 5000, so only births and deaths decide the count.
  const struct { float rate, life; } cases[] = {{120, 1}, {30, 2}, {600, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    ParticleSystem* ps = add(still(5000, c.life).real("speed", 50).real("angleVariance", 180));
    ps->setEmissionRate(c.rate);
    // The count levels off after one lifetime, when the first particles die as fast as new ones
    // come. Waiting two lifetimes leaves the filling phase well behind.
    seconds(c.life * 2);
    const double expected = c.rate * c.life;
    for (int i = 0; i < 30; ++i) {
      frames(1);
      // Births and deaths fall on whole frames, so the count may be off by one frame's births plus
      // one: for 120 a second that is 2 + 1 = 3.
      EXPECT_NEAR(double(ps->getParticleCount()), expected, c.rate / 60.0 + 1);
    }
    EXPECT_TRUE(ps->isActive());
    ps->removeFromParent();
  }
}

TEST_F(ParticleTest, FullSystemEmitsNoMore) {
  // With a life of 10 s nothing dies during the test, so no slot is freed and any growth would be
  // an emission past the capacity.
  ParticleSystem* ps = add(still(10, 10));
  ps->setEmissionRate(600);  // 10 a frame
  frames(1);
  EXPECT_EQ(ps->getParticleCount(), 10u);
  EXPECT_TRUE(ps->isFull());
  frames(30);
  EXPECT_EQ(ps->getParticleCount(), 10u);
}

TEST_F(ParticleTest, StopKeepsLivingParticlesUntilTheyDie) {
  ParticleSystem* ps = add(still(500, 1.0));
  ps->setEmissionRate(60);
  // 0.5 s at 60 a second gives about 30 particles, with ages spread evenly from 0 to 0.5 s.
  seconds(0.5);
  const unsigned before = ps->getParticleCount();
  ASSERT_GT(before, 20u);
  ps->stopSystem();
  EXPECT_FALSE(ps->isActive());
  EXPECT_EQ(ps->getParticleCount(), before);
  unsigned last = before;
  // 40 frames end about 1.17 s after the start: particles born in the first 0.17 s are gone by
  // then, the others still live. The count must shrink step by step, not drop to zero at the stop.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    EXPECT_LE(ps->getParticleCount(), last);  // none emitted
    last = ps->getParticleCount();
  }
  EXPECT_GT(last, 0u);  // the youngest live 1 s
  // About 1.87 s after the start, while the last particle, born at 0.5 s, died at about 1.5 s.
  seconds(0.7);
  EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticleTest, ResetRestartsARunningBurstFromTheBeginning) {
  // The rate is 60 / 2 = 30 a second, and the life of 2 s outlasts the whole test, so the final
  // count equals the number emitted since the reset.
  ParticleSystem* ps = add(Plist().real("duration", 0.5).real("particleLifespan", 2));
  seconds(0.3);
  ASSERT_TRUE(ps->isActive());
  ASSERT_GT(ps->getParticleCount(), 0u);
  // Stopping first makes the reset prove two things: it switches emission on again, and it clears
  // both the living particles and the elapsed time.
  ps->stopSystem();
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->getParticleCount(), 0u);
  EXPECT_EQ(ps->getElapsed(), 0.0f);
  // Without the restart the burst would end 0.2 s from now; it runs its full 0.5 s again.
  seconds(0.4);
  EXPECT_TRUE(ps->isActive());
  EXPECT_NEAR(ps->getElapsed(), 0.4, 1e-3);
  // 0.6 s after the reset, past the full duration of 0.5 s.
  seconds(0.2);
  EXPECT_FALSE(ps->isActive());
  // 0.5 s at 30 a second, counted from the reset.
  EXPECT_NEAR(double(ps->getParticleCount()), 15.0, 1.0);
}

TEST_F(ParticleTest, StoppedBurstWaitsForItsReset) {
  // The way stored bursts are used: made and stopped at once, restarted at each success.
  ParticleSystem* ps = add(Plist());
  // Stopped before any frame has run, so not even one particle is emitted during the second that
  // follows.
  ps->stopSystem();
  seconds(1);
  EXPECT_EQ(ps->getParticleCount(), 0u);
  // The first round restarts a system stopped by hand, the second one that ran out by itself. Both
  // must behave the same.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ps->resetSystem();
    frames(1);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0u);
    // A second covers the 0.1 s of emission and the 0.5 s of life, so the round ends empty.
    seconds(1);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0u);
  }
}

TEST_F(ParticleTest, DurationSetBeforeAResetIsUsed) {
  ParticleSystem* ps = add(Plist());
  ps->stopSystem();
  ps->setDuration(1.3f);
  ps->resetSystem();
  // 1.25 s lies just before the new end at 1.3 s and far past the 0.1 s from the file; the next
  // 0.1 s crosses the end.
  seconds(1.25);
  EXPECT_TRUE(ps->isActive());
  seconds(0.1);
  EXPECT_FALSE(ps->isActive());
  // A negative duration is stored as the one constant for endless, so code may compare with
  // kDurationInfinity.
  ps->setDuration(-5);
  EXPECT_EQ(ps->getDuration(), ParticleSystem::kDurationInfinity);
}

TEST_F(ParticleTest, AutoRemoveOnlyForAFinishedSystemWithADuration) {
  const struct {
    const char* name;
    double duration;
    bool autoRemove;
    bool removed;
  } cases[] = {
      {"burst with auto-remove", 0.1, true, true},
      {"burst without", 0.1, false, false},
      {"endless, stopped", -1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = add(Plist().real("duration", c.duration));
    ps->setAutoRemoveOnFinish(c.autoRemove);
    // The scene may drop the system during the frames below, which would leave `ps` dangling. The
    // weak pointer tells whether the system still exists.
    WeakPtr<ParticleSystem> weak(ps);
    seconds(0.3);
    // After 0.3 s the burst has already ended by itself, so this matters for the endless system:
    // it stops emitting, but without a duration it must stay in the scene even with auto-remove
    // on.
    ps->stopSystem();
    ASSERT_EQ(ps->getParent(), scene.get());  // particles still alive
    // The burst's last particles die about 0.6 s after the start, and the check comes at 0.8 s.
    // `ps` must not be used from here on, only `weak`.
    seconds(0.5);
    EXPECT_EQ(weak.get() == nullptr, c.removed);
    // Systems that stayed are taken out by hand, so each case starts with an empty scene.
    if (weak.get()) weak.get()->removeFromParent();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
  }
}

TEST_F(ParticleTest, OnlyRunsWhileInTheRunningScene) {
  write("a.plist", still(100, 10));
  // Held by a Ptr because the system spends part of the test outside the scene, where no parent
  // keeps it alive.
  Ptr<ParticleSystem> ps = ParticleSystem::create("a.plist");
  // 60 a second is one particle per frame, so the count equals the number of frames in which the
  // system was updated.
  ps->setEmissionRate(60);
  frames(10);
  EXPECT_EQ(ps->getParticleCount(), 0u);  // not in a scene
  scene->addChild(ps);
  frames(10);
  EXPECT_EQ(ps->getParticleCount(), 10u);
  // Leaving the scene pauses the system without clearing it: the count stays at 10 while it is out
  // and goes on from there once it is back.
  ps->removeFromParent(false);
  frames(10);
  EXPECT_EQ(ps->getParticleCount(), 10u);
  scene->addChild(ps);
  frames(10);
  EXPECT_EQ(ps->getParticleCount(), 20u);
}

TEST_F(ParticleTest, TotalParticlesBoundsTheLivingOnes) {
  ParticleSystem* ps = add(still(100, 10));
  ps->setEmissionRate(600);
  // 600 a second is 10 a frame, so 5 frames make 50.
  frames(5);
  EXPECT_EQ(ps->getParticleCount(), 50u);
  // Lowering the capacity drops the surplus at once, without waiting for a frame.
  ps->setTotalParticles(20);
  EXPECT_EQ(ps->getParticleCount(), 20u);
  frames(5);
  EXPECT_EQ(ps->getParticleCount(), 20u);
  // An excessive capacity is cut to kMaxParticleCount instead of being refused.
  ps->setTotalParticles(1 << 30);
  EXPECT_EQ(ps->getTotalParticles(), kMaxParticleCount);
  // A capacity of 0 removes the living particles and also ends emission; the reset below must not
  // turn it on again.
  ps->setTotalParticles(0);
  EXPECT_EQ(ps->getParticleCount(), 0u);
  EXPECT_FALSE(ps->isActive());
  ps->resetSystem();
  EXPECT_FALSE(ps->isActive());  // nothing to emit into
}

// --- motion ---

// The centre of the one particle drawn.
Vec2 onlyCentre(const std::vector<QuadCollector::Item>& items) {
  // EXPECT lets the function go on, so an empty list is handled on the next line: NAN makes every
  // later EXPECT_NEAR on the result fail, where items[0] would read past the end.
  EXPECT_EQ(items.size(), 1u);
  return items.empty() ? Vec2(NAN, NAN) : QuadCollector::centre(items[0].quad);
}

TEST_F(ParticleTest, GravityModeMotion) {
  const struct {
    const char* name;
    double speed, angle, gx, gy;
    Vec2 afterOneSecond;  // offset from the emitter, tolerance 2 %
  } cases[] = {
      {"straight up", 60, 90, 0, 0, {0, 60}},
      {"to the left", 30, 180, 0, 0, {-30, 0}},
      // Falling from rest: g t^2 / 2.
      {"falling", 0, 0, 0, -100, {0, -50}},
      {"thrown right, falling", 40, 0, 0, -100, {40, -50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = add(still()
                                 .real("speed", c.speed)
                                 .real("angle", c.angle)
                                 .real("gravityx", c.gx)
                                 .real("gravityy", c.gy));
    ps->setPosition(300, 400);
    // The capacity is 1, so the high rate fills the only slot in the first frame instead of after
    // 10 s.
    ps->setEmissionRate(1000);
    frames(1);
    ps->stopSystem();
    // With the frame above this makes 60 steps, exactly one second of motion, since a particle
    // already moves in the frame that creates it.
    frames(59);
    Vec2 p = onlyCentre(draw()) - Vec2(300, 400);
    // Two percent of the distance, but at least 0.02 units. For {40, -50} the length is about 64,
    // so the tolerance is about 1.28.
    const float tolerance = 0.02f * std::max(1.0f, Vec2(c.afterOneSecond).length());
    EXPECT_NEAR(p.x, c.afterOneSecond.x, tolerance);
    EXPECT_NEAR(p.y, c.afterOneSecond.y, tolerance);
    ps->removeFromParent();
  }
}

TEST_F(ParticleTest, EveryParticleIsStepped) {
  // 37 particles made in one frame, in both modes: each must move exactly like the others.
  const struct {
    // 37 is prime, so it never divides into equal blocks: a stepping loop that handled several
    // particles at a time and forgot the rest would leave some behind. Gravity gives 100 * 1 / 2 =
    // 50 units, and the radius shrinks from 80 to 0 in 2 s, so it is 40 after one.
    const char* name;
    Plist plist;
    float distance;  // from the emitter after 1 s
  } cases[] = {
      {"gravity", still(37, 10).real("gravityy", -100), 50},
      {"radius",
       still(37, 2)
           .integer("emitterType", 1)
           .real("maxRadius", 80)
           .real("minRadius", 0)
           .real("angleVariance", 180),
       40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = add(c.plist);
    ps->setPosition(500, 400);
    // 37 * 60 a second is 37 in a single frame, so all particles have the same age and must be
    // equally far from the emitter, whatever their angle.
    ps->setEmissionRate(37 * 60);
    frames(1);
    ps->stopSystem();
    frames(59);
    std::vector<QuadCollector::Item> items = draw();
    ASSERT_EQ(items.size(), 37u);
    for (const auto& item : items)
      EXPECT_NEAR(QuadCollector::centre(item.quad).distance({500, 400}), c.distance, 1.0f);
    ps->removeFromParent();
  }
}

TEST_F(ParticleTest, RadialAccelerationPushesAwayFromTheEmitter) {
  // The start positions are scattered by up to 10 units each way, because a particle exactly on
  // the emitter has no direction to be pushed in.
  ParticleSystem* ps =
      add(still(50, 10).real("sourcePositionVariancex", 10).real("sourcePositionVariancey", 10));
  ps->setRadialAccel(200);
  ps->setPosition(500, 400);
  ps->setEmissionRate(3000);
  frames(1);
  ps->stopSystem();
  // Measured after the first frame, so the random start distances drop out and only the gain since
  // then is compared.
  std::vector<float> before;
  for (const auto& item : draw())
    before.push_back(QuadCollector::centre(item.quad).distance({500, 400}));
  frames(30);
  std::vector<QuadCollector::Item> after = draw();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    float d = QuadCollector::centre(after[i].quad).distance({500, 400});
    // a (t1^2 - t0^2) / 2 further out, for every particle (the order is unchanged while none
    // dies); the tolerance covers the integration step.
    const float t0 = 1 / 60.0f, t1 = 31 / 60.0f;
    // With these times the gain is 200 * (0.2669 - 0.0003) / 2, about 26.7 units.
    EXPECT_NEAR(d - before[i], 200 * (t1 * t1 - t0 * t0) / 2, 1.0f);
  }
}

TEST_F(ParticleTest, RadiusModeCirclesAndShrinks) {
  ParticleSystem* ps = add(still(1, 2)
                               .integer("emitterType", 1)
                               .real("angle", 0)
                               .real("maxRadius", 80)
                               .real("minRadius", 0)
                               .real("rotatePerSecond", 90));
  ps->setPosition(400, 300);
  ps->setEmissionRate(1000);
  frames(1);
  ps->stopSystem();
  Vec2 start = onlyCentre(draw()) - Vec2(400, 300);
  // One frame has already passed. 80 units vanish over 2 s, or 120 frames, so the first frame
  // takes 80 / 120, about 0.67.
  EXPECT_NEAR(start.length(), 80 - 80.0 / 120, 0.1);
  frames(59);
  // After 1 s of 2: half the radius, a quarter turn counter-clockwise from +x.
  Vec2 p = onlyCentre(draw()) - Vec2(400, 300);
  EXPECT_NEAR(p.length(), 40, 0.5);
  // atan2 grows counter-clockwise with y pointing up, so 90 degrees a second for 1 s must read as
  // +90, not -90.
  EXPECT_NEAR(std::atan2(p.y, p.x) * 180 / kPi, 90, 1.0);
}

TEST_F(ParticleTest, SizeColourAndSpinFollowTheLife) {
  ParticleSystem* ps = add(still(1, 1)
                               .real("startParticleSize", 10)
                               .real("finishParticleSize", 30)
                               .real("startColorRed", 1)
                               .real("startColorGreen", 0)
                               .real("startColorBlue", 0)
                               .real("startColorAlpha", 1)
                               .real("finishColorRed", 0)
                               .real("finishColorGreen", 0)
                               .real("finishColorBlue", 1)
                               .real("finishColorAlpha", 0)
                               .real("rotationStart", 0)
                               .real("rotationEnd", 180));
  // Only one slot exists and its particle must stay the same one up to the check, so it is made in
  // the first frame and emission is then stopped.
  ps->setEmissionRate(1000);
  frames(1);
  ps->stopSystem();
  frames(29);  // half of the life
  std::vector<QuadCollector::Item> items = draw();
  // Half way through the life the size is (10 + 30) / 2 = 20 and the turn is (0 + 180) / 2 = 90
  // degrees.
  ASSERT_EQ(items.size(), 1u);
  const Quad& q = items[0].quad;
  // The diagonal: size * sqrt(2) whatever the spin.
  EXPECT_NEAR(Vec2(q.v[3].x - q.v[0].x, q.v[3].y - q.v[0].y).length(), 20 * std::sqrt(2.0f), 0.1);
  // Spun 90 degrees clockwise: the bottom edge now points down.
  EXPECT_NEAR(q.v[1].x - q.v[0].x, 0, 0.05);
  // Corners 0 and 1 are the ends of the bottom edge. Its 20 units ran along +x before the turn, so
  // they now run along -y.
  EXPECT_NEAR(q.v[1].y - q.v[0].y, -20, 0.05);
  // Half way from opaque red to clear blue, premultiplied.
  EXPECT_NEAR(q.v[0].color.a, 128, 1);
  // The colour has faded to red 0.5 and alpha 0.5; premultiplied, red is 0.5 * 0.5 * 255, about
  // 64. Blue has risen to the same value.
  EXPECT_NEAR(q.v[0].color.r, 64, 1);
  EXPECT_NEAR(q.v[0].color.b, 64, 1);
  EXPECT_EQ(q.v[0].color.g, 0);
}

TEST_F(ParticleTest, EndSizeMinusOneKeepsTheStartSize) {
  ParticleSystem* ps = add(still(1, 1).real("startParticleSize", 14));
  // The constant is a marker, not a size. Taken literally as -1, the width after 40 of 60 frames
  // would be 14 - 15 * 2 / 3 = 4 instead of 14.
  ps->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
  ps->setEmissionRate(1000);
  frames(40);
  std::vector<QuadCollector::Item> items = draw();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(QuadCollector::width(items[0].quad), 14, 1e-3);
}

TEST_F(ParticleTest, SetStartAndEndSize) {
  // The shower spray: start size 0, end size 10.
  ParticleSystem* ps = add(still(1, 1).real("startParticleSize", 50));
  // add() has not run a frame, so the sizes are replaced before the first particle is made and the
  // 50 from the file is never seen.
  ps->setStartSize(0);
  ps->setEndSize(10);
  EXPECT_EQ(ps->getStartSize(), 0);
  EXPECT_EQ(ps->getEndSize(), 10);
  ps->setEmissionRate(1000);
  frames(1);
  ps->stopSystem();
  frames(29);
  std::vector<QuadCollector::Item> items = draw();
  ASSERT_EQ(items.size(), 1u);
  // Half way from 0 to 10.
  EXPECT_NEAR(QuadCollector::width(items[0].quad), 5, 0.1);
}

// --- position types ---

TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollow) {
  // A Free particle stays where it was in the world, a Relative one moves with the system's parent
  // only, and a Grouped one moves with both the system and its parent.
  const struct {
    PositionType type;
    Vec2 afterSystemMoves, afterParentMoves;  // shift of a living particle
  } cases[] = {
      {PositionType::Free, {0, 0}, {0, 0}},
      {PositionType::Relative, {0, 0}, {0, 50}},
      {PositionType::Grouped, {100, 0}, {100, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    Ptr<Node> parent = Node::create();
    scene->addChild(parent);
    write("still.plist", still());
    Ptr<ParticleSystem> ps = ParticleSystem::create("still.plist");
    ps->setPositionType(c.type);
    ps->setPosition(200, 200);
    // The only particle lives 10 s and emission stops after the first frame, so the same particle
    // is measured after both moves.
    ps->setEmissionRate(1000);
    parent->addChild(ps);
    frames(1);
    ps->stopSystem();
    const Vec2 start = onlyCentre(draw());
    EXPECT_NEAR(start.x, 200, 1e-3);
    EXPECT_NEAR(start.y, 200, 1e-3);
    ps->setPosition(300, 200);
    frames(1);
    Vec2 shift = onlyCentre(draw()) - start;
    EXPECT_NEAR(shift.x, c.afterSystemMoves.x, 1e-3);
    EXPECT_NEAR(shift.y, c.afterSystemMoves.y, 1e-3);
    parent->setPosition(0, 50);
    frames(1);
    // Still measured from the first position, so the shifts add up: a Grouped particle shows the
    // 100 from the system and the 50 from the parent together.
    shift = onlyCentre(draw()) - start;
    EXPECT_NEAR(shift.x, c.afterParentMoves.x, 1e-3);
    EXPECT_NEAR(shift.y, c.afterParentMoves.y, 1e-3);
    // New particles always start at the system's current place.
    ps->resetSystem();
    frames(1);
    // The reset cleared the old particle and freed the only slot. The new one starts at the
    // system's (300, 200) plus the parent's (0, 50).
    Vec2 fresh = onlyCentre(draw());
    EXPECT_NEAR(fresh.x, 300, 1e-3);
    EXPECT_NEAR(fresh.y, 250, 1e-3);
    parent->removeFromParent();
  }
}

TEST_F(ParticleTest, GroupedParticlesScaleAndTurnWithTheSystem) {
  ParticleSystem* ps = add(still(1, 10).real("speed", 60).real("angle", 0));
  ps->setPositionType(PositionType::Grouped);
  ps->setPosition(500, 500);
  ps->setEmissionRate(1000);
  frames(1);
  ps->stopSystem();
  frames(59);  // 60 units to the right
  // Changed after the last frame and drawn without another update, so a Grouped system must apply
  // its own scale and rotation when it draws.
  ps->setScale(2);
  ps->setRotation(90);  // clockwise: right becomes down
  std::vector<QuadCollector::Item> items = draw();
  ASSERT_EQ(items.size(), 1u);
  Vec2 c = QuadCollector::centre(items[0].quad);
  EXPECT_NEAR(c.x, 500, 0.1);
  // The offset of 60 to the right doubles to 120 and turns to point down, from y 500 to 380. The
  // default width of 10 doubles to 20 in the same way.
  EXPECT_NEAR(c.y, 500 - 120, 0.5);
  EXPECT_NEAR(QuadCollector::width(items[0].quad), 20, 1e-3);
}

// --- drawing ---

TEST_F(ParticleTest, OneQuadPerVisibleParticle) {
  ParticleSystem* ps = add(still(100, 10).real("speed", 20).real("angleVariance", 180));
  ps->setEmissionRate(300);
  // 300 a second is 5 a frame, so 30 particles are alive.
  frames(6);
  EXPECT_EQ(draw().size(), ps->getParticleCount());
  ps->setVisible(false);
  EXPECT_TRUE(draw().empty());
  ps->setVisible(true);
  ps->setStartColor({1, 1, 1, 0});
  ps->setEndColor({1, 1, 1, 0});
  // Removes the particles made with the old colours. The ones emitted afterwards are clear at both
  // ends of their life, hence at every moment between.
  ps->resetSystem();
  frames(3);
  EXPECT_GT(ps->getParticleCount(), 0u);
  EXPECT_TRUE(draw().empty());  // clear particles are not drawn
}

TEST_F(ParticleTest, BlendFactorsAreMappedForPremultipliedAlpha) {
  // Colours are drawn premultiplied, so a source factor of 0x0302 becomes 1; otherwise alpha would
  // be applied twice. The other source factors and every destination factor in the table pass
  // through unchanged.
  const struct {
    uint32_t src, dst;
    BlendFunc drawn;
  } cases[] = {
      {0x0302, 0x0303, {1, 0x0303}},  // normal
      {0x0302, 1, {1, 1}},            // additive
      {1, 0x0303, {1, 0x0303}},      {1, 1, {1, 1}}, {0x0306, 0, {0x0306, 0}},
  };
  for (const auto& c : cases) {
    // Packs both factors into one readable number: 770 and 771 become 77000771.
    SCOPED_TRACE(c.src * 100000 + c.dst);
    ParticleSystem* ps =
        add(still().integer("blendFuncSource", c.src).integer("blendFuncDestination", c.dst));
    EXPECT_EQ(ps->getBlendFunc(), c.drawn);
    ps->setEmissionRate(1000);
    frames(1);
    std::vector<QuadCollector::Item> items = draw();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].blend, c.drawn);
    ps->removeFromParent();
  }
}

TEST_F(ParticleTest, TextureByNameComesFromTheCache) {
  const uint8_t px[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(writePngFile(dir.file("star.png"), 2, 2, px));
  std::filesystem::create_directories(dir.file("fx"));
  ASSERT_TRUE(writePngFile(dir.file("fx/dot.png"), 2, 2, px));
  // Each image exists in one place only, so a match shows that the lookup reaches both the
  // description's own directory and the asset root.
  const struct {
    const char* plist;
    const char* texture;
    const char* expectedImage;
  } cases[] = {
      {"a.plist", "star.png", "star.png"},
      {"fx/b.plist", "dot.png", "fx/dot.png"},  // beside the description
      {"fx/c.plist", "star.png", "star.png"},   // under the asset root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plist);
    ParticleSystem* ps = add(still().string("textureFileName", c.texture), c.plist);
    ImageFrame frame = TextureCache::instance().frameForFile(c.expectedImage);
    ASSERT_FALSE(frame.missing);
    // The same texture object, not an equal copy: the system and any other user of the image share
    // the one in the cache.
    EXPECT_EQ(ps->getTexture(), frame.texture.get());
    ps->setEmissionRate(1000);
    frames(1);
    std::vector<QuadCollector::Item> items = draw();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texture, frame.texture.get());
    // Texture coordinates are fractions of the whole texture, so the frame's rectangle is divided
    // by the texture's size, which need not equal the image's.
    const float tw = float(frame.texture->pixelsWide()), th = float(frame.texture->pixelsHigh());
    EXPECT_FLOAT_EQ(items[0].quad.v[0].u, frame.rect.minX() / tw);
    EXPECT_FLOAT_EQ(items[0].quad.v[3].u, frame.rect.maxX() / tw);
    // Image rows count downwards, so the bottom corner 0 gets the larger v and corner 3, at the
    // top right, the smaller one.
    EXPECT_FLOAT_EQ(items[0].quad.v[0].v, frame.rect.maxY() / th);  // bottom row
    EXPECT_FLOAT_EQ(items[0].quad.v[3].v, frame.rect.minY() / th);
    ps->removeFromParent();
  }
  // Looking in a directory that lacks the image must not be logged as long as the other place has
  // it.
  EXPECT_EQ(logs.lines().size(), 0u);
}

TEST_F(ParticleTest, MissingTextureShowsThePlaceholder) {
  ParticleSystem* ps = add(still().string("textureFileName", "nowhere.png"));
  ASSERT_NE(ps->getTexture(), nullptr);
  EXPECT_TRUE(TextureCache::instance().frameForFile("nowhere.png").missing);
  // The name was asked for twice, by the system and by the line above, yet the missing file is
  // reported once.
  EXPECT_EQ(logs.count("nowhere.png"), 1u);
}

std::vector<uint8_t> testPixels() {
  // Straight RGBA: opaque red, half-transparent green, clear blue, quarter white.
  return {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 64};
}

TEST_F(ParticleTest, EmbeddedImageBecomesTheTexture) {
  const std::vector<uint8_t> png = encodePng(2, 2, testPixels().data());
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"gzip", base64(deflateBytes(png, 15 + 16))},
      {"zlib", base64(deflateBytes(png, 15))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = std::string(c.name) + ".plist";
    // The file name points nowhere on purpose: if the embedded data were ignored, the missing
    // image would be logged and the size check would see something else.
    ParticleSystem* ps =
        add(still().string("textureFileName", "not-on-disk.png").string("textureImageData", c.data),
            file);
    Texture* t = ps->getTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 2);
    EXPECT_EQ(t->pixelsHigh(), 2);
    // Each colour is multiplied by its alpha: green 255 * 128 / 255 = 128, white 255 * 64 / 255 =
    // 64, and the clear blue loses its colour entirely.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0,  128, 0,  128,
                                           0,   0, 0, 0,   64, 64,  64, 64};
    EXPECT_EQ(t->pixels(), expected);  // premultiplied
    // A second system from the same file shares the decoded image.
    Ptr<ParticleSystem> again = ParticleSystem::create(file);
    // The first system is still in the scene here, so its texture is alive and the pointers can be
    // compared.
    EXPECT_EQ(again->getTexture(), t);
  }
  EXPECT_EQ(logs.lines().size(), 0u);  // the image on disk was never looked for
}

TEST_F(ParticleTest, BrokenEmbeddedImageFallsBackToTheFileName) {
  const uint8_t px[4] = {255, 255, 255, 255};
  ASSERT_TRUE(writePngFile(dir.file("fallback.png"), 1, 1, px));
  ParticleSystem* ps = add(still()
                               .string("textureFileName", "fallback.png")
                               .string("textureImageData", "H4sIAAAAAAAA/////"),
                           "broken.plist");
  // Data that can't be decoded does not cost the system its picture: the named file is used as if
  // nothing had been embedded.
  EXPECT_EQ(ps->getTexture(), TextureCache::instance().frameForFile("fallback.png").texture.get());
  // The one log line names the description, which is where the bad data sits; the fallback image
  // loads without a line of its own.
  EXPECT_EQ(logs.count("broken.plist"), 1u);
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(ParticleTest, DumpShowsFileStateAndCount) {
  ParticleSystem* ps = add(still(100, 10), "dump.plist");
  ps->setEmissionRate(120);
  frames(3);
  nlohmann::json out;
  out = platform::ownFields(*ps);
  EXPECT_EQ(out["image"], "dump.plist");
  EXPECT_EQ(out["active"], true);
  // 120 a second is 2 a frame, 6 after 3 frames.
  EXPECT_EQ(out["particles"], 6);
  EXPECT_STREQ(ps->typeName(), "ParticleSystem");
  ps->stopSystem();
  out = platform::ownFields(*ps);
  // No frame runs between the stop and this dump, so the state is read live, not from the last
  // update.
  EXPECT_EQ(out["active"], false);
}

TEST_F(ParticleTest, FileSettingsReachTheSystem) {
  ParticleSystem* ps = add(Plist()
                               .integer("maxParticles", 250)
                               .real("particleLifespan", 2)
                               .real("duration", 3)
                               .real("speed", 70)
                               .real("gravityx", 5)
                               .real("gravityy", -9)
                               .real("startParticleSize", 12)
                               .real("finishParticleSize", 4)
                               .real("sourcePositionx", 160)
                               .real("sourcePositiony", 240));
  EXPECT_EQ(ps->getTotalParticles(), 250);
  // The rate is not in the file; it is derived as 250 / 2 = 125.
  EXPECT_FLOAT_EQ(ps->getEmissionRate(), 125);
  EXPECT_FLOAT_EQ(ps->getLife(), 2);
  EXPECT_FLOAT_EQ(ps->getDuration(), 3);
  EXPECT_FLOAT_EQ(ps->getSpeed(), 70);
  EXPECT_EQ(ps->getGravity(), Vec2(5, -9));
  EXPECT_FLOAT_EQ(ps->getStartSize(), 12);
  EXPECT_FLOAT_EQ(ps->getEndSize(), 4);
  // The editor's emitter position is where the system starts out.
  EXPECT_EQ(ps->getPosition(), Vec2(160, 240));
  // The name as passed to create(), without the asset root in front.
  EXPECT_EQ(ps->getFileName(), "test.plist");
}

TEST_F(ParticleTest, SettersRefuseNonFiniteValues) {
  ParticleSystem* ps = add(still(10, 1));
  ps->setSpeed(NAN);
  ps->setGravity({INFINITY, -INFINITY});
  ps->setLife(-3);
  // A refused value is replaced by 0, not ignored: the rate was 10 / 1 = 10 before this call and
  // is 0 after it. The life likewise goes from 1 to 0.
  ps->setEmissionRate(NAN);
  ps->setStartSize(1e30f);
  EXPECT_EQ(ps->getSpeed(), 0);
  EXPECT_EQ(ps->getGravity(), Vec2(0, 0));
  EXPECT_EQ(ps->getLife(), 0);
  EXPECT_EQ(ps->getEmissionRate(), 0);
  // A finite value that is too large is cut to the limit instead of becoming 0.
  EXPECT_EQ(ps->getStartSize(), kMaxParticleMagnitude);
}

// --- determinism ---

TEST_F(ParticleTest, SameSeedSameParticles) {
  write("busy.plist", Plist()
                          .integer("maxParticles", 200)
                          .real("duration", -1)
                          .real("particleLifespan", 1)
                          .real("particleLifespanVariance", 0.5)
                          .real("speed", 100)
                          .real("speedVariance", 50)
                          .real("angleVariance", 180)
                          .real("startParticleSizeVariance", 5)
                          .real("startColorVarianceRed", 0.5)
                          .real("rotationEndVariance", 90)
                          .real("sourcePositionVariancex", 20));
  auto run = [&](uint64_t seed) {
    // Seeded before the system is created, so every random number it draws, from the first one on,
    // comes from the same sequence.
    seedRandom(seed);
    Ptr<ParticleSystem> ps = ParticleSystem::create("busy.plist");
    scene->addChild(ps);
    frames(45);
    std::vector<float> out;
    // Positions show the varied speed, angle, size and spin, and the red channel shows the varied
    // start colour, so a difference in any of these random draws reaches the list.
    for (const auto& item : draw())
      for (const auto& v : item.quad.v) out.insert(out.end(), {v.x, v.y, float(v.color.r)});
    // Taken out before the next run, or its particles would be drawn along with the new system's.
    ps->removeFromParent();
    return out;
  };
  std::vector<float> a = run(7), b = run(7), c = run(8);
  // Two empty lists would also be equal and make the comparison below pass for nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// --- broken files ---

TEST_F(ParticleTest, BrokenFilesGiveASafeSystemAndOneLogLine) {
  const std::string full = Plist().integer("maxParticles", 80).text();
  // Two outcomes: a file that can't be parsed, or has an unusable maxParticles, gives a system
  // with capacity 0 that never starts. One bad value under another key leaves the rest in force,
  // so the 60 from Plist stays and the system runs.
  const struct {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
    int maxParticles;
    bool active;
  } cases[] = {
      {"missing file", std::nullopt, 0, false},
      {"empty file", "", 0, false},
      {"not XML", "this is not a description", 0, false},
      {"wrong root", "<dict><key>maxParticles</key><integer>80</integer></dict>", 0, false},
      {"no dict", "<plist><array/></plist>", 0, false},
      {"truncated", full.substr(0, full.size() * 2 / 3), 0, false},
      {"wrong value type", Plist().raw("maxParticles", "<string>lots</string>").text(), 0, false},
      {"life of the wrong type", Plist().raw("particleLifespan", "<array/>").text(), 60, true},
      {"huge maxParticles", Plist().integer("maxParticles", 99999999).text(), kMaxParticleCount,
       true},
      {"NaN speed", Plist().raw("speed", "<real>NaN</real>").text(), 60, true},
      {"infinite life", Plist().raw("particleLifespan", "<real>inf</real>").text(), 60, true},
      {"negative life", Plist().real("particleLifespan", -1).text(), 60, true},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the single line found below belongs to this file alone.
    logs.clear();
    // A fresh name per case keeps anything remembered for an earlier file from answering for this
    // one.
    const std::string file = "broken" + std::to_string(index++) + ".plist";
    if (c.content) write(file, *c.content);
    Ptr<ParticleSystem> ps = ParticleSystem::create(file);
    // Even a missing file gives an object, so callers need not check for null.
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->getTotalParticles(), c.maxParticles);
    EXPECT_EQ(ps->isActive(), c.active);
    // ASSERT, not EXPECT, because the next line reads lines()[0].
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find(file), std::string::npos) << logs.lines()[0];
    // It runs and draws like any other system, and can be stopped and restarted.
    scene->addChild(ps);
    // Systems with a capacity of 0 go through the same steps, which exercises updating, restarting
    // and drawing without a single slot.
    seconds(0.5);
    ps->stopSystem();
    ps->resetSystem();
    seconds(0.2);
    draw();
    EXPECT_LE(ps->getParticleCount(), unsigned(c.maxParticles));
    nlohmann::json out;
    out = platform::ownFields(*ps);
    EXPECT_EQ(out["image"], file);
    ps->removeFromParent();
  }
}

}  // namespace
