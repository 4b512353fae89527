#include "levels/autoplay/Phase14_GoodNight_autoplay.h"

#include <string_view>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr std::string_view kEatenFoods[] = {"Phasee14_green-apple.png", "Phasee14_red-apple.png",
                                            "Phasee14_water-melon.png"};
constexpr std::string_view kBottle = "Phasee14_milk-bottle.png";
constexpr std::string_view kLips = "phase14_chair_lips.png";
constexpr std::string_view kSeatedBody = "phase14_chair_body.png";
constexpr std::string_view kClosedEye = "phase1_char1_eyecl_L.png";

// The table's top is below this line; a food above it is in the farmer's hands.
constexpr float kTableTop = 240;
constexpr double kCarry = 0.6;
constexpr double kChewing = 3.2;  // a bite, before the next food is taken
constexpr double kLook = 0.1;

class Feeder final : public engine::PlayThrough {
 public:
  void step(engine::PlayContext& context) override {
    if (!context.idle() || !context.scene()) return;
    const ScreenView view(context.scene());
    if (checkingBottle_) {
      // Tipped at his mouth: he is drinking.
      checkingBottle_ = false;
      const Shown* bottle = view.find(kBottle);
      if (bottle && bottle->box.midY() > kTableTop) milkGiven_ = true;
      return context.pause(kChewing);
    }

    const Shown* lips = view.findPresent(kLips);
    if (lips) {
      // The mouth is the lips' top-right corner; a food hangs up and left of the finger.
      const Vec2 mouth{lips->box.maxX(), lips->box.maxY()};
      for (std::string_view food : kEatenFoods)
        if (const Shown* f = onTable(view, food)) return feed(context, view, *f, mouth, false);
      if (!milkGiven_)
        if (const Shown* bottle = onTable(view, kBottle))
          return feed(context, view, *bottle, mouth, true);
    }

    // All eaten: when he has closed his eyes, a tap on him puts him to bed.
    const Shown* body = view.findPresent(kSeatedBody);
    if (body && everythingGone(view) && view.findPresent(kClosedEye)) {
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
  bool everythingGone(const ScreenView& view) const {
    for (std::string_view food : kEatenFoods)
      if (view.findPresent(food)) return false;
    return milkGiven_;
  }
  void feed(engine::PlayContext& context, const ScreenView& view, const Shown& food, Vec2 mouth,
            bool bottle) {
    const Vec2 from = view.fingerOn(food);
    const Vec2 to = mouth + Vec2(food.box.size.width / 2, -food.box.size.height / 2);
    context.drag(from, clampToScreen(to), kCarry);
    context.pause(bottle ? kLook : kChewing);
    checkingBottle_ = bottle;
  }

  bool milkGiven_ = false;
  bool checkingBottle_ = false;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase14_GoodNightPlayThrough() {
  return std::make_unique<Feeder>();
}

}  // namespace autoplay
