// What a child sees at each tree stop: the farmer on his tractor, not hidden by the tree's crown.
#include <string>

#include "engine/core/director.h"
#include "fruit_fixture.h"
#include "levels/autoplay/screen_view.h"

namespace fruittest {
namespace {

using autoplay::ScreenView;

// The points of the grid across the part where a child sees it, with the tree there and without.
struct Seen {
  size_t withTree, withoutTree;
};

class Sight : public FruitTest {
 protected:
  Seen seenOf(const char* part, engine::Node* tree) const {
    auto count = [&] {
      const ScreenView view(engine::Director::instance().getRunningScene());
      const autoplay::Shown* s = view.find(part);
      return s ? view.visiblePoints(*s).size() : 0;
    };
    const size_t with = count();
    tree->setVisible(false);
    const size_t without = count();
    tree->setVisible(true);
    return {with, without};
  }
};

TEST_F(Sight, AtEveryTreeStopTheFarmerShows) {
  for (int stop = 0; stop < 3; ++stop) {
    SCOPED_TRACE("tree " + std::to_string(stop + 1));
    ASSERT_TRUE(driveToNextStage());
    wait(1.0);
    const auto trees =
        pmtest::spritesShowing(level, "phase6_tree_" + std::to_string(stop + 1) + ".png");
    ASSERT_EQ(trees.size(), 1u);
    engine::Node* tree = trees.front();
    for (const char* part : {"phase6_char_shirt.png", "phase6_char_face-01.png",
                             "phase6_char_hand_L.png", "phase6_char_hand_R.png"}) {
      const Seen seen = seenOf(part, tree);
      EXPECT_GE(seen.withTree * 10, seen.withoutTree * 9)
          << part << ": " << seen.withTree << " of " << seen.withoutTree << " points seen";
    }
    if (stop < 2) {
      fillBox(stop);
      deliver(stop);
      wait(2.0);
    }
  }
}

}  // namespace
}  // namespace fruittest
