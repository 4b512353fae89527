#include "levels/autoplay/Phase2_Egg_autoplay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

constexpr const char* kBasketImage = "Ph2_basket_front.png";
constexpr int kFingerId = 2;
// How far the finger slides in one frame (design units): quick, but a slide, not a jump.
constexpr float kFingerStep = 24;
// Frames the basket may lag behind the finger before the finger lets go and takes it again.
constexpr int kLagFrames = 10;
constexpr int kRegrabPause = 30;
// Where along the basket's opening the eggs go in, one after the other, so that they lie side by
// side in the basket instead of on top of each other.
constexpr float kCatchSpots[] = {0, -36, 36, -18, 18};

bool isEggImage(std::string_view image) {
  return image.starts_with("Ph2_Hen_") && image.ends_with("_egg.png");
}

bool isHenImage(std::string_view image) {
  return image == "Ph2_Hen_1.png" || image == "Ph2_Hen_2.png" || image == "Ph2_Hen_3.png";
}

struct Seen {
  const engine::Sprite* node;  // identity only
  Rect box;
};

// What the child sees in one frame.
struct View {
  std::optional<Rect> basket;
  std::vector<Seen> eggs;  // eggs that show (a hidden egg has no size)
  std::vector<Seen> hens;  // hens on the screen
};

View look(const Node* scene) {
  const ScreenView screen(scene);
  View view;
  if (const Shown* basket = screen.find(kBasketImage)) view.basket = basket->box;
  for (const Shown* egg : screen.where(isEggImage))
    if (egg->box.intersectsRect(kScreen)) view.eggs.push_back({egg->node, egg->box});
  for (const Shown* hen : screen.where(isHenImage))
    if (hen->box.intersectsRect(kScreen)) view.hens.push_back({hen->node, hen->box});
  return view;
}

class EggCatcher final : public engine::PlayThrough {
 public:
  void step(engine::PlayContext& context) override {
    engine::Scene* scene = context.scene();
    if (!scene) return;
    const View view = look(scene);
    if (!view.basket) return;
    const Rect basket = *view.basket;

    if (!holding_) {
      if (regrabWait_ > 0) {
        --regrabWait_;
        return;
      }
      // A finger on the middle of the basket, low enough to stay clear of the eggs.
      finger_ = {basket.midX(),
                 std::clamp(basket.minY() + basket.size.height * 0.4f, 20.0f, 300.0f)};
      context.touchDown(kFingerId, finger_);
      holding_ = true;
      lag_ = 0;
      return;
    }

    const float goal = std::clamp(goalX(view, basket), 1.0f, 1023.0f);
    const float dx = std::clamp(goal - finger_.x, -kFingerStep, kFingerStep);
    if (dx != 0) {
      finger_.x += dx;
      context.touchMove(kFingerId, finger_);
    }

    // The basket follows the finger; when it has stopped doing so, lift the finger and take the
    // basket again a moment later.
    lag_ = std::fabs(basket.midX() - finger_.x) > kFingerStep + 2 ? lag_ + 1 : 0;
    if (lag_ > kLagFrames) {
      context.touchUp(kFingerId, finger_);
      holding_ = false;
      regrabWait_ = kRegrabPause;
    }
  }

 private:
  // Where the basket should go: under the egg that will land first, or under the hen nearest to
  // the basket while no egg is falling. An egg is falling when it is lower than a frame ago; eggs
  // that lie in the basket never go down.
  float goalX(const View& view, const Rect& basket) {
    const float rim = basket.maxY();
    std::vector<Seen> falling;
    for (const Seen& egg : view.eggs) {
      const auto before = std::find_if(lastSeen_.begin(), lastSeen_.end(),
                                       [&](const Seen& s) { return s.node == egg.node; });
      if (before != lastSeen_.end() && egg.box.midY() < before->box.midY() &&
          egg.box.midY() > rim - 20)
        falling.push_back(egg);
    }
    lastSeen_ = view.eggs;

    const Seen* target = nullptr;
    for (const Seen& egg : falling)
      if (egg.node == target_) target = &egg;
    if (!target) {
      // The lowest lands first.
      for (const Seen& egg : falling)
        if (!target || egg.box.midY() < target->box.midY()) target = &egg;
      target_ = target ? target->node : nullptr;
      if (target) spot_ = (spot_ + 1) % std::size(kCatchSpots);
    }
    if (target) return target->box.midX() - kCatchSpots[spot_];

    const Seen* nearest = nullptr;
    for (const Seen& hen : view.hens)
      if (!nearest || std::fabs(hen.box.midX() - basket.midX()) <
                          std::fabs(nearest->box.midX() - basket.midX()))
        nearest = &hen;
    return nearest ? nearest->box.midX() : finger_.x;
  }

  bool holding_ = false;
  int regrabWait_ = 0;
  int lag_ = 0;
  Vec2 finger_;
  // The eggs of the last frame and the one being followed: compared with the nodes seen in the
  // frame only, never dereferenced.
  std::vector<Seen> lastSeen_;
  const engine::Sprite* target_ = nullptr;
  size_t spot_ = std::size(kCatchSpots) - 1;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase2_EggPlayThrough() {
  return std::make_unique<EggCatcher>();
}

}  // namespace autoplay
