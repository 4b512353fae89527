#include "levels/autoplay/Phase3_Farming_autoplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr int kHoles = 4;

// How long each thing must have stood still before it is touched, in seconds. The bag and the
// can hold still for a second in the middle of their pour, so they need a little more.
constexpr double kShovelRest = 0.6;
constexpr double kBagRest = 1.1;
constexpr double kCanRest = 1.1;
constexpr double kBasketRest = 0.3;

constexpr double kToolDrag = 0.4;
constexpr double kCarrySweep = 0.8;
constexpr double kLook = 0.1;  // a pause when there is nothing to do yet
// A sprout shows its top a little above the middle of its filled hole; a watered carrot has grown
// until its top stands near the mound's top. Past this share of the mound's height it has been
// watered.
constexpr float kGrownTop = 0.77f;
// The line across the basket's mouth, as a fraction of the basket's height.
constexpr float kBasketMouth = 0.7f;

class Phase3FarmingPlay final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    view_.look(ctx.screen());
    const double now = ctx.now();
    const Shown* shovel = view_.find("Phase_3_Showel01.png");
    if (!shovel) shovel = view_.find("Phase_3_Showel03.png");
    const Shown* bag = view_.find("Phase3_Polythin.png");
    const Shown* can = view_.find("Phase_3_Kettle.png");
    const Shown* basket = view_.find("Phase_3_Basket_Back.png");
    shovelStill_.see(shovel, now);
    bagStill_.see(bag, now);
    canStill_.see(can, now);
    basketStill_.see(basket, now);
    if (!ctx.idle()) return;

    const bool shovelReady =
        shovel && grabbable(shovel->box) && shovelStill_.restedFor(kShovelRest, now);
    if (shovelReady) {
      if (const Shown* marker = view_.findPresent("Phase3_Elipse.png")) {
        // Hold the shovel by its top corner so that its blade comes over the marked spot.
        const Rect s = shovel->box;
        useTool(ctx, *shovel, centreOf(marker->box) + Vec2(-s.size.width / 2, s.size.height / 2));
        return;
      }
      if (seedsSown() == kHoles) {
        if (const Shown* heap = view_.findPresent("Khadda_Out.png")) {
          const Rect s = shovel->box;
          useTool(ctx, *shovel, centreOf(heap->box) + Vec2(-s.size.width / 2, s.size.height / 2));
          return;
        }
      }
    }
    if (bag && grabbable(bag->box) && bagStill_.restedFor(kBagRest, now)) {
      if (const Shown* hole = holeWithoutSeeds()) {
        const Rect s = bag->box;
        useTool(ctx, *bag, centreOf(hole->box) + Vec2(-s.size.width / 2, s.size.height / 2));
        return;
      }
    }
    if (can && grabbable(can->box) && canStill_.restedFor(kCanRest, now)) {
      if (const Shown* filled = dryFilledHole()) {
        // The can is held by its back: bring its middle over the filled hole.
        useTool(ctx, *can, centreOf(filled->box) - Vec2(can->box.size.width / 2, 0));
        return;
      }
    }
    if (basket && grabbable(basket->box) && basketStill_.restedFor(kBasketRest, now)) {
      if (const Shown* carrot = carrotInTheGround()) {
        const Rect b = basket->box;
        const float mouth = b.minY() + kBasketMouth * b.size.height;
        const Vec2 from(b.minX(), mouth), to(b.maxX(), mouth);
        ctx.drag(view_.fingerOn(*carrot), clampToScreen(from), kToolDrag);
        ctx.drag(clampToScreen(from), clampToScreen(to), kCarrySweep);
        ctx.pause(kLook);
        return;
      }
    }
    ctx.pause(kLook);
  }

 private:
  static std::string carrotImage(int n) { return "Phase_3_BCarrot0" + std::to_string(n) + ".png"; }

  // The seeds lying in the holes, also those the shovel or the hand hides now: the child saw them
  // go in.
  int seedsSown() const {
    const std::vector<const Shown*> seeds = view_.findAllShown("Phase3_Seeds.png");
    return int(std::count_if(seeds.begin(), seeds.end(),
                             [](const Shown* s) { return ScreenView::isThere(*s); }));
  }

  // A dug hole with no seeds shown on it.
  const Shown* holeWithoutSeeds() const {
    const std::vector<const Shown*> seeds = view_.findAllShown("Phase3_Seeds.png");
    for (const Shown* hole : view_.findAll("Khadda_In.png")) {
      const bool seeded = std::any_of(seeds.begin(), seeds.end(), [&](const Shown* s) {
        return hole->box.containsPoint(centreOf(s->box));
      });
      if (!seeded) return hole;
    }
    return nullptr;
  }

  // The filled hole of a carrot that has come up and not grown yet.
  const Shown* dryFilledHole() const {
    for (int n = 1; n <= kHoles; ++n) {
      const Shown* carrot = view_.find(carrotImage(n));
      if (!carrot || !present(carrot->box)) continue;
      const Shown* nearest = nullptr;
      for (const Shown* s : view_.findAll("Khadda_Down.png")) {
        if (!nearest || std::fabs(s->box.midX() - carrot->box.midX()) <
                            std::fabs(nearest->box.midX() - carrot->box.midX()))
          nearest = s;
      }
      if (!nearest) continue;
      const Rect& mound = nearest->box;
      if (carrot->box.maxY() < mound.minY() + kGrownTop * mound.size.height) return nearest;
    }
    return nullptr;
  }

  const Shown* carrotInTheGround() const {
    for (int n = 1; n <= kHoles; ++n) {
      const Shown* carrot = view_.find(carrotImage(n));
      if (carrot && present(carrot->box) && grabbable(carrot->box)) return carrot;
    }
    return nullptr;
  }

  // Takes the tool where it can be grabbed and drags it so that the finger ends at `to`.
  void useTool(PlayContext& ctx, const Shown& tool, Vec2 to) const {
    ctx.drag(view_.fingerOn(tool), clampToScreen(to), kToolDrag);
    ctx.pause(kLook);
  }

  ScreenView view_;
  Stillness shovelStill_, bagStill_, canStill_, basketStill_;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase3_FarmingPlayThrough() {
  return std::make_unique<Phase3FarmingPlay>();
}

}  // namespace autoplay
