// Where the hint hand points: its fingertip presses the first teat, so that a child who taps
// where the hand points milks the cow.
#include "cow_fixture.h"
#include "engine/core/director.h"
#include "engine/texture/alpha_mask.h"
#include "levels/autoplay/screen_view.h"

namespace cowtest {
namespace {

// The fingertip: the middle of the topmost row of the hand's picture that is not clear, in the
// world.
Vec2 fingertipOf(const engine::Sprite* hand) {
  const engine::AlphaMask& mask = engine::alphaMaskOf(*hand->getFrame().texture);
  for (int y = 0; y < mask.height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < mask.width(); ++x)
      if (mask.at(x, y) == engine::Cover::Solid) last = x, first = first < 0 ? x : first;
    if (first >= 0) {
      const engine::Size size = hand->getContentSize();
      const float u = (float(first + last) / 2 + 0.5f) / float(mask.width());
      const float v = 1 - (float(y) + 0.5f) / float(mask.height());
      return hand->convertToWorldSpace({u * size.width, v * size.height});
    }
  }
  return {};
}

TEST_F(CowTest, TheHintHandPressesTheFirstTeatWhereAChildTapsToMilk) {
  Phase8_CowMilk* level = open();
  wait(0.55 + 0.35 + 0.42);  // pressed in
  const Vec2 tip = fingertipOf(hintHand());
  EXPECT_TRUE(teat(0)->worldBoundingBox().containsPoint(tip))
      << "the fingertip at (" << tip.x << ", " << tip.y << ")";
  // Under the hand, the teat is seen there.
  hintHand()->setVisible(false);
  const autoplay::ScreenView view(engine::Director::instance().getRunningScene());
  hintHand()->setVisible(true);
  const autoplay::Shown* seen = view.topmostAt(tip);
  EXPECT_TRUE(seen && seen->node == teat(0))
      << "shows " << (seen ? std::string(seen->image) : "nothing");
  tap(tip);
  EXPECT_EQ(level->tapCount(0), 1);
}

}  // namespace
}  // namespace cowtest
