// What the tests of one level have in common: a game session on the headless runner with its own
// seed, the script lines a finger makes at design points (down, move, up, tap, drag), the virtual
// clock, and counts of the sounds played. A level's fixture derives from it and adds its level:
// how to open it, where its things are, and the gestures of its chore.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "support/game_session.h"

namespace pmtest {

class LevelTest : public ::testing::Test {
 public:
  void SetUp() override { startRunner(1); }
  void TearDown() override { session.reset(); }

  // A fresh session with the seed, on an empty scene.
  void startRunner(uint64_t seed) {
    session.reset();
    session = std::make_unique<GameSession>(seed);
    ASSERT_TRUE(session->started) << session->runner->lastError();
  }

  // --- the script ----------------------------------------------------------------------------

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
  double now() const { return session->now(); }

  static std::string point(engine::Vec2 p) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f %.2f", double(p.x), double(p.y));
    return s;
  }
  void down(engine::Vec2 p, int finger = 1) { touch("down", p, finger); }
  void move(engine::Vec2 p, int finger = 1) { touch("move", p, finger); }
  void up(engine::Vec2 p, int finger = 1) { touch("up", p, finger); }
  void tap(engine::Vec2 p) { run("tap " + point(p)); }
  // Finger 1 down at `from`, moving every frame for `seconds`, up at `to`.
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

  // --- events --------------------------------------------------------------------------------

  size_t mark() const { return session->mark(); }
  // How many times the file played since `from`.
  size_t countPlayed(std::string_view file, size_t from = 0) const {
    size_t n = 0;
    for (const std::string& f : session->played(from)) n += f == file;
    return n;
  }

  std::unique_ptr<GameSession> session;

 private:
  void touch(const char* what, engine::Vec2 p, int finger) {
    run(std::string(what) + " " + std::to_string(finger) + " " + point(p));
  }
};

}  // namespace pmtest
