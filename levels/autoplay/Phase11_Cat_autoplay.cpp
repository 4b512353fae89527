#include "levels/autoplay/Phase11_Cat_autoplay.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr int kCats = 3;
// The shelf is the upper part of the room: a bowl up there has not been brought down yet.
constexpr float kShelfAbove = 500;
// The bowl hangs this far below the finger while it is carried.
constexpr float kBowlBelowFinger = 80;
constexpr double kBowlRest = 0.3;
constexpr double kCarry = 0.6;
constexpr double kLook = 0.1;

bool isBowl(std::string_view image) {
  return image.starts_with("ph11_Bowl_") && !image.ends_with("_Shedow.png");
}

std::string catPart(int n, const char* part) {
  return "cat" + std::to_string(n) + "_" + part + ".png";
}

class Phase11CatPlay final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    view_.look(ctx.screen());
    const double now = ctx.now();
    const std::vector<const Shown*> bowls = view_.where(isBowl);
    for (size_t i = 0; i < still_.size(); ++i)
      still_[i].see(i < bowls.size() ? bowls[i] : nullptr, now);
    if (!ctx.idle()) return;

    const std::optional<Vec2> before = hungryCat(bowls);
    const Shown* bowl = nullptr;
    for (size_t i = 0; i < bowls.size() && !bowl; ++i)
      if (bowls[i]->box.midY() > kShelfAbove && grabbable(bowls[i]->box) && i < still_.size() &&
          still_[i].restedFor(kBowlRest, now))
        bowl = bowls[i];
    if (!before || !bowl) {
      ctx.pause(kLook);
      return;
    }
    if (std::optional<Vec2> at = view_.aimAt(*bowl)) {
      ctx.drag(*at, clampToScreen(*before + Vec2(0, kBowlBelowFinger)), kCarry);
      ctx.pause(kLook);
      return;
    }
    ctx.pause(kLook);
  }

 private:
  // Where a bowl goes before the first cat on the screen that has no bowl before it yet: under
  // its face, on its shadow.
  std::optional<Vec2> hungryCat(const std::vector<const Shown*>& bowls) const {
    for (int n = 1; n <= kCats; ++n) {
      const Shown* shadow = view_.findPresent(catPart(n, "shedow"));
      const Shown* face = view_.findPresent(catPart(n, "face"));
      if (!shadow || !face || !grabbable(shadow->box)) continue;
      bool served = false;
      for (const Shown* b : bowls) served = served || shadow->box.containsPoint(centreOf(b->box));
      if (!served) return Vec2(face->box.midX(), shadow->box.midY());
    }
    return std::nullopt;
  }

  ScreenView view_;
  std::array<Stillness, 3> still_;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase11_CatPlayThrough() {
  return std::make_unique<Phase11CatPlay>();
}

}  // namespace autoplay
