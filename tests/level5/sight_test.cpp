// What a child sees of a pig in the tub: every spot the soap, the shower and the towel must reach
// (the bubbles and the drops sit on the same twenty points) can be reached by rubbing the part of
// the pig that shows above the tub's front wall: some point of the pig is seen within the 30 x 30
// square around the spot where the soap's touch makes its bubble (the shower and the towel reach
// 40 x 40).
#include <string>

#include "bath_fixture.h"
#include "engine/core/director.h"
#include "levels/autoplay/screen_view.h"

namespace bathtest {
namespace {

class PigInTheTub : public BathTest, public ::testing::WithParamInterface<int> {};

bool isWithin(const engine::Node* node, const engine::Node* ancestor) {
  for (; node; node = node->getParent())
    if (node == ancestor) return true;
  return false;
}

TEST_P(PigInTheTub, EverySpotToWashIsOnThePigThatShows) {
  const int pig = GetParam();
  open();
  pigIntoTub(pig);
  wait(0.5);  // the bubbles and drops are made on the pig in the tub
  const engine::Node* tubPig = container(pig);
  ASSERT_NE(tubPig, nullptr);
  const autoplay::ScreenView view(engine::Director::instance().getRunningScene());
  int spots = 0;
  for (const auto& child : tubPig->getChildren()) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
    if (!sprite || (sprite->getImageName() != "phs5_soap_bubble.png" &&
                    sprite->getImageName() != "phs5_drop.png"))
      continue;
    ++spots;
    const Vec2 at = tubPig->convertToWorldSpace(sprite->getPosition());
    bool reached = false;
    for (float dx = -14; dx <= 14 && !reached; dx += 2)
      for (float dy = -14; dy <= 14 && !reached; dy += 2) {
        const autoplay::Shown* seen = view.topmostAt(at + Vec2(dx, dy));
        reached = seen && seen->node && isWithin(seen->node, tubPig);
      }
    const autoplay::Shown* middle = view.topmostAt(at);
    EXPECT_TRUE(reached) << sprite->getImageName() << " at (" << at.x << ", " << at.y << ") shows "
                         << (middle ? std::string(middle->image) : "nothing");
  }
  EXPECT_EQ(spots, 40);
}

INSTANTIATE_TEST_SUITE_P(Pigs, PigInTheTub, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace bathtest
