#include "levels/autoplay/Phase14_GoodNight_autoplay.h"

#include <string_view>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr std::string_view kEatenFoods[] = {"Phasee14_green-apple.png", "Phasee14_red-apple.png",
                                            "Phasee14_water-melon.png"};
constexpr std::string_view kBottle = "Phasee14_milk-bottle.png";
constexpr std::string_view kMilk = "Phasee14_milk.png";
constexpr std::string_view kLips = "phase14_chair_lips.png";
constexpr std::string_view kSeatedBody = "phase14_chair_body.png";
constexpr std::string_view kClosedEye = "phase1_char1_eyecl_L.png";

// The table's top is below this line; a food above it is in the farmer's hands.
constexpr float kTableTop = 240;
constexpr double kCarry = 0.6;
constexpr double kChewing = 3.2;  // a bite, before the next food is taken
constexpr double kLook = 0.1;

// Whether milk shows in the bottle: the milk is drawn as a bar that drains when he drinks.
bool milkShows(const engine::Node* node) {
  if (!node || !node->isVisible()) return false;
  if (const auto* bar = dynamic_cast<const engine::ProgressTimer*>(node)) {
    const engine::Sprite* milk = bar->getSprite();
    if (milk && milk->getImageName() == kMilk && bar->getPercentage() > 0 && bar->getOpacity() > 0)
      return true;
  }
  for (const auto& child : node->getChildren())
    if (milkShows(child.get())) return true;
  return false;
}

class Feeder final : public engine::PlayThrough {
 public:
  void step(engine::PlayContext& context) override {
    if (!context.idle() || !context.scene()) return;
    const ScreenView view(context.scene());
    const bool milk = milkShows(context.scene());

    const Shown* lips = view.findPresent(kLips);
    if (lips) {
      // The mouth is the lips' top-right corner; a food hangs up and left of the finger.
      const Vec2 mouth{lips->box.maxX(), lips->box.maxY()};
      for (std::string_view food : kEatenFoods)
        if (const Shown* f = onTable(view, food)) return feed(context, view, *f, mouth);
      if (milk)
        if (const Shown* bottle = onTable(view, kBottle))
          return feed(context, view, *bottle, mouth);
    }

    // All eaten: when he has closed his eyes, a tap on him puts him to bed.
    const Shown* body = view.findPresent(kSeatedBody);
    if (body && !milk && everythingEaten(view) && view.findPresent(kClosedEye)) {
      context.tap(view.fingerOn(*body));
      return context.pause(1.0);
    }
    context.pause(kLook);
  }

 private:
  static const Shown* onTable(const ScreenView& view, std::string_view image) {
    const Shown* f = view.findPresent(image);
    return f && f->box.midY() < kTableTop ? f : nullptr;
  }
  static bool everythingEaten(const ScreenView& view) {
    for (std::string_view food : kEatenFoods)
      if (view.findPresent(food)) return false;
    return true;
  }
  static void feed(engine::PlayContext& context, const ScreenView& view, const Shown& food,
                   Vec2 mouth) {
    const Vec2 from = view.fingerOn(food);
    const Vec2 to = mouth + Vec2(food.box.size.width / 2, -food.box.size.height / 2);
    context.drag(from, clampToScreen(to), kCarry);
    context.pause(kChewing);
  }
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase14_GoodNightPlayThrough() {
  return std::make_unique<Feeder>();
}

}  // namespace autoplay
