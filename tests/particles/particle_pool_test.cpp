// The particle storage: living particles in the first slots of every run, a dead one replaced by
// the last, the living kept across capacity changes; and, with assertions, a misuse that would
// leave a slot both living and free, or write past a run, stops the run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/assert.h"
#include "engine/particles/particle_pool.h"

namespace {

using engine::ParticlePool;

// A pool of two fields whose particle n holds n in field 0 and 100 + n in field 1.
ParticlePool numbered(unsigned capacity, unsigned living) {
  ParticlePool pool(2);
  pool.setCapacity(capacity);
  for (unsigned n = 0; n < living; ++n) {
    const unsigned slot = pool.add();
    pool.run(0)[slot] = float(n);
    pool.run(1)[slot] = float(100 + n);
  }
  return pool;
}

std::vector<float> living(const ParticlePool& pool, unsigned field) {
  return {pool.run(field), pool.run(field) + pool.count()};
}

TEST(ParticlePool, ADeadParticleIsReplacedByTheLastInEveryField) {
  ParticlePool pool = numbered(10, 5);
  pool.remove(1);
  EXPECT_EQ(living(pool, 0), (std::vector<float>{0, 4, 2, 3}));
  EXPECT_EQ(living(pool, 1), (std::vector<float>{100, 104, 102, 103}));
  pool.remove(3);  // the last one: nothing moves
  EXPECT_EQ(living(pool, 0), (std::vector<float>{0, 4, 2}));
  EXPECT_FALSE(pool.full());
}

TEST(ParticlePool, CapacityChangesKeepTheLivingUpToTheNewCapacity) {
  struct Case {
    unsigned from, living, to;
    size_t stride;
    std::vector<float> kept;
  };
  const Case cases[] = {
      {10, 10, 4, 8, {0, 1, 2, 3}},                      // shrinks into a smaller run
      {10, 6, 12, 16, {0, 1, 2, 3, 4, 5}},               // the same run length
      {10, 10, 30, 32, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // grows: copied
      {10, 3, 0, 0, {}},                                 // no room at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    ParticlePool pool = numbered(c.from, c.living);
    pool.setCapacity(c.to);
    EXPECT_EQ(pool.capacity(), c.to);
    EXPECT_EQ(pool.stride(), c.stride);
    EXPECT_EQ(living(pool, 0), c.kept);
    if (c.to > 0) {
      EXPECT_EQ(pool.run(1)[0], 100.0f);
    }
  }
}

#if PM_ASSERTS

struct Misuse {
  const char* name;
  void (*act)(ParticlePool&);
  const char* fails;
};

class ParticlePoolDeathTest : public testing::TestWithParam<Misuse> {};

// A full pool of 4 living particles.
TEST_P(ParticlePoolDeathTest, AMisuseStopsTheRunAtIt) {
  const Misuse& m = GetParam();
  ParticlePool pool = numbered(4, 4);
  EXPECT_DEATH(m.act(pool), m.fails);
}

INSTANTIATE_TEST_SUITE_P(
    Misuses, ParticlePoolDeathTest,
    testing::Values(
        // Slot 4 would be written past the capacity (into padding another resize drops).
        Misuse{"AddToAFullPool", [](ParticlePool& p) { p.add(); },
               "assertion failed: count_ < capacity_"},
        // Slot 5 is free: removing it would drop a living particle instead.
        Misuse{"RemoveAFreeSlot", [](ParticlePool& p) { p.remove(5); },
               "assertion failed: i < count_"},
        Misuse{"RemoveFromAnEmptyPool",
               [](ParticlePool& p) {
                 p.clear();
                 p.remove(0);
               },
               "assertion failed: i < count_"},
        // Past the last field is another system's memory, or nothing.
        Misuse{"AFieldPastTheLast", [](ParticlePool& p) { p.run(2)[0] = 1; },
               "assertion failed: field < fields_"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

#endif

}  // namespace
