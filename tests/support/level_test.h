// A level driven through script lines on a game session of its own: one finger (touch 1) put
// down, moved, lifted, tapped or dragged at design points, virtual time advanced, and the sound
// events read back. A level's fixture derives from it and adds what its level needs (opening the
// level, where its things are, its own event checks).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
  void frames(int n) { session->frames(n); }
  double now() const { return session->now(); }

  static std::string point(engine::Vec2 p) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f %.2f", double(p.x), double(p.y));
    return s;
  }
  void tap(engine::Vec2 p) { run("tap " + point(p)); }
  void down(engine::Vec2 p) { run("down 1 " + point(p)); }
  void move(engine::Vec2 p) { run("move 1 " + point(p)); }
  void up(engine::Vec2 p) { run("up 1 " + point(p)); }
  // Down at `from`, a move every frame for `seconds`, up at `to`.
  void drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    char s[32];
    std::snprintf(s, sizeof s, " %.3f", seconds);
    run("drag " + point(from) + " " + point(to) + s);
  }

  // The middle of the node's box on the screen.
  static engine::Vec2 centre(const engine::Node* node) {
    const engine::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
  }

  // --- sounds ---
  size_t mark() const { return session->mark(); }
  std::vector<std::string> played(size_t from = 0) const { return session->played(from); }
  size_t countPlayed(std::string_view file, size_t from = 0) const {
    size_t n = 0;
    for (const std::string& f : played(from)) n += f == file;
    return n;
  }
  // When the file first played since `from`; -1 when it did not.
  double timeOf(const std::string& file, size_t from = 0) const {
    const nlohmann::json e = session->playOf(file, from);
    return e.is_null() ? -1 : e.value("t", -1.0);
  }

  std::unique_ptr<GameSession> session;
};

}  // namespace pmtest
