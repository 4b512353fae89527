// Phase14_GoodNight: level 14, good night. The farm of the first level, in daylight: the farmer
// sits on a chair at a small table with a green apple, a red apple, a watermelon and a bottle of
// milk. The child feeds him by dragging each of the four to his mouth, and his eyes follow the
// finger. When all four are gone he gets sleepy, snores and says good night; a tap on him then
// sends him to bed: he lies asleep at his door as in the first level, the hens close their eyes,
// the sun goes down, the night sky fades in and the moon rises. The completion burst follows and
// the level map after it.
//
// The drag state tells what the touches may do: 0 free, 1 to 4 the food being dragged, 100 eating
// (no new food for 3 s), 200 all eaten, -200 bedtime. Foods count only when they reach the mouth
// during the drag; the milk bottle comes back to the table once drunk and cannot be taken again.
// A food in hand is the finger's that took it: it follows that finger alone and goes back to the
// table only when that finger lifts or its touch is cancelled. The mouth is tested in the level's
// own space, so a view the host scales changes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "levels/farm_scene.h"
#include "widgets/XTLayer.h"

class Phase14_GoodNight : public XTLayer {
 public:
  PM_SCREEN(Phase14_GoodNight)
  bool init() override;

  using Obj = farm::Obj;
  static constexpr int kFoods = 4;
  enum Food : int32_t { GreenApple = 1, RedApple = 2, Watermelon = 3, MilkBottle = 4 };
  enum DragState : int32_t { Free = 0, Eating = 100, AllEaten = 200, Bedtime = -200 };
  enum BedtimeStage : int32_t { Day = 0, Sleepy = 1, InBed = 2 };
  static constexpr int32_t kAllCounted = -1;  // the eaten count once the four are gone

  // Seconds a food blocks the next one; from the last food to the sleepiness; from the sleepiness
  // to the hint on the farmer; from the tap to the completion.
  static constexpr float kEatingSeconds = 3.0f;
  static constexpr float kSleepyAfter = 4.0f;
  static constexpr float kBedHintAfter = 0.5f;
  static constexpr float kViewDoneAfter = 1.0f;

  // --- members the level schedules and calls ---
  void shineParticle();
  void createHen();
  // The two General hands: the bob hand over the farmer (hidden) and the slide hand from the table
  // to his mouth (running).
  void setHint();
  void ShowHint();
  // The sleeping farmer of the first level, made invisible.
  void createcharacter();
  // The seated farmer: the chair body layer (body and hands) and the chair head layer (face, eyes,
  // lips).
  void CreateChairCharacter();
  // Eating is over: the drag state goes back to free.
  void setMove();
  // All four eaten: the farmer gets sleepy and the hint shows on him.
  void milkComplete();
  void EyeBlinking();
  void ViewDone();
  // All sound effects stop, then the level map replaces the level.
  void Navigate();

  PM_XT_TOUCH_RELAYS();

  // --- what tests read ---
  const farm::FarmScene& farm() const { return farm_; }
  engine::Sprite* food(int which) const { return foods_[size_t(which - 1)]; }
  engine::ProgressTimer* milkLevel() const { return milkLevel_; }
  engine::Layer* chairBodyLayer() const { return chairBodyLayer_; }
  engine::Layer* chairHeadLayer() const { return chairHeadLayer_; }
  engine::Sprite* chairBody() const { return chairBody_; }
  engine::Sprite* chairFace() const { return chairFace_; }
  engine::Sprite* chairLeftHand() const { return chairLeftHand_; }
  engine::Sprite* chairLeftEye() const { return chairLeftEye_; }
  engine::Sprite* chairRightEye() const { return chairRightEye_; }
  engine::Sprite* lips() const { return lips_; }
  engine::Sprite* bobHand() const { return bobHand_; }
  engine::Sprite* slideHand() const { return slideHand_; }
  engine::ParticleSystem* sleepySnore() const { return sleepySnore_; }
  int dragState() const { return dragState_; }
  int eatenCount() const { return eatenCount_; }
  int bedtimeStage() const { return bedtimeStage_; }
  bool milkDrunk() const { return milkDrunk_ != 0; }

 protected:
  Phase14_GoodNight() = default;

 private:
  void eat(int which);
  void drinkMilk();
  void goToBed();
  engine::Vec2 mouthPoint() const;

  farm::FarmScene farm_;
  std::array<engine::Sprite*, kFoods> foods_{};
  engine::ProgressTimer* milkLevel_ = nullptr;
  engine::Sprite* chair_ = nullptr;
  engine::Sprite* table_ = nullptr;
  engine::Layer* chairBodyLayer_ = nullptr;
  engine::Layer* chairHeadLayer_ = nullptr;
  engine::Sprite* chairBody_ = nullptr;
  engine::Sprite* chairFace_ = nullptr;
  engine::Sprite* chairLeftHand_ = nullptr;
  engine::Sprite* chairRightHand_ = nullptr;
  engine::Sprite* chairLeftEye_ = nullptr;
  engine::Sprite* chairRightEye_ = nullptr;
  engine::Sprite* lips_ = nullptr;
  engine::Sprite* bobHand_ = nullptr;
  engine::Sprite* slideHand_ = nullptr;
  engine::ParticleSystem* sleepySnore_ = nullptr;

  engine::Vec2 touch_;
  int32_t dragState_ = Free;
  int32_t milkDrunk_ = 0;
  int32_t eatenCount_ = 0;
  int32_t bedtimeStage_ = Day;
  uint32_t snoringId_ = 0;
  kit::DragDrop foodDrag_;  // the four foods in number order, each at home on the table
  kit::FingerLean faceLean_;
  kit::Completion completion_;
};
