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
// A finger is this far inside the edge of what it touches.
constexpr float kFingerInset = 6;
constexpr float kGridStep = 4;

bool isMango(std::string_view image) {
  return image.starts_with("ph7_mango_");
}

class Phase7MangoPlay final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    view_.look(ctx.screen());
    const double now = ctx.now();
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
      if (mango->box.intersectsRect(bag->box) || !grabbable(mango->box)) continue;
      if (std::optional<Vec2> at = freeSpotOn(mango->box)) {
        ctx.drag(*at, into, kCarry);
        ctx.pause(kLook);
        return;
      }
    }
    if (const Shown* puppy = view_.findPresent(kPuppy); puppy && grabbable(puppy->box)) {
      if (std::optional<Vec2> at = freeSpotOn(puppy->box)) {
        ctx.drag(*at, into, kCarry);
        ctx.pause(kLook);
        return;
      }
    }
    ctx.pause(kLook);
  }

 private:
  // The point of the box, on the screen and under no button, nearest to the box's middle.
  std::optional<Vec2> freeSpotOn(const Rect& box) const {
    const Rect part = onScreenPart(box);
    const Vec2 middle = centreOf(part);
    std::vector<Rect> covers;
    for (const Shown& button : view_.buttons())
      if (ScreenView::isThere(button)) covers.push_back(button.box);
    std::optional<Vec2> best;
    float bestDistance = 0;
    for (float x = part.minX() + kFingerInset; x <= part.maxX() - kFingerInset; x += kGridStep)
      for (float y = part.minY() + kFingerInset; y <= part.maxY() - kFingerInset; y += kGridStep) {
        const Vec2 p(x, y);
        bool covered = false;
        for (const Rect& c : covers) covered = covered || c.containsPoint(p);
        if (covered) continue;
        const float d = std::hypot(p.x - middle.x, p.y - middle.y);
        if (!best || d < bestDistance) best = p, bestDistance = d;
      }
    return best;
  }

  ScreenView view_;
  Stillness treeStill_;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase7_MangoPlayThrough() {
  return std::make_unique<Phase7MangoPlay>();
}

}  // namespace autoplay
