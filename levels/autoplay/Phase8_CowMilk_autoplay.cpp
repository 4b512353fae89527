#include "levels/autoplay/Phase8_CowMilk_autoplay.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr int kTeats = 4;
constexpr const char* kBottleImage = "ph8_Milk_Bottle.png";
constexpr const char* kMilkImage = "ph8_Milk_Bottle_Milk.png";
// A bottle this full (milk height over bottle height) takes no more milk.
constexpr float kFullShare = 0.97f;
// Where on a teat the finger goes: a quarter of the way up from its tip, below the udder.
constexpr float kTapHeight = 0.25f;
// Seconds after a tap: the stream squirts and the milk rises in 0.7 s.
constexpr double kAfterTap = 0.8;
constexpr double kLook = 0.1;
// Seconds the child listens to the cow before the first tap.
constexpr double kListenFirst = 1.0;

std::string teatImage(int n) {
  return "Cow_MIlk_Obj_" + std::to_string(n) + ".png";
}

class CowMilker final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    if (!ctx.idle()) return;
    if (ctx.elapsed() < kListenFirst) {
      ctx.pause(kLook);
      return;
    }
    const ScreenView view(ctx.screen());
    const std::vector<const Shown*> bottles = view.findAll(kBottleImage);
    for (int n = 1; n <= kTeats; ++n) {
      const Shown* teat = view.findPresent(teatImage(n));
      if (!teat) continue;
      const Shown* bottle = bottleUnder(teat->box, bottles);
      if (!bottle || isFull(view, bottle->box)) continue;
      const Rect& t = teat->box;
      const Vec2 low = clampToScreen({t.midX(), t.minY() + kTapHeight * t.size.height});
      ctx.tap(view.isVisibleAt(*teat, low) ? low : view.fingerOn(*teat));
      ctx.pause(kAfterTap);
      return;
    }
    ctx.pause(kLook);
  }

 private:
  // The bottle standing nearest under the teat.
  static const Shown* bottleUnder(const Rect& teat, const std::vector<const Shown*>& bottles) {
    const Shown* best = nullptr;
    for (const Shown* b : bottles)
      if (b->box.maxY() < teat.minY() && (!best || std::fabs(b->box.midX() - teat.midX()) <
                                                       std::fabs(best->box.midX() - teat.midX())))
        best = b;
    return best;
  }
  // Whether the milk showing in the bottle fills it.
  static bool isFull(const ScreenView& view, const Rect& bottle) {
    for (const Shown* milk : view.findAll(kMilkImage))
      if (bottle.containsPoint(centreOf(milk->box)))
        return milk->box.size.height >= kFullShare * bottle.size.height;
    return false;
  }
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase8_CowMilkPlayThrough() {
  return std::make_unique<CowMilker>();
}

}  // namespace autoplay
