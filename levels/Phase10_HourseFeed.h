// Level 10, horse feeding, in three steps. The child drags bundles of grass from the heap to the
// hungry horse's mouth, five times, while the number on a little board counts down from 5; then a
// tap on the horse sends it round to the water trough; a last tap lets it drink until the trough
// is empty, and the level returns to the map. While the finger moves, the horse's face follows it a
// little; a bird hops and blinks on the fence.
//
// The food count carries the chore: 5 down to 0 meal by meal, 100 while the horse stands at the
// trough, 101 once it drinks. The drag index is 0 when nothing is dragged, 1 to 10 for the bundle
// in hand and 100 while dragging is locked (1.5 s after a meal, 4.0 s after the last one, and for
// good once the horse has left the grass).
// A bundle in hand is the finger's that took it: it follows that finger alone and goes home
// only when that finger lifts or its touch is cancelled.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/text/label.h"
#include "widgets/XTLayer.h"

class Phase10_HourseFeed : public XTLayer {
 public:
  PM_SCREEN(Phase10_HourseFeed)
  bool init() override;

  static constexpr int kBundles = 10;
  static constexpr int kMeals = 5;
  static constexpr int kLocked = 100;    // drag index while dragging is locked
  static constexpr int kAtTrough = 100;  // food count once the horse stands at the trough
  static constexpr int kDrinking = 101;  // food count while it drinks

  // The horse's parts, in the order they are added (body layer, then head layer).
  enum class Part : uint8_t {
    BackLeg1,
    Mane,
    Tail,
    BackLeg3,
    Body,
    FrontLeg4,
    FrontLeg2,
    Lips,
    Face,
    Ear,
    Eye,
    Pupil,
    EyeBlink,
    Count,
  };

  // --- members the level schedules and calls ---
  // Builds the horse: the body layer and the head layer, breathing, with their parts.
  void SetCharacter();
  // The slide hand from the heap to the mouth, and the bob hand, hidden until showHint.
  void createHint();
  void showHint();
  // Dragging allowed again.
  void setMove();
  // "weldone.mp3", "sparticle.mp3", the completion burst, and Navigate 2.0 s later.
  void ViewDone();
  void Navigate();

  PM_XT_TOUCH_RELAYS();

  // --- what tests read ---
  int dragIndex() const { return dragIndex_; }
  int foodCount() const { return foodCount_; }
  engine::Sprite* bundle(int n) const { return bundles_[size_t(n - 1)]; }
  engine::Sprite* part(Part p) const { return parts_[size_t(p)]; }
  engine::Layer* bodyLayer() const { return bodyLayer_; }
  engine::Layer* headLayer() const { return headLayer_; }
  engine::Label* counterLabel() const { return label_; }
  engine::Sprite* slideHand() const { return slideHand_; }
  engine::Sprite* bobHand() const { return bobHand_; }

 protected:
  Phase10_HourseFeed() = default;

 private:
  bool pickBundle(engine::Vec2 point, const engine::TouchSet& touches);
  void sendToTrough();
  void letDrink();
  void eat(engine::Sprite* bundle);

  std::array<engine::Sprite*, kBundles> bundles_{};
  std::array<engine::Sprite*, size_t(Part::Count)> parts_{};
  engine::Sprite* board_ = nullptr;
  engine::Label* label_ = nullptr;
  engine::Sprite* water_ = nullptr;
  engine::Sprite* bird_ = nullptr;
  engine::Sprite* birdBlink_ = nullptr;
  engine::Layer* bodyLayer_ = nullptr;
  engine::Layer* headLayer_ = nullptr;
  engine::Sprite* slideHand_ = nullptr;
  engine::Sprite* bobHand_ = nullptr;

  engine::Vec2 touch_;
  int32_t dragIndex_ = 0;
  int32_t foodCount_ = 0;
  kit::DragDrop grass_;  // the bundles, in number order; a bundle's home is its pick-up point
  kit::FingerLean faceLean_;
  kit::Completion completion_;
};
