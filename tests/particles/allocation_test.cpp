// A running particle system allocates nothing per frame: its storage is made when its capacity is
// set. This program counts every operator new to check it.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "particle_fixture.h"
#include "shared/allocation_counter.h"

namespace {

using namespace engine;
using particletest::ParticleTest;
using particletest::Plist;

// Counts quads without keeping them.
class CountingSink : public QuadSink {
 public:
  // Counting has to stay free of allocation itself: a sink that stored the quads would grow a
  // vector inside the measured loop, and its growth would be charged to the system.
  void addQuad(Texture*, BlendFunc, const Quad&) override { ++quads; }
  long quads = 0;
};

TEST_F(ParticleTest, SteadyStateAllocatesNothing) {
  const struct {
    const char* name;
    int emitterType;
    PositionType type;
  } cases[] = {
      {"gravity, free", 0, PositionType::Free},
      {"gravity, relative", 0, PositionType::Relative},
      {"radius, grouped", 1, PositionType::Grouped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // At 200 / 0.8 = 250 births a second and lives of 0.5 to 1.1 s, particles both die and start
    // throughout the measured frames.
    ParticleSystem* ps = add(Plist()
                                 .integer("maxParticles", 200)
                                 .real("duration", -1)
                                 .real("particleLifespan", 0.8)
                                 .real("particleLifespanVariance", 0.3)
                                 .integer("emitterType", c.emitterType)
                                 .real("speed", 80)
                                 .real("angleVariance", 180)
                                 .real("maxRadius", 40)
                                 .real("rotatePerSecond", 90)
                                 .real("rotationEndVariance", 90)
                                 .real("gravityy", -50));
    ps->setPositionType(c.type);
    ps->setPosition(400, 300);
    seconds(2);
    ASSERT_GT(ps->getParticleCount(), 150u);
    CountingSink sink;
    const AffineTransform toWorld = ps->nodeToWorldTransform();
    // Read only after the warm-up and the setup, since add() builds strings and writes a file,
    // which allocates.
    const long before = pmtest::allocationCount.load();
    for (int frame = 0; frame < 120; ++frame) {
      ps->update(1.0f / 60.0f);
      ps->draw(sink, toWorld);
      if (frame == 60) ps->resetSystem();  // a restart reuses the storage too
    }
    EXPECT_EQ(pmtest::allocationCount.load() - before, 0);
    // Proves that the loop really drew. The floor is 12000 quads, below 120 frames of 150, because
    // the restart at frame 60 empties the system and it has to fill up again.
    EXPECT_GT(sink.quads, 120 * 100);
    ps->removeFromParent();
  }
}

}  // namespace
