// The sheep's idle life: each expression pairs its sound with its motion. The small sheep bob
// with "Sheep sound 2.mp3" and tilt with "sheep sound.mp3", except the second, which always says
// "sheep sound.mp3"; the big sheep nods its head with "sheep sound.mp3", turns it with
// "Sheep sound 2.mp3" and flaps its ears without a sound.
#include <ostream>
#include <set>
#include <string>

#include "sheep_fixture.h"

namespace sheeptest {
namespace {

constexpr const char* kBaa = "sheep sound.mp3";
constexpr const char* kBaa2 = "Sheep sound 2.mp3";

enum class Motion { Bob, Tilt, None };

struct Expression {
  const char* name;
  void (Phase4_SheepHairCut::*member)();
  int face;  // the small sheep's face, or -1 for the big sheep's head
  // The sound each motion comes with (null: none, or the motion does not happen).
  const char* bobSound;
  const char* tiltSound;
  std::set<Motion> motions;  // what the random value may pick
};

void PrintTo(const Expression& e, std::ostream* os) {
  *os << e.name;
}

class Expressions : public SheepTest, public ::testing::WithParamInterface<Expression> {};

TEST_P(Expressions, EachMotionComesWithItsSound) {
  const Expression& e = GetParam();
  Phase4_SheepHairCut* level = open();
  // The level's own timers would mix in: the test calls the expressions itself.
  for (auto member : {&Phase4_SheepHairCut::MainExp, &Phase4_SheepHairCut::Sheep1Exp,
                      &Phase4_SheepHairCut::Sheep2Exp, &Phase4_SheepHairCut::Sheep3Exp})
    level->unschedule(member);
  // A small sheep's face (its open-eyed picture, before its first blink), or the big sheep's
  // head: the layer that holds its ears.
  engine::Node* part = e.face >= 0
                           ? static_cast<engine::Node*>(theSprite(
                                 level, "phase4_sheep" + std::to_string(e.face + 1) + "_face.png"))
                           : theSprite(level, "phase4_mainsheep_ear-L.png")->getParent();
  const Vec2 rest = part->getPosition();

  std::set<Motion> seen;
  for (int call = 0; call < 16; ++call) {
    SCOPED_TRACE(call);
    const size_t from = mark();
    (level->*e.member)();
    wait(0.25);
    std::vector<std::string> baas;
    for (const std::string& f : played(from))
      if (f == kBaa || f == kBaa2) baas.push_back(f);

    const bool bob = part->getPositionY() < rest.y - 2;
    const bool tilt = part->getRotation() > 2;
    ASSERT_FALSE(bob && tilt);
    const Motion motion = bob ? Motion::Bob : tilt ? Motion::Tilt : Motion::None;
    EXPECT_EQ(part->getPositionX(), rest.x);
    EXPECT_TRUE(e.motions.count(motion)) << int(motion);
    const char* sound = motion == Motion::Bob    ? e.bobSound
                        : motion == Motion::Tilt ? e.tiltSound
                                                 : nullptr;
    if (sound) {
      EXPECT_EQ(baas, std::vector<std::string>{sound});
    } else {
      EXPECT_TRUE(baas.empty());
    }
    seen.insert(motion);
    wait(1.5);  // the longest motion is over
    EXPECT_EQ(part->getPosition(), rest);
    EXPECT_NEAR(part->getRotation(), 0, 1e-4f);
  }
  EXPECT_EQ(seen, e.motions) << "every branch came up";
}

INSTANTIATE_TEST_SUITE_P(
    Sheep, Expressions,
    ::testing::Values(
        Expression{
            "Sheep1", &Phase4_SheepHairCut::Sheep1Exp, 0, kBaa2, kBaa, {Motion::Bob, Motion::Tilt}},
        Expression{
            "Sheep2", &Phase4_SheepHairCut::Sheep2Exp, 1, kBaa, kBaa, {Motion::Bob, Motion::Tilt}},
        Expression{
            "Sheep3", &Phase4_SheepHairCut::Sheep3Exp, 2, kBaa2, kBaa, {Motion::Bob, Motion::Tilt}},
        Expression{"BigSheep",
                   &Phase4_SheepHairCut::MainExp,
                   -1,
                   kBaa,
                   kBaa2,
                   {Motion::Bob, Motion::Tilt, Motion::None}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sheeptest
