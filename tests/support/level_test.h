// A level driven through script lines on a game session of its own: one finger (touch 1) put
// down, moved, lifted, tapped or dragged at design points, virtual time advanced, and the sound
// events read back. A level's fixture derives from it and adds what its level needs (opening the
// level, where its things are, its own event checks).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "support/game_session.h"

namespace pmtest {

class LevelTest : public ::testing::Test {
 public:
  void SetUp() override { startRunner(1); }
  void TearDown() override { session.reset(); }

  // A fresh session with its own random seed, on an empty scene.
  void startRunner(uint64_t seed) {
    session.reset();
    session = std::make_unique<GameSession>(seed);
    ASSERT_TRUE(session->started) << session->runner->lastError();
  }

  // --- script lines ---
  void run(std::string_view script) { ASSERT_TRUE(session->run(script)); }
  void wait(double seconds) {
    char line[64];
    std::snprintf(line, sizeof line, "wait %.4f", seconds);
    run(line);
  }
  // Advances to the virtual time t.
  void at(double t) {
    char line[64];
    std::snprintf(line, sizeof line, "at %.6f", t);
    run(line);
  }
  void frames(int n) { session->frames(n); }
  double now() const { return session->now(); }

  static std::string point(engine::Vec2 p) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f %.2f", double(p.x), double(p.y));
    return s;
  }
  void tap(engine::Vec2 p) { run("tap " + point(p)); }
  // Touch `id` (1 unless a test needs a second finger) goes down, moves, lifts.
  void down(engine::Vec2 p, int id = 1) { run("down " + std::to_string(id) + " " + point(p)); }
  void move(engine::Vec2 p, int id = 1) { run("move " + std::to_string(id) + " " + point(p)); }
  void up(engine::Vec2 p, int id = 1) { run("up " + std::to_string(id) + " " + point(p)); }
  // Down at `from`, a move every frame for `seconds`, up at `to`.
  void drag(engine::Vec2 from, engine::Vec2 to, double seconds = 0.3) {
    char s[32];
    std::snprintf(s, sizeof s, " %.3f", seconds);
    run("drag " + point(from) + " " + point(to) + s);
  }

  // The middle of the node's box on the screen.
  static engine::Vec2 centre(const engine::Node* node) {
    const engine::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
  }
  static void expectNear(engine::Vec2 actual, engine::Vec2 expected, float within = 0.5f) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
  }
  // The class of the running screen ("LevelScreen" once a level has given way to the map).
  std::string runningScreen() const { return session->runningScreen(); }

  // --- sounds ---
  size_t mark() const { return session->mark(); }
  std::vector<std::string> played(size_t from = 0) const { return session->played(from); }
  size_t countPlayed(std::string_view file, size_t from = 0) const {
    size_t n = 0;
    for (const std::string& f : played(from)) n += f == file;
    return n;
  }
  template <size_t N>
  size_t countAnyOf(const char* const (&files)[N], size_t from = 0) const {
    size_t n = 0;
    for (const std::string& p : played(from))
      n += std::find(std::begin(files), std::end(files), p) != std::end(files);
    return n;
  }
  std::vector<nlohmann::json> sounds(size_t from = 0) const {
    return session->since(from, "sound");
  }
  // Runs frame by frame until the sound has played since `from` (at most `limit` seconds); the
  // time it played, or -1 with a failure.
  double waitForSound(std::string_view file, size_t from, double limit = 20) {
    for (int frame = 0; frame < int(limit * 60); ++frame) {
      const nlohmann::json e = session->playOf(std::string(file), from);
      if (!e.is_null()) return e.value("t", 0.0);
      session->frames(1);
    }
    ADD_FAILURE() << file << " did not play within " << limit << " s";
    return -1;
  }
  // When the file first played since `from`; -1 when it did not.
  double timeOf(const std::string& file, size_t from = 0) const {
    const nlohmann::json e = session->playOf(file, from);
    return e.is_null() ? -1 : e.value("t", -1.0);
  }

  std::unique_ptr<GameSession> session;
};

}  // namespace pmtest
