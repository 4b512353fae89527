#include "levels/autoplay/Phase4_SheepHairCut_autoplay.h"

#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

constexpr std::string_view kTrimmerImage = "phase4_hair-remover.png";
constexpr std::string_view kWoolImages[] = {
    "phase4_mainsheep_wool01.png", "phase4_mainsheep_wool02.png", "phase4_mainsheep_wool03.png"};
constexpr std::string_view kBodyImage = "phase4_mainsheep_stomuch.png";
// The fleece stands out this far beyond the sheep's body on every side (design units).
constexpr float kFleeceBeyondBody = 24;
constexpr int kFingerId = 2;
// How far the finger slides in one frame (design units): a steady stroke over the fleece.
constexpr float kFingerStep = 6;
// Seconds the child looks at the sheep before reaching for the trimmer.
constexpr double kLookFirst = 1.0;
// Frames the trimmer may stay away from the finger before the finger lets go and tries again.
constexpr int kLagFrames = 20;
// How close the trimmer's grip must be to the finger to count as following it.
constexpr float kFollowSlack = 2;

bool isWool(std::string_view image) {
  for (std::string_view wool : kWoolImages)
    if (image == wool) return true;
  return false;
}

class SheepShearer final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    const ScreenView view(ctx.screen());
    const std::vector<Rect> wool = woolOnTheSheep(view);
    const Shown* trimmer = view.find(kTrimmerImage);

    if (!holding_) {
      if (wool.empty() || !trimmer || !ctx.idle() || ctx.elapsed() < kLookFirst) return;
      // Take the trimmer on its stand by its middle.
      finger_ = clampToScreen(view.fingerOn(*trimmer));
      ctx.touchDown(kFingerId, finger_);
      holding_ = true;
      moved_ = false;
      lag_ = 0;
      return;
    }

    if (wool.empty() || !trimmer) {
      ctx.touchUp(kFingerId, finger_);
      holding_ = false;
      return;
    }
    // Once it has moved, the trimmer hangs from the finger by the middle of its back end.
    const Vec2 grip(trimmer->box.minX(), trimmer->box.midY());
    if (moved_ && (std::fabs(grip.x - finger_.x) > kFollowSlack ||
                   std::fabs(grip.y - finger_.y) > kFollowSlack)) {
      if (++lag_ > kLagFrames) {
        ctx.touchUp(kFingerId, finger_);
        holding_ = false;
        return;
      }
    } else {
      lag_ = 0;
    }

    // Bring the middle of the trimmer over the nearest tuft still on the sheep.
    const Vec2 head =
        moved_ ? centreOf(trimmer->box) : finger_ + Vec2(trimmer->box.size.width / 2, 0);
    const Rect* nearest = nullptr;
    float best = 0;
    for (const Rect& tuft : wool) {
      const Vec2 d = centreOf(tuft) - head;
      const float distance = d.x * d.x + d.y * d.y;
      if (!nearest || distance < best) nearest = &tuft, best = distance;
    }
    const Vec2 aim = clampToScreen(centreOf(*nearest) - Vec2(trimmer->box.size.width / 2, 0));
    const Vec2 d = aim - finger_;
    const float length = std::hypot(d.x, d.y);
    finger_ = length <= kFingerStep ? aim : finger_ + d * (kFingerStep / length);
    ctx.touchMove(kFingerId, finger_);
    moved_ = true;
  }

 private:
  // The tufts on the sheep now: each stands still over the sheep's body. A tuft that has been
  // shorn flies off and lands on the grass below the sheep; one in flight is moving.
  std::vector<Rect> woolOnTheSheep(const ScreenView& view) {
    std::map<const Sprite*, Rect> seen;
    std::vector<Rect> out;
    const Shown* body = view.findPresent(kBodyImage);
    for (const Shown* tuft : view.where(isWool)) {
      seen.emplace(tuft->node, tuft->box);
      const auto before = lastSeen_.find(tuft->node);
      const bool still = before != lastSeen_.end() && before->second == tuft->box;
      if (still && body && overTheBody(body->box, centreOf(tuft->box))) out.push_back(tuft->box);
    }
    lastSeen_ = std::move(seen);
    return out;
  }
  static bool overTheBody(const Rect& body, Vec2 p) {
    return p.x >= body.minX() - kFleeceBeyondBody && p.x <= body.maxX() + kFleeceBeyondBody &&
           p.y >= body.minY() - kFleeceBeyondBody && p.y <= body.maxY() + kFleeceBeyondBody;
  }

  // The tufts of the last frame, compared with those seen now only, never dereferenced.
  std::map<const Sprite*, Rect> lastSeen_;
  Vec2 finger_;
  bool holding_ = false;
  bool moved_ = false;
  int lag_ = 0;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase4_SheepHairCutPlayThrough() {
  return std::make_unique<SheepShearer>();
}

}  // namespace autoplay
