#include "levels/autoplay/Phase10_HourseFeed_autoplay.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/text/label.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr double kDragSeconds = 0.3;
constexpr double kAfterTry = 0.3;
constexpr double kTapPause = 0.5;
// Where the finger goes from the lips' left middle: a bundle hangs from its lower-right corner
// below and to the left of the finger, so the finger goes a little right of and below the lips'
// corner. Tried in turn when a bundle comes back uneaten.
constexpr Vec2 kHolds[] = {{25, -10}, {40, -20}, {15, -5}, {30, 5}};

// The number on the counter board, as the child reads it; -1 when there is none.
int counterShown(const engine::Node* node) {
  if (!node || !node->isVisible()) return -1;
  if (const auto* label = dynamic_cast<const engine::Label*>(node)) {
    const std::string& text = label->getString();
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
      return std::stoi(text);
  }
  for (const auto& child : node->getChildren())
    if (const int n = counterShown(child.get()); n >= 0) return n;
  return -1;
}

class HorseFeeder final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    if (!ctx.idle()) return;
    view_.look(ctx.screen());
    const int left = counterShown(ctx.screen());
    if (left == 0) {
      // Fed: touch the horse (to the trough, then to drink) until the level ends.
      if (const Shown* body = view_.findPresent("Phase11_body.png")) ctx.tap(view_.fingerOn(*body));
      ctx.pause(kTapPause);
      return;
    }
    const Shown* lips = view_.findPresent("Phase11_face01-lips.png");
    const std::vector<const Shown*> bundles = view_.findAll("phase11_grass.png");
    if (!lips || bundles.empty()) {
      ctx.pause(kAfterTry);
      return;
    }
    const Shown* bundle = bundles[size_t(tries_) % bundles.size()];
    const Rect l = lips->box;
    const Vec2 mouth(l.minX(), l.minY() + 0.7f * l.size.height);
    const Vec2 hold = kHolds[size_t(tries_ / 3) % std::size(kHolds)];
    ctx.drag(view_.fingerOn(*bundle), clampToScreen(mouth + hold), kDragSeconds);
    ctx.pause(kAfterTry);
    ++tries_;
  }

 private:
  ScreenView view_;
  int tries_ = 0;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase10_HourseFeedPlayThrough() {
  return std::make_unique<HorseFeeder>();
}

}  // namespace autoplay
