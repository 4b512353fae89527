// Level 7 on the headless runtime: the runner's recording services, the generated asset pack and
// the game's screens. Tests drive the level with drags computed from the sprites on the screen,
// then read the events and the scene graph.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/Phase7_Mango.h"
#include "support/game_session.h"

namespace mangotest {

using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kIntoBag{120, 180};  // the middle of the bag's back wall
inline constexpr const char* kPraiseLines[] = {"PH7_acceptional.mp3", "PH7_hmm good job.mp3",
                                               "PH7_very good.mp3",
                                               "PH7_you're perfect in your work.mp3"};

inline bool isPraise(const std::string& file) {
  return std::find(std::begin(kPraiseLines), std::end(kPraiseLines), file) !=
         std::end(kPraiseLines);
}

class MangoTest : public ::testing::Test {
 public:
  void SetUp() override { startRunner(1); }
  void TearDown() override { session.reset(); }

  void startRunner(uint64_t seed) {
    session.reset();
    session = std::make_unique<pmtest::GameSession>(seed);
    ASSERT_TRUE(session->started) << session->runner->lastError();
  }

  void run(std::string_view script) { ASSERT_TRUE(session->run(script)); }
  void wait(double seconds) {
    char line[64];
    std::snprintf(line, sizeof line, "wait %.4f", seconds);
    run(line);
  }
  double now() const { return session->now(); }

  static std::string point(Vec2 p) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f %.2f", double(p.x), double(p.y));
    return s;
  }
  void drag(Vec2 from, Vec2 to, double seconds = 0.3) {
    char s[32];
    std::snprintf(s, sizeof s, " %.3f", seconds);
    run("drag " + point(from) + " " + point(to) + s);
  }
  void tap(Vec2 p) { run("tap " + point(p)); }
  void down(Vec2 p) { run("down 1 " + point(p)); }
  void move(Vec2 p) { run("move 1 " + point(p)); }
  void up(Vec2 p) { run("up 1 " + point(p)); }

  // --- the level ---

  Phase7_Mango* open() {
    run("goto Phase7_Mango");
    Phase7_Mango* l = level();
    EXPECT_NE(l, nullptr);
    return l;
  }
  Phase7_Mango* level() const { return session->screen<Phase7_Mango>(); }

  static Vec2 centre(const engine::Node* node) {
    const Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
  }
  // Where a finger takes mango i on the screen: its middle, or for the mango under the settings
  // gear the strip below the gear.
  Vec2 onMango(int i) const {
    const Rect box = level()->mango(i)->worldBoundingBox();
    if (i == 8) return {box.midX(), box.minY() + 12};
    return {box.midX(), box.midY()};
  }
  void bagMango(int i) { drag(onMango(i), kIntoBag); }
  // Bags the mangoes from..to (inclusive) and waits out the climb that follows.
  void bagAndClimb(int from, int to) {
    for (int i = from; i <= to; ++i) bagMango(i);
    wait(11.2);
  }
  void reachMiddle() { bagAndClimb(0, 2); }
  void reachTop() {
    reachMiddle();
    bagAndClimb(3, 5);
  }
  void savePuppy() { drag(centre(level()->puppyBody()), kIntoBag); }

  // --- events ---

  size_t mark() const { return session->mark(); }
  std::vector<std::string> played(size_t from = 0) const { return session->played(from); }
  size_t countPlayed(std::string_view file, size_t from = 0) const {
    size_t n = 0;
    for (const std::string& p : played(from)) n += p == file;
    return n;
  }
  size_t countPraise(size_t from = 0) const {
    size_t n = 0;
    for (const std::string& p : played(from)) n += isPraise(p);
    return n;
  }
  double timeOf(const std::string& file, size_t from = 0) const {
    const nlohmann::json e = session->playOf(file, from);
    return e.is_null() ? -1 : e.value("t", 0.0);
  }

  std::unique_ptr<pmtest::GameSession> session;
};

}  // namespace mangotest
