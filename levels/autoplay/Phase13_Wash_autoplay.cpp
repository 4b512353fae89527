#include "levels/autoplay/Phase13_Wash_autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

enum Tool { kSoap, kPanel, kTowel, kWheel, kShower, kTools };

constexpr int kFinger = 2;
// How far the finger goes in one frame while it carries a tool, in design units.
constexpr float kRubSpeed = 8;
constexpr float kSprayStep = 5;  // slower, so that the water soaks every bit of foam
constexpr float kCarrySpeed = 12;
constexpr float kReached = 3;
constexpr double kLook = 0.2;
// A tool that does not come into the hand within this many frames was not taken.
constexpr int kPickFrames = 3;
// Where the shower's water lands, seen from the finger that holds it.
constexpr Vec2 kWaterFromFinger{-25, -75};
// Where the truck is rubbed and sprayed, row by row.
constexpr float kTruckLeft = 100, kTruckRight = 625;
constexpr std::array<float, 4> kSoapRows{560, 470, 380, 290};
constexpr std::array<float, 6> kSprayRows{580, 520, 460, 400, 340, 280};

std::string restingImage(int tool) {
  return "Phase_13_Tool_" + std::to_string(tool + 1) + ".png";
}
std::string carriedImage(int tool) {
  return "Phase_13_Tool_" + std::to_string(tool + 1) + "_Move.png";
}

float distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Rows swept alternately left to right and back.
template <size_t N>
std::vector<Vec2> zigzag(const std::array<float, N>& rows) {
  std::vector<Vec2> path;
  bool rightwards = true;
  for (float y : rows) {
    path.push_back({rightwards ? kTruckLeft : kTruckRight, y});
    path.push_back({rightwards ? kTruckRight : kTruckLeft, y});
    rightwards = !rightwards;
  }
  return path;
}

class Phase13WashPlay final : public engine::PlayThrough {
 public:
  Phase13WashPlay() {
    // The child's own order of preference, from the seed.
    for (int i = 0; i < kTools; ++i) order_[size_t(i)] = i;
    for (int i = kTools - 1; i > 0; --i)
      std::swap(order_[size_t(i)], order_[engine::randomU32() % uint32_t(i + 1)]);
  }

  void step(PlayContext& ctx) override {
    view_.look(ctx.screen());
    if (carrying_ >= 0) {
      carry(ctx);
      return;
    }
    if (!ctx.idle()) return;
    for (int tool : order_) {
      const Shown* resting = view_.findPresent(restingImage(tool));
      if (!resting || resting->opacity != 255 || !grabbable(resting->box)) continue;
      takeUp(ctx, tool, view_.fingerOn(*resting));
      return;
    }
    ctx.pause(kLook);
  }

 private:
  void takeUp(PlayContext& ctx, int tool, Vec2 at) {
    carrying_ = tool;
    finger_ = at;
    framesHeld_ = 0;
    next_ = 0;
    path_.clear();
    // The towel rubs the truck over when it sees no drop to wipe.
    if (tool == kSoap || tool == kTowel) path_ = zigzag(kSoapRows);
    if (tool == kShower) path_ = zigzag(kSprayRows);
    ctx.touchDown(kFinger, finger_);
  }

  void letGo(PlayContext& ctx) {
    ctx.touchUp(kFinger, finger_);
    carrying_ = -1;
    ctx.pause(kLook);
  }

  void carry(PlayContext& ctx) {
    ++framesHeld_;
    const Shown* carried = view_.findPresent(carriedImage(carrying_));
    if (!carried) {
      // Not taken, or fitted and gone from the hand.
      if (framesHeld_ > kPickFrames || fitted()) letGo(ctx);
      return;
    }
    if (chore_done()) {
      letGo(ctx);
      return;
    }
    const Vec2 working = carrying_ == kShower ? finger_ + kWaterFromFinger : centreOf(carried->box);
    const Vec2* target = nextTarget(working);
    if (!target) {
      letGo(ctx);
      return;
    }
    const float speed = carrying_ == kShower                        ? kSprayStep
                        : carrying_ == kSoap || carrying_ == kTowel ? kRubSpeed
                                                                    : kCarrySpeed;
    const Vec2 wanted = finger_ + (*target - working);
    const float d = distance(wanted, finger_);
    finger_ = d <= speed ? wanted : finger_ + (wanted - finger_) * (speed / d);
    finger_ = clampToScreen(finger_);
    ctx.touchMove(kFinger, finger_);
  }

  // The next point the working part of the tool must reach; null when there is none.
  const Vec2* nextTarget(Vec2 working) {
    switch (carrying_) {
      case kSoap:
      case kShower:
        while (next_ < path_.size() && distance(path_[next_], working) < kReached) ++next_;
        return next_ < path_.size() ? &path_[next_] : nullptr;
      case kTowel: {
        // The nearest drop that shows.
        const Shown* nearest = nullptr;
        for (const Shown* drop : view_.findAll("Phase13_Drop.png"))
          if (drop->opacity > 200 && (!nearest || distance(centreOf(drop->box), working) <
                                                      distance(centreOf(nearest->box), working)))
            nearest = drop;
        if (!nearest) {
          while (next_ < path_.size() && distance(path_[next_], working) < kReached) ++next_;
          return next_ < path_.size() ? &path_[next_] : nullptr;
        }
        point_ = centreOf(nearest->box);
        return &point_;
      }
      case kWheel:
        if (const Shown* hub = bareHub()) {
          point_ = centreOf(hub->box);
          return &point_;
        }
        return nullptr;
      case kPanel:
        if (const Shown* trolley = view_.findPresent("Phase13_Troli_Close.png")) {
          point_ = centreOf(trolley->box);
          return &point_;
        }
        return nullptr;
      default:
        return nullptr;
    }
  }

  // What the child sees when the tool's chore is over.
  bool chore_done() const {
    switch (carrying_) {
      case kSoap:
        return !view_.findPresent("Phase_13_Car_Dust.png");
      case kShower: {
        const Shown* towel = view_.findPresent(restingImage(kTowel));
        return towel && towel->opacity == 255;
      }
      case kTowel:
        // Every drop is gone (wiped, or fading away once the truck is dry).
        return framesHeld_ > kPickFrames &&
               view_.where([](std::string_view image) { return image == "Phase13_Drop.png"; })
                   .empty();
      default:
        return false;
    }
  }

  bool fitted() const { return carrying_ == kWheel || carrying_ == kPanel; }

  // The grey hub that no tyre covers.
  const Shown* bareHub() const {
    for (const Shown* hub : view_.findAll("Phase13_Tyre_Gray.png")) {
      bool covered = false;
      for (const Shown* tyre : view_.findAll("Phase13_Tyre.png"))
        covered |= distance(centreOf(tyre->box), centreOf(hub->box)) < 10;
      if (!covered) return hub;
    }
    return nullptr;
  }

  std::array<int, kTools> order_{};
  ScreenView view_;
  int carrying_ = -1;
  int framesHeld_ = 0;
  Vec2 finger_;
  std::vector<Vec2> path_;
  size_t next_ = 0;
  Vec2 point_;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase13_WashPlayThrough() {
  return std::make_unique<Phase13WashPlay>();
}

}  // namespace autoplay
