#include "levels/autoplay/Phase1_Wakeup_autoplay.h"

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr const char* kFarmerImage = "phase1_char1_obj-01.png";
constexpr const char* kRaisedHandImages[] = {"phase1_char1_handup_L.png",
                                             "phase1_char1_handup_R.png"};
constexpr const char* kTreeImages[] = {"Phase1_tree_obj-01.png", "Phase1_tree_obj-02.png",
                                       "Phase1_tree_obj-03.png"};
// The grid of candidate points across the farmer, searched from the centre out.
constexpr int kGrid = 5;

template <size_t N>
bool isOneOf(std::string_view image, const char* const (&names)[N]) {
  for (const char* name : names)
    if (image == name) return true;
  return false;
}

// A point of the farmer that no tree covers (a tap there would only shake the tree), the one
// nearest his middle; none when the trees hide all of him.
std::optional<Vec2> freePointOf(const Rect& farmer, const std::vector<const Shown*>& trees) {
  std::optional<Vec2> best;
  float bestDistance = 0;
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      const Vec2 p(farmer.minX() + farmer.size.width * (float(i) + 0.5f) / kGrid,
                   farmer.minY() + farmer.size.height * (float(j) + 0.5f) / kGrid);
      bool covered = false;
      for (const Shown* tree : trees) covered = covered || tree->box.containsPoint(p);
      if (covered) continue;
      const float dx = p.x - farmer.midX(), dy = p.y - farmer.midY();
      const float distance = dx * dx + dy * dy;
      if (!best || distance < bestDistance) {
        best = p;
        bestDistance = distance;
      }
    }
  }
  return best;
}

class FarmerWaker final : public engine::PlayThrough {
 public:
  void step(engine::PlayContext& context) override {
    if (!context.idle() || !context.scene()) return;
    const ScreenView view(context.scene());
    const Shown* farmer = view.find(kFarmerImage);
    const bool awake = view.find(kRaisedHandImages[0]) || view.find(kRaisedHandImages[1]);
    if (awake || !farmer) return;  // morning: the level map comes by itself
    const std::vector<const Shown*> trees =
        view.where([](std::string_view image) { return isOneOf(image, kTreeImages); });
    const std::optional<Vec2> point = freePointOf(farmer->box, trees);
    if (!point) return;
    context.tap(*point);
    context.pause(kPhase1_WakeupTapPause);
  }
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase1_WakeupPlayThrough() {
  return std::make_unique<FarmerWaker>();
}

}  // namespace autoplay
