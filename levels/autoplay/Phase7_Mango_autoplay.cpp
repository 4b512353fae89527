/*
 * Each frame reads the screen afresh and, once the last gesture is done, chooses at most one new
 * drag, so no plan is carried over. The only memory between frames is how long the tree has stood
 * still, which gates every drag. A mango that ends up outside the bag is simply found again by a
 * later frame.
 */
#include "levels/autoplay/Phase7_Mango_autoplay.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr std::string_view kBag = "Char1_beg_back.png";
constexpr std::string_view kTree = "Ph7_Tree_1.png";
constexpr std::string_view kPuppy = "Dog_Body.png";

// The tree must have stood this long before the child reaches into it again.
constexpr double kTreeRest = 0.3;
constexpr double kCarry = 0.5;
constexpr double kLook = 0.1;

bool isMango(std::string_view image) {
  return image.starts_with("ph7_mango_");
}

class Phase7MangoPlay final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    view_.look(ctx.screen());
    const double now = ctx.now();
    // Comes before the idle check, so the tree's rest is also tracked in frames that return early.
    treeStill_.see(view_.find(kTree), now);
    if (!ctx.idle()) return;

    const Shown* bag = view_.findPresent(kBag);
    if (!bag || !treeStill_.restedFor(kTreeRest, now)) {
      ctx.pause(kLook);
      return;
    }
    const Vec2 into = clampToScreen(centreOf(onScreenPart(bag->box)));

    // A mango still in the tree: one that does not lie in the bag.
    for (const Shown* mango : view_.where(isMango)) {
      // Overlapping the bag's box at all counts as delivered.
      if (mango->box.intersectsRect(bag->box) || !grabbable(mango->box)) continue;
      // With no spot to aim at, the next mango is tried.
      if (std::optional<Vec2> at = view_.aimAt(*mango)) {
        ctx.drag(*at, into, kCarry);
        ctx.pause(kLook);
        return;
      }
    }
    // Reached only when no mango could be dragged in this frame.
    if (const Shown* puppy = view_.findPresent(kPuppy); puppy && grabbable(puppy->box)) {
      if (std::optional<Vec2> at = view_.aimAt(*puppy)) {
        ctx.drag(*at, into, kCarry);
        ctx.pause(kLook);
        return;
      }
    }
    ctx.pause(kLook);
  }

 private:
  ScreenView view_;
  Stillness treeStill_;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase7_MangoPlayThrough() {
  return std::make_unique<Phase7MangoPlay>();
}

}  // namespace autoplay
