// One finger owns what it carries, in every level that carries things: a second finger neither
// takes another thing nor moves the carried one, its lift does not let go, and a cancelled touch
// lets go like a lift, so the thing goes home and no looped sound is left behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "levels/Phase10_HourseFeed.h"
#include "levels/Phase11_Cat.h"
#include "levels/Phase12_Car.h"
#include "levels/Phase14_GoodNight.h"
#include "levels/Phase5.h"
#include "levels/Phase7_Mango.h"
#include "support/level_test.h"

namespace {

using engine::Node;
using engine::Vec2;

// The two things a row carries: the first finger takes the first, the second finger tries the
// other.
using Things = std::pair<Node*, Node*>;

struct Carrying {
  const char* level;
  double settle;  // seconds from the level's start to the first touch
  std::function<Things(Node* screen)> things;
};

Node* pigContainer(Node* screen, int pig) {
  const std::vector<engine::Sprite*> bellies =
      pmtest::spritesShowing(screen, "phs5_char" + std::to_string(pig) + "_belly.png");
  return bellies.empty() ? nullptr : bellies.front()->getParent();
}

const Carrying kCarrying[] = {
    {"Phase5", 1.0,
     [](Node* s) {
       return Things{pigContainer(s, 1), pigContainer(s, 2)};
     }},
    {"Phase7_Mango", 1.0,
     [](Node* s) {
       auto* l = dynamic_cast<Phase7_Mango*>(s);
       return Things{l->mango(0), l->mango(1)};
     }},
    {"Phase10_HourseFeed", 1.0,
     [](Node* s) {
       auto* l = dynamic_cast<Phase10_HourseFeed*>(s);
       return Things{l->bundle(1), l->bundle(4)};
     }},
    {"Phase11_Cat", 1.0,
     [](Node* s) {
       auto* l = dynamic_cast<Phase11_Cat*>(s);
       return Things{l->bowl(0), l->bowl(1)};
     }},
    {"Phase12_Car", 7.5,
     [](Node* s) {
       auto* l = dynamic_cast<Phase12_Car*>(s);
       return Things{l->piece(Phase12_Car::Wool, 0), l->piece(Phase12_Car::Carrot, 0)};
     }},
    {"Phase14_GoodNight", 1.0,
     [](Node* s) {
       auto* l = dynamic_cast<Phase14_GoodNight*>(s);
       return Things{l->food(Phase14_GoodNight::GreenApple), l->food(Phase14_GoodNight::RedApple)};
     }},
};

class OneFinger : public pmtest::LevelTest, public ::testing::WithParamInterface<Carrying> {
 protected:
  std::string at(int id, Vec2 p) const { return std::to_string(id) + " " + point(p); }

  // The looped sounds started since `from` and not stopped since.
  std::vector<std::string> loopsOn(size_t from) const {
    std::map<int, std::string> on;
    for (const nlohmann::json& e : sounds(from)) {
      const std::string op = e.value("op", "");
      if (op == "play" && e.value("loop", false)) on[e.value("id", 0)] = e.value("file", "");
      if (op == "stop") on.erase(e.value("id", 0));
      if (op == "stopAll") on.clear();
    }
    std::vector<std::string> files;
    for (const auto& [id, file] : on) files.push_back(file);
    return files;
  }
};

TEST_P(OneFinger, TheSecondFingerTakesAndMovesNothingAndACancelIsALift) {
  const Carrying& row = GetParam();
  run(std::string("goto ") + row.level);
  wait(row.settle);
  const size_t from = mark();
  const auto [carried, other] = row.things(session->screen<Node>());
  ASSERT_NE(carried, nullptr);
  ASSERT_NE(other, nullptr);
  const Vec2 home = centre(carried), otherHome = centre(other);

  run("down " + at(1, home));
  run("move " + at(1, home + Vec2(40, -40)));
  const Vec2 held = centre(carried);

  // A second finger on the other thing: it takes nothing, its moves and its lift leave both alone.
  run("down " + at(2, otherHome));
  run("move " + at(2, otherHome + Vec2(40, -40)));
  expectNear(centre(carried), held);
  expectNear(centre(other), otherHome);
  run("up " + at(2, otherHome + Vec2(40, -40)));
  expectNear(centre(carried), held);
  expectNear(centre(other), otherHome);

  // The first finger still carries it.
  run("move " + at(1, home + Vec2(20, -30)));
  expectNear(centre(carried), held + Vec2(-20, 10));

  // Its touch is cancelled: it lets go as if lifted.
  run("cancel " + at(1, home + Vec2(20, -30)));
  wait(1.0);
  expectNear(centre(carried), home, 1.0f);
  EXPECT_EQ(loopsOn(from), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, OneFinger, ::testing::ValuesIn(kCarrying),
                         [](const ::testing::TestParamInfo<Carrying>& param) {
                           return std::string(param.param.level);
                         });

}  // namespace
