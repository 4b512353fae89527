#include "levels/autoplay/LevelScreen_autoplay.h"

#include <string>

#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

constexpr int kLevels = 14;
constexpr const char* kNextImage = "Setting_next.png";
constexpr const char* kPreviousImage = "Setting_previous.png";
// The same page shows this long before a button is touched: the pages have stopped and the
// buttons answer again (they wake 1.0 s after a page change, 0.1 s after the opening pan ends).
constexpr double kSettle = 1.2;
// Time given to a tap to take effect (the level opens 0.5 s after its button is tapped).
constexpr double kAfterTap = 0.8;

std::string buttonImage(int level) {
  return "Lv_Level_" + std::to_string(level) + ".png";
}

// The level whose button stands on the screen, or 0 while none does (the pages are moving).
int levelShown(const ScreenView& view) {
  for (int level = 1; level <= kLevels; ++level)
    if (view.findButton(buttonImage(level))) return level;
  return 0;
}

class DayOnTheMap final : public engine::PlayThrough {
 public:
  explicit DayOnTheMap(std::shared_ptr<DayMemory> memory)
      : memory_(std::move(memory)), wanted_(memory_->lastOpened % kLevels + 1) {}

  void step(engine::PlayContext& context) override {
    if (!context.idle()) return;
    const ScreenView view(context.screen());
    const int shown = levelShown(view);
    // Wait for the pages to stand still: the same page for a while, and the buttons awake.
    if (shown != lastShown_) {
      lastShown_ = shown;
      since_ = context.elapsed();
    }
    if (shown == 0 || context.elapsed() - since_ < kSettle) return;

    if (shown == wanted_) {
      if (const Shown* button = view.findButton(buttonImage(wanted_))) {
        memory_->lastOpened = wanted_;
        context.tap(view.fingerOn(*button));
        context.pause(kAfterTap);
      }
      return;
    }
    const Shown* pager = view.findButton(shown < wanted_ ? kNextImage : kPreviousImage);
    if (!pager) return;
    context.tap(view.fingerOn(*pager));
    since_ = context.elapsed();
    lastShown_ = -1;  // the page moves now
  }

 private:
  std::shared_ptr<DayMemory> memory_;
  int wanted_;
  int lastShown_ = -1;
  double since_ = 0;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makeLevelScreenPlayThrough(std::shared_ptr<DayMemory> memory) {
  return std::make_unique<DayOnTheMap>(memory ? std::move(memory) : std::make_shared<DayMemory>());
}

}  // namespace autoplay
