#include "levels/autoplay/Phase5_autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>

#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr int kPigs = 3;
constexpr Stillness::Watch kByMiddle = Stillness::Watch::Middle;
constexpr int kFinger = 1;
constexpr const char* kTubImage = "Phs5_bath_tub1.png";
constexpr std::array<const char*, 3> kToolImages{"phs5_Tool1.png", "phs5_Tool2.png",
                                                 "phs5_Tool3.png"};
// The tool to use now is shown bright; the others are pale.
constexpr uint8_t kBright = 255;

// How long things must have stood still before they are touched, in seconds. A clean pig rests
// a second in the tub before it jumps away, so a pig must rest longer than that.
constexpr double kPigRest = 1.3;
constexpr double kToolRest = 0.3;
constexpr double kLook = 0.1;
// A tool that has just lit up is waited for a moment, while the praise plays.
constexpr double kBrightFor = 0.8;
// Moves of the finger after which the tool should have come along.
constexpr int kTakenAfter = 10;
// How far above the tub's middle the pig's feet go, and how far apart the rows of a sweep are
// and the finger's steps along them (design units).
constexpr float kAboveTubMiddle = 40;
constexpr float kRowGap = 16;
constexpr float kFingerStep = 12;
constexpr float kSweepMargin = 12;

std::string partOf(int pig, std::string_view part) {
  return "phs5_char" + std::to_string(pig) + "_" + std::string(part) + ".png";
}

