#include "levels/autoplay/Phase6_fruitCollection_autoplay.h"

#include <cmath>
#include <map>
#include <string>

#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr int kTrees = 3;
// An empty bit of sky to tap for driving: away from the settings panel, the trees and the boxes.
constexpr Vec2 kSky{120, 700};
constexpr double kTapPause = 0.1;
constexpr double kDragSeconds = 0.25;
constexpr double kLook = 0.1;
// A fruit that has hung still on its tree this long is not flying home any more.
constexpr double kFruitRest = 0.2;
constexpr double kBoxRest = 0.3;
// Fruit in a box sticks out of its top: the box and this much above it hold its fruit.
constexpr float kBoxHeadroom = 45;
// A box back from the trailer stands this close to its shadow.
constexpr float kNearShadow = 60;
// The box is carried to just above the trailer's middle, where the loaded boxes stand.
constexpr Vec2 kOnTrailer{0, 60};
// A held fruit hangs by its lower-left corner 10 right of and 10 below the finger: to put that
// corner into the box the finger goes a little left of and above the box's middle.
constexpr Vec2 kFruitCornerFromFinger{10, -10};

std::string numbered(const char* stem, int k, const char* tail) {
  return std::string(stem) + std::to_string(k) + tail;
}

class FruitCollector final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    view_.look(ctx.screen());
    const double now = ctx.now();
    noteFruits(now);
    if (!ctx.idle()) return;

    for (int k = 1; k <= kTrees; ++k) {
      const Shown* box = boxOf(k);
      if (!box || !grabbable(box->box)) continue;
      if (!boxStill_[k - 1].restedFor(kBoxRest, now)) continue;
      if (!isFull(k, box->box, now)) continue;
      if (const Shown* trailer = view_.findPresent("phase6_trailar.png")) {
        ctx.drag(view_.fingerOn(*box), clampToScreen(centreOf(trailer->box) + kOnTrailer),
                 kDragSeconds);
        ctx.pause(kLook);
        return;
      }
    }
    for (int k = 1; k <= kTrees; ++k) {
      const Shown* box = boxOf(k);
      if (!box || !grabbable(box->box)) continue;
      if (const Shown* fruit = looseFruit(k, box->box, now)) {
        const Vec2 into = centreOf(onScreenPart(box->box)) - kFruitCornerFromFinger;
        ctx.drag(view_.fingerOn(*fruit), clampToScreen(into), kDragSeconds);
        ctx.pause(kLook);
        return;
      }
    }
    ctx.tap(kSky);
    ctx.pause(kTapPause);
  }

 private:
  // Box k where it waits by its tree: the empty box, or the full one back beside its shadow.
  const Shown* boxOf(int k) const {
    const Shown* box = view_.findPresent(numbered("phase6_fruit_box", k, ".png"));
    if (!box) {
      const Shown* shadow = view_.find(numbered("phase6_fruit", k, "_box-sadow.png"));
      for (const Shown* full : view_.findAll(numbered("phase6_fruit", k, "_demo.png"))) {
        if (!shadow) break;
        const Vec2 d = centreOf(full->box) - centreOf(shadow->box);
        if (std::hypot(d.x, d.y) < kNearShadow) box = full;
      }
    }
    return box;
  }

  static Rect holding(const Rect& box) {
    return Rect(box.minX(), box.minY(), box.size.width, box.size.height + kBoxHeadroom);
  }

  // No fruit of the tree is left outside its box and every one has come to rest.
  bool isFull(int k, const Rect& box, double now) const {
    for (const Shown* fruit : view_.findAll(numbered("phase6_fruit", k, ".png"))) {
      if (!holding(box).containsPoint(centreOf(fruit->box))) return false;
      if (!restedOnTree(fruit, now)) return false;
    }
    return true;
  }

  // A fruit of the tree still hanging there, on the screen and at rest.
  const Shown* looseFruit(int k, const Rect& box, double now) const {
    for (const Shown* fruit : view_.findAll(numbered("phase6_fruit", k, ".png"))) {
      if (holding(box).containsPoint(centreOf(fruit->box))) continue;
      if (!grabbable(fruit->box) || !restedOnTree(fruit, now)) continue;
      return fruit;
    }
    return nullptr;
  }

  // Fruit move with their tree while the tractor drives on: what counts is where each hangs from
  // its tree, and since when.
  struct Hanging {
    Vec2 fromTree;
    double since = 0;
  };
  void noteFruits(double now) {
    for (int k = 1; k <= kTrees; ++k) {
      const Shown* tree = view_.find(numbered("phase6_tree_", k, ".png"));
      for (const Shown* fruit : view_.findAll(numbered("phase6_fruit", k, ".png"))) {
        const Vec2 from = tree ? centreOf(fruit->box) - centreOf(tree->box) : centreOf(fruit->box);
        auto [it, added] = hanging_.try_emplace(fruit->node, Hanging{from, now});
        if (!added && (std::fabs(it->second.fromTree.x - from.x) > 0.01f ||
                       std::fabs(it->second.fromTree.y - from.y) > 0.01f))
          it->second = Hanging{from, now};
      }
    }
    for (int k = 1; k <= kTrees; ++k) {
      const Shown* box = view_.findPresent(numbered("phase6_fruit_box", k, ".png"));
      if (!box) box = view_.find(numbered("phase6_fruit", k, "_demo.png"));
      const Shown* shadow = view_.find(numbered("phase6_fruit", k, "_box-sadow.png"));
      if (box && shadow) {
        relBox_[k - 1].image = box->image;
        relBox_[k - 1].node = box->node;
        relBox_[k - 1].opacity = box->opacity;
        relBox_[k - 1].box = Rect(box->box.origin - shadow->box.origin, box->box.size);
        boxStill_[k - 1].see(&relBox_[k - 1], now);
      } else {
        boxStill_[k - 1].see(nullptr, now);
      }
    }
  }
  bool restedOnTree(const Shown* fruit, double now) const {
    auto it = hanging_.find(fruit->node);
    return it != hanging_.end() && now - it->second.since >= kFruitRest;
  }

  ScreenView view_;
  std::map<const engine::Sprite*, Hanging> hanging_;
  Shown relBox_[kTrees]{};
  Stillness boxStill_[kTrees];
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase6_fruitCollectionPlayThrough() {
  return std::make_unique<FruitCollector>();
}

}  // namespace autoplay
