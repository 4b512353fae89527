// What a child sees of the tree at each stage: the mangoes to pick are not under a button, and the
// sleeper shows his arms and legs.
#include <string>

#include "engine/core/director.h"
#include "levels/autoplay/screen_view.h"
#include "mango_fixture.h"

namespace mangotest {
namespace {

using autoplay::ScreenView;
using autoplay::Shown;

class Sight : public MangoTest {
 protected:
  static ScreenView look() { return ScreenView(engine::Director::instance().getRunningScene()); }
  static const Shown* shownOf(const ScreenView& view, const engine::Sprite* sprite) {
    for (const Shown& s : view.all())
      if (s.node == sprite) return &s;
    return nullptr;
  }
};

TEST_F(Sight, TheMiddleOfEveryMangoOfAStageIsTheMango) {
  open();
  struct Stage {
    int first, last;
  };
  for (const Stage stage : {Stage{0, 2}, Stage{3, 5}, Stage{6, 9}}) {
    if (stage.first == 3) reachMiddle();
    if (stage.first == 6) bagAndClimb(3, 5);
    const ScreenView view = look();
    for (int i = stage.first; i <= stage.last; ++i) {
      const engine::Sprite* mango = level()->mango(i);
      const Rect box = mango->worldBoundingBox();
      const Shown* top = view.topmostAt({box.midX(), box.midY()});
      EXPECT_TRUE(top && top->node == mango)
          << "mango " << i << " at (" << box.midX() << ", " << box.midY() << ") shows "
          << (top ? std::string(top->image) : "nothing");
    }
  }
}

TEST_F(Sight, TheSleeperShowsBothArmsAndBothLegs) {
  open();
  reachMiddle();
  const ScreenView view = look();
  // Points of the 12 x 12 grid across each limb where a child sees it: ten are a patch as big as a
  // fingertip or more (before, the foliage and the shirt hid the right arm and leg whole).
  for (const char* limb :
       {"Char2_Hand_L.png", "Char2_Hand_R.png", "Char2_Leg_L.png", "Char2_Leg_R.png"}) {
    const Shown* s = view.find(limb);
    ASSERT_NE(s, nullptr) << limb;
    EXPECT_GE(view.visiblePoints(*s).size(), 10u) << limb;
  }
}

}  // namespace
}  // namespace mangotest
