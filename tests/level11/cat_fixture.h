// Level 11 on the headless runtime: the runner's recording services, the generated asset pack and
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

#include "levels/Phase11_Cat.h"
#include "support/game_session.h"

namespace cattest {

using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kSpots[] = {{764, 187}, {202, 205}, {541, 220}};
inline constexpr Vec2 kBowlHomes[] = {{876, 671}, {627, 679}, {480, 658}};
inline constexpr const char* kMeows[] = {"Ph11_Cat_3.mp3", "Ph11_Cat_1.mp3", "Ph11_Cat_2.mp3"};
inline constexpr const char* kEnjoyingLines[] = {"Ph11_ahha they are enjoying the milk.mp3",
                                                 "Ph11_they are so happy.mp3",
                                                 "Ph11_they enjoyed it.mp3"};
inline constexpr const char* kHelpLines[] = {
    "Ph11_you help the cats.mp3", "Ph11_you help the kittys.mp3", "Ph11_they are so happy.mp3"};
inline constexpr float kBelowFinger = 80;

class CatTest : public ::testing::Test {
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

  Phase11_Cat* open() {
    run("goto Phase11_Cat");
    Phase11_Cat* l = level();
    EXPECT_NE(l, nullptr);
    return l;
  }
  Phase11_Cat* level() const { return session->screen<Phase11_Cat>(); }

  static Vec2 centre(const engine::Node* node) {
    const Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
  }
  // Brings bowl b (0 to 2) down onto spot k: the finger ends 80 above the spot.
  void feed(int b, int k) { drag(centre(level()->bowl(b)), kSpots[k] + Vec2(0, kBelowFinger)); }
  // A tap on the cat's body that misses its face and the bowls.
  Vec2 onCat(int i) const {
    const Rect box = level()->cat(i).body->worldBoundingBox();
    return {box.midX(), box.maxY() - 8};
  }

  size_t mark() const { return session->mark(); }
  std::vector<std::string> played(size_t from = 0) const { return session->played(from); }
  size_t countPlayed(std::string_view file, size_t from = 0) const {
    size_t n = 0;
    for (const std::string& p : played(from)) n += p == file;
    return n;
  }
  template <size_t N>
  size_t countAnyOf(const char* const (&files)[N], size_t from = 0) const {
    size_t n = 0;
    for (const std::string& p : played(from))
      n += std::find(std::begin(files), std::end(files), p) != std::end(files);
    return n;
  }
  double timeOf(const std::string& file, size_t from = 0) const {
    const nlohmann::json e = session->playOf(file, from);
    return e.is_null() ? -1 : e.value("t", 0.0);
  }

  std::unique_ptr<pmtest::GameSession> session;
};

}  // namespace cattest
