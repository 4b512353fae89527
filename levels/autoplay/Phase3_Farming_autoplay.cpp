#include "levels/autoplay/Phase3_Farming_autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr int kHoles = 4;
constexpr Rect kScreen{0, 0, 1024, 768};
// Less of a sprite than this on the screen is not something to grab.
constexpr float kGrabbable = 30;
// A sprite narrower than this is not there yet (or any more).
constexpr float kVisibleSize = 4;

// How long each thing must have stood still before it is touched, in seconds. The bag and the
// can hold still for a second in the middle of their pour, so they need a little more.
constexpr double kShovelRest = 0.6;
constexpr double kBagRest = 1.1;
constexpr double kCanRest = 1.1;
constexpr double kBasketRest = 0.3;

constexpr double kToolDrag = 0.4;
constexpr double kCarrySweep = 0.8;
constexpr double kLook = 0.1;  // a pause when there is nothing to do yet
// A carrot that has come up this far has been watered.
constexpr float kGrownBy = 30;
// The line across the basket's mouth, as a fraction of the basket's height.
constexpr float kBasketMouth = 0.7f;

struct Seen {
  std::string_view image;
  Rect box;  // design space
};

void collectShown(const engine::Node* node, std::vector<Seen>& out) {
  if (!node->isVisible()) return;
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node))
    out.push_back({sprite->getImageName(), sprite->worldBoundingBox()});
  for (const auto& child : node->getChildren()) collectShown(child.get(), out);
}

Vec2 centreOf(const Rect& r) {
  return {r.midX(), r.midY()};
}