class PigBath final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    view_.look(ctx.screen());
    const double now = ctx.now();
    if (!path_.empty()) {
      // Once the tool has gone pale its stage is over, and a tool that did not come along with
      // the finger was not taken: either way the finger comes up.
      const Shown* tool = view_.find(kToolImages[toolInHand_]);
      ++sweptSteps_;
      const bool left =
          tool &&
          (tool->opacity != kBright ||
           (sweptSteps_ == kTakenAfter && std::hypot(centreOf(tool->box).x - toolStart_.x,
                                                     centreOf(tool->box).y - toolStart_.y) < 2));
      if (path_.front().phase == Phase::Move && left) path_.erase(path_.begin(), path_.end() - 1);
      moveFinger(ctx);
      return;
    }
    for (int n = 1; n <= kPigs; ++n) pigRest_[size_t(n - 1)].see(belly(n), now);
    for (size_t t = 0; t < kToolImages.size(); ++t) {
      const Shown* tool = view_.findPresent(kToolImages[t]);
      toolRest_[t].see(tool, now);
      const bool bright = tool && tool->opacity == kBright;
      if (!bright)
        brightSince_[t] = -1;
      else if (brightSince_[t] < 0)
        brightSince_[t] = now;
    }
    if (!ctx.idle()) return;

    const Shown* tub = view_.findPresent(kTubImage);
    if (!tub) return ctx.pause(kLook);
    const int inTub = pigInTub(tub->box);
    if (inTub == 0) {
      if (const int next = pigInTheRow(tub->box); next && rested(pigRest_, next, kPigRest, now))
        return carryIntoTub(ctx, next, tub->box);
      return ctx.pause(kLook);
    }
    if (!rested(pigRest_, inTub, kPigRest, now)) return ctx.pause(kLook);
    for (size_t t = 0; t < kToolImages.size(); ++t) {
      const Shown* tool = view_.findPresent(kToolImages[t]);
      if (tool && brightSince_[t] >= 0 && now - brightSince_[t] >= kBrightFor &&
          toolRest_[t].restedFor(kToolRest, now)) {
        toolInHand_ = t;
        toolStart_ = centreOf(tool->box);
        sweptSteps_ = 0;
        return sweep(view_.fingerOn(*tool), toRub(inTub));
      }
    }
    ctx.pause(kLook);
  }

 private:
  template <size_t N>
  static bool rested(const std::array<Stillness, N>& rests, int n, double seconds, double now) {
    return rests[size_t(n - 1)].restedFor(seconds, now);
  }
  const Shown* belly(int n) const { return view_.findPresent(partOf(n, "belly")); }

  // The pig whose body sits over the tub, above its middle; 0 for none.
  int pigInTub(const Rect& tub) const {
    for (int n = 1; n <= kPigs; ++n) {
      const Shown* body = belly(n);
      if (!body) continue;
      const Vec2 mid = centreOf(body->box);
      if (mid.x > tub.minX() && mid.x < tub.maxX() && mid.y > tub.midY()) return n;
    }
    return 0;
  }
  // The first pig still standing in the row, below the tub; 0 for none.
  int pigInTheRow(const Rect& tub) const {
    for (int n = 1; n <= kPigs; ++n) {
      const Shown* body = belly(n);
      if (body && grabbable(body->box) && body->box.midY() < tub.midY()) return n;
    }
    return 0;
  }
  // Everything of the pig that shows: body, ears, legs and tail, as far as they are seen (in the
  // tub, the tub's front wall hides the rest).
  Rect wholePig(int n) const {
    const std::string prefix = "phs5_char" + std::to_string(n) + "_";
    Rect all = belly(n)->box;
    bool any = false;
    for (const Shown* s :
         view_.where([&](std::string_view image) { return image.starts_with(prefix); })) {
      if (!kScreen.containsPoint(centreOf(s->box))) continue;
      for (const Vec2 p : view_.visiblePoints(*s)) {
        const float x0 = any ? std::min(all.minX(), p.x) : p.x,
                    y0 = any ? std::min(all.minY(), p.y) : p.y;
        const float x1 = any ? std::max(all.maxX(), p.x) : p.x,
                    y1 = any ? std::max(all.maxY(), p.y) : p.y;
        all = Rect(x0, y0, x1 - x0, y1 - y0);
        any = true;
      }
    }
    return all;
  }

  // What a tool must go over: the pig as far as it is seen, and every bubble and drop seen on it
  // (one may sit at the very edge of what shows of the pig).
  Rect toRub(int n) const {
    Rect all = wholePig(n);
    for (const Shown* s : view_.where([](std::string_view image) {
           return image == "phs5_soap_bubble.png" || image == "phs5_drop.png";
         })) {
      if (!kScreen.containsPoint(centreOf(s->box))) continue;
      const float x0 = std::min(all.minX(), s->box.minX()),
                  y0 = std::min(all.minY(), s->box.minY());
      const float x1 = std::max(all.maxX(), s->box.maxX()),
                  y1 = std::max(all.maxY(), s->box.maxY());
      all = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return all;
  }

  // Takes the pig by its body and puts it down with its feet above the tub's middle.
  void carryIntoTub(PlayContext& ctx, int n, const Rect& tub) {
    const Rect pig = wholePig(n);
    const Vec2 grip = view_.fingerOn(*belly(n));
    const Vec2 shift(tub.midX() - pig.midX(), tub.midY() + kAboveTubMiddle - pig.minY());
    ctx.drag(grip, clampToScreen(grip + shift), 0.6);
    ctx.pause(kLook);
  }

  // Takes the tool and rubs it over the area, row by row, then lets go.
  void sweep(Vec2 grip, const Rect& area) {
    const Rect a =
        onScreenPart(Rect(area.minX() - kSweepMargin, area.minY() - kSweepMargin,
                          area.size.width + 2 * kSweepMargin, area.size.height + 2 * kSweepMargin));
    path_.push_back({Phase::Down, grip});
    Vec2 at = grip;
    auto lineTo = [&](Vec2 to) {
      const float length = std::hypot(to.x - at.x, to.y - at.y);
      const int steps = std::max(1, int(std::ceil(length / kFingerStep)));
      for (int i = 1; i <= steps; ++i)
        path_.push_back({Phase::Move, at + (to - at) * (float(i) / float(steps))});
      at = to;
    };
    bool leftToRight = true;
    auto row = [&](float y) {
      lineTo(clampToScreen({leftToRight ? a.minX() : a.maxX(), y}));
      lineTo(clampToScreen({leftToRight ? a.maxX() : a.minX(), y}));
      leftToRight = !leftToRight;
    };
    float y = a.maxY();
    for (; y >= a.minY(); y -= kRowGap) row(y);
    // The last row runs along the bottom edge itself.
    if (y + kRowGap > a.minY()) row(a.minY());
    path_.push_back({Phase::Up, at});
  }

  void moveFinger(PlayContext& ctx) {
    const Touch next = path_.front();
    path_.pop_front();
    switch (next.phase) {
      case Phase::Down:
        ctx.touchDown(kFinger, next.at);
        break;
      case Phase::Move:
        ctx.touchMove(kFinger, next.at);
        break;
      case Phase::Up:
        ctx.touchUp(kFinger, next.at);
        break;
    }
  }

  enum class Phase { Down, Move, Up };
  struct Touch {
    Phase phase;
    Vec2 at;
  };

  ScreenView view_;
  std::deque<Touch> path_;
  size_t toolInHand_ = 0;
  Vec2 toolStart_;
  int sweptSteps_ = 0;
  std::array<double, kToolImages.size()> brightSince_{-1, -1, -1};
  // The pigs breathe and the next tool pulses: what counts is that their middles stand still.
  std::array<Stillness, kPigs> pigRest_{Stillness(kByMiddle), Stillness(kByMiddle),
                                        Stillness(kByMiddle)};
  std::array<Stillness, kToolImages.size()> toolRest_{Stillness(kByMiddle), Stillness(kByMiddle),
                                                      Stillness(kByMiddle)};
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase5PlayThrough() {
  return std::make_unique<PigBath>();
}

}  // namespace autoplay
