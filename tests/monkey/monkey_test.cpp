// A monkey on every screen: random taps, drags, two-finger pinches, back keys, trips to the
// background and back, and lost GL contexts, for a bounded time per screen. Nothing may crash or
// leave the game stuck: afterwards the back key still answers, and the level map still opens a
// level. Every way out of a level the monkey takes (the back key, the panel's level-menu button,
// the level's own end) leaves nothing behind on the map (support/way_out_watch.h). When the session
// is over, no engine object is left alive.
//
// The time per screen is PM_MONKEY_SECONDS (default 20 virtual seconds); CI gives the sanitizer
// build a longer run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/core/registry.h"
#include "engine/texture/texture_cache.h"
#include "tests/fixtures/game_session.h"
#include "tests/fixtures/way_out_watch.h"

namespace {

double monkeySeconds() {
  if (const char* v = std::getenv("PM_MONKEY_SECONDS")) {
    const double s = std::atof(v);
    if (s > 0) return s;
  }
  return 20;
}

// A random script of about `seconds` of wild input. Points stay inside the screen.
std::string monkeyScript(std::mt19937& rng, double seconds) {
  std::uniform_real_distribution<double> x(1, 1023), y(1, 767), pause(0.0, 0.4);
  std::uniform_int_distribution<int> kind(0, 99);
  std::string out;
  char line[160];
  for (double t = 0; t < seconds;) {
    const int k = kind(rng);
    const double p = pause(rng);
    if (k < 50) {
      std::snprintf(line, sizeof line, "tap %.1f %.1f\n", x(rng), y(rng));
    } else if (k < 75) {
      const double d = 0.1 + pause(rng);
      std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f %.2f\n", x(rng), y(rng), x(rng),
                    y(rng), d);
      t += d;
    } else if (k < 85) {
      // Two fingers down, apart, and up: a pinch.
      const double ax = x(rng), ay = y(rng), bx = x(rng), by = y(rng);
      std::snprintf(line, sizeof line,
                    "down 2 %.1f %.1f\ndown 3 %.1f %.1f\nwait 0.05\nmove 2 %.1f %.1f 3 %.1f %.1f\n"
                    "wait 0.05\nup 2 %.1f %.1f\nup 3 %.1f %.1f\n",
                    ax, ay, bx, by, (ax + bx) / 2, (ay + by) / 2, x(rng), y(rng), ax, ay, bx, by);
      t += 0.1;
    } else if (k < 92) {
      std::snprintf(line, sizeof line, "back\n");
    } else if (k < 97) {
      std::snprintf(line, sizeof line, "background\nwait 0.3\nforeground\n");
      t += 0.3;
    } else {
      std::snprintf(line, sizeof line, "gl-lost\n");
    }
    out += line;
    std::snprintf(line, sizeof line, "wait %.2f\n", p);
    out += line;
    t += p;
  }
  return out;
}

std::vector<std::string> screenNames() {
  pmtest::GameSession session(1);
  return engine::ScreenRegistry::names();
}

TEST(Monkey, EveryScreenSurvivesWildInputAndTheGameGoesOn) {
  const double seconds = monkeySeconds();
  uint32_t seed = 20261224;
  for (const std::string& screen : screenNames()) {
    SCOPED_TRACE(screen);
    engine::TextureCache::instance().removeAll();
    const long before = engine::Ref::liveObjects();
    {
      pmtest::GameSession session(++seed);
      ASSERT_TRUE(session.started) << session.runner->lastError();
      std::mt19937 rng(seed);
      {
        pmtest::HostCallEvents hostCalls(session);
        pmtest::WayOutWatch watch(session);
        ASSERT_TRUE(session.run("goto " + screen));
        ASSERT_TRUE(session.run(monkeyScript(rng, seconds)));
        watch.finish();
        EXPECT_TRUE(watch.problems().empty()) << watch.report();
      }
      // The back key is still taken, and the map still opens a level.
      ASSERT_TRUE(session.run("back\nwait 1.5\ngoto LevelScreen"));
      const size_t from = session.mark();
      ASSERT_TRUE(session.run("autoplay"));
      EXPECT_EQ(session.scenes(from), std::vector<std::string>{"Phase1_Wakeup"});
    }
    engine::TextureCache::instance().removeAll();
    EXPECT_EQ(engine::Ref::liveObjects(), before) << "engine objects outlived the session";
  }
}

}  // namespace