Rect onScreenPart(const Rect& r) {
  const float x0 = std::max(r.minX(), kScreen.minX()), x1 = std::min(r.maxX(), kScreen.maxX());
  const float y0 = std::max(r.minY(), kScreen.minY()), y1 = std::min(r.maxY(), kScreen.maxY());
  return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

bool grabbable(const Rect& r) {
  const Rect part = onScreenPart(r);
  return part.size.width >= kGrabbable && part.size.height >= kGrabbable;
}

bool present(const Rect& r) {
  return r.size.width > kVisibleSize && r.size.height > kVisibleSize;
}

Vec2 clampToScreen(Vec2 p) {
  return {std::clamp(p.x, 5.0f, 1019.0f), std::clamp(p.y, 5.0f, 763.0f)};
}

// How long something has stood where it is.
class Stillness {
 public:
  void see(const Seen* seen, double now) {
    if (!seen) {
      known_ = false;
      return;
    }
    if (!known_ || !(seen->box == box_)) {
      box_ = seen->box;
      since_ = now;
      known_ = true;
    }
  }
  bool restedFor(double seconds, double now) const { return known_ && now - since_ >= seconds; }

 private:
  Rect box_;
  double since_ = 0;
  bool known_ = false;
};

class Phase3FarmingPlay final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    shown_.clear();
    if (engine::Node* screen = ctx.screen()) collectShown(screen, shown_);
    const double now = ctx.now();
    const Seen* shovel = find("Phase_3_Showel01.png");
    if (!shovel) shovel = find("Phase_3_Showel03.png");
    const Seen* bag = find("Phase3_Polythin.png");
    const Seen* can = find("Phase_3_Kettle.png");
    const Seen* basket = find("Phase_3_Basket_Back.png");
    shovelStill_.see(shovel, now);
    bagStill_.see(bag, now);
    canStill_.see(can, now);
    basketStill_.see(basket, now);
    noteSprouts();
    if (!ctx.idle()) return;

    const bool shovelReady =
        shovel && grabbable(shovel->box) && shovelStill_.restedFor(kShovelRest, now);
    if (shovelReady) {
      if (const Seen* marker = firstPresent("Phase3_Elipse.png")) {
        // Hold the shovel by its top corner so that its blade comes over the marked spot.
        const Rect s = shovel->box;
        useTool(ctx, s, centreOf(marker->box) + Vec2(-s.size.width / 2, s.size.height / 2));
        return;
      }
      if (count("Phase3_Seeds.png") == kHoles) {
        if (const Seen* heap = firstPresent("Khadda_Out.png")) {
          const Rect s = shovel->box;
          useTool(ctx, s, centreOf(heap->box) + Vec2(-s.size.width / 2, s.size.height / 2));
          return;
        }
      }
    }
    if (bag && grabbable(bag->box) && bagStill_.restedFor(kBagRest, now)) {
      if (const Seen* hole = holeWithoutSeeds()) {
        const Rect s = bag->box;
        useTool(ctx, s, centreOf(hole->box) + Vec2(-s.size.width / 2, s.size.height / 2));
        return;
      }
    }
    if (can && grabbable(can->box) && canStill_.restedFor(kCanRest, now)) {
      if (const Seen* filled = dryFilledHole()) {
        // The can is held by its back: bring its middle over the filled hole.
        useTool(ctx, can->box, centreOf(filled->box) - Vec2(can->box.size.width / 2, 0));
        return;
      }
    }
    if (basket && grabbable(basket->box) && basketStill_.restedFor(kBasketRest, now)) {
      if (const Seen* carrot = carrotInTheGround()) {
        const Rect b = basket->box;
        const float mouth = b.minY() + kBasketMouth * b.size.height;
        const Vec2 from(b.minX(), mouth), to(b.maxX(), mouth);
        ctx.drag(centreOf(onScreenPart(carrot->box)), clampToScreen(from), kToolDrag);
        ctx.drag(clampToScreen(from), clampToScreen(to), kCarrySweep);
        ctx.pause(kLook);
        return;
      }
    }
    ctx.pause(kLook);
  }

 private:
  const Seen* find(std::string_view image) const {
    for (const Seen& s : shown_)
      if (s.image == image) return &s;
    return nullptr;
  }
  // The first sprite of the image that is there, with its middle on the screen.
  const Seen* firstPresent(std::string_view image) const {
    for (const Seen& s : shown_)
      if (s.image == image && present(s.box) && kScreen.containsPoint(centreOf(s.box))) return &s;
    return nullptr;
  }
  int count(std::string_view image) const {
    return int(std::count_if(shown_.begin(), shown_.end(),
                             [&](const Seen& s) { return s.image == image && present(s.box); }));
  }
  static std::string carrotImage(int n) { return "Phase_3_BCarrot0" + std::to_string(n) + ".png"; }

  // A dug hole with no seeds shown on it.
  const Seen* holeWithoutSeeds() const {
    for (const Seen& hole : shown_) {
      if (hole.image != "Khadda_In.png" || !present(hole.box)) continue;
      const bool seeded = std::any_of(shown_.begin(), shown_.end(), [&](const Seen& s) {
        return s.image == "Phase3_Seeds.png" && hole.box.containsPoint(centreOf(s.box));
      });
      if (!seeded) return &hole;
    }
    return nullptr;
  }

  // Where each carrot first came up, to see which ones have grown since.
  void noteSprouts() {
    for (int n = 1; n <= kHoles; ++n) {
      const Seen* carrot = find(carrotImage(n));
      if (carrot && present(carrot->box) && !sproutY_[size_t(n - 1)])
        sproutY_[size_t(n - 1)] = carrot->box.midY();
    }
  }

  // The filled hole of a carrot that has not come up yet.
  const Seen* dryFilledHole() const {
    for (int n = 1; n <= kHoles; ++n) {
      const Seen* carrot = find(carrotImage(n));
      const float sprout = sproutY_[size_t(n - 1)];
      if (!carrot || !sprout || carrot->box.midY() >= sprout + kGrownBy) continue;
      const Seen* nearest = nullptr;
      for (const Seen& s : shown_) {
        if (s.image != "Khadda_Down.png") continue;
        if (!nearest || std::fabs(s.box.midX() - carrot->box.midX()) <
                            std::fabs(nearest->box.midX() - carrot->box.midX()))
          nearest = &s;
      }
      if (nearest) return nearest;
    }
    return nullptr;
  }

  const Seen* carrotInTheGround() const {
    for (int n = 1; n <= kHoles; ++n) {
      const Seen* carrot = find(carrotImage(n));
      if (carrot && present(carrot->box) && grabbable(carrot->box)) return carrot;
    }
    return nullptr;
  }

  // Takes the tool where it can be grabbed and drags it so that the finger ends at `to`.
  static void useTool(PlayContext& ctx, const Rect& tool, Vec2 to) {
    ctx.drag(centreOf(onScreenPart(tool)), clampToScreen(to), kToolDrag);
    ctx.pause(kLook);
  }

  std::vector<Seen> shown_;
  Stillness shovelStill_, bagStill_, canStill_, basketStill_;
  std::array<float, kHoles> sproutY_{};
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase3_FarmingPlayThrough() {
  return std::make_unique<Phase3FarmingPlay>();
}

}  // namespace autoplay
