// Phase1_Wakeup: level 1, waking the farmer. It is night; the farmer sleeps and snores in front of
// his house, two hens sleep beside him and the moon hangs over the farm. Each of the first three
// taps on the farmer draws a sleepy grumble, shakes his head (and hands) and moves the moon further
// across the sky; the fourth brings the morning: the rooster crows, the sun rises, the day sky
// fades in, the hens and the farmer open their eyes and he raises his hands. Half a second later
// the completion burst plays and, 2.0 s after that, Shift returns to the level map. The three trees
// wobble when tapped.
//
// A tap on the farmer is taken only when none was taken in the last 1.5 s (the busy flag, cleared
// by setMove). Trees come first: a tap that hits a tree and the farmer wobbles only the tree; a
// tree still wobbling is passed over.
#pragma once

#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "levels/farm_scene.h"
#include "widgets/XTLayer.h"

class Phase1_Wakeup : public XTLayer {
 public:
  PM_SCREEN(Phase1_Wakeup)
  bool init() override;

  // The objects of the farm, in the order the build step makes them.
  using Obj = farm::Obj;

  // Seconds a taken farmer tap blocks the next one.
  static constexpr float kBusySeconds = 1.5f;
  // Seconds without a taken farmer tap before the hint hand shows again.
  static constexpr float kHintAfter = 4.0f;
  // Seconds from the morning to the completion burst.
  static constexpr float kViewDoneDelay = 0.5f;
  static constexpr int kLastStage = 4;

  // --- members the level schedules and calls ---
  // Every 3.0 s until the morning: both shines move to a new random place in the sky and restart.
  void shineParticle();
  // The two sleeping hens, each a breathing layer of parts.
  void createHen();
  // The farmer: the body group (body, hanging and raised hands) and the breathing head group.
  void createcharacter();
  // The General hint hand bobbing over the farmer.
  void setHint();
  void ShowHint();
  // Clears the busy flag.
  void setMove();
  // The morning's second half: eyes open, hands up, snoring particles stop, blinking starts and the
  // completion follows 0.5 s later.
  void MornningEffect();
  void EyeBlinking();
  // The completion burst; Shift 2.0 s later.
  void ViewDone();
  // Back to the level map.
  void Shift();

  PM_XT_TOUCH_RELAYS();

  // --- what tests read ---
  engine::Sprite* sprite(Obj which) const { return farm_.sprite(which); }
  engine::ParticleSystem* particles(Obj which) const { return farm_.particles(which); }
  engine::Sprite* henEye(int index) const { return farm_.henEye(index); }
  engine::Layer* headGroup() const { return farm_.headGroup(); }
  engine::Sprite* farmerBody() const { return farm_.farmerBody(); }
  engine::Sprite* leftHand() const { return farm_.leftHand(); }
  engine::Sprite* rightHand() const { return farm_.rightHand(); }
  engine::Sprite* leftRaisedHand() const { return farm_.leftRaisedHand(); }
  engine::Sprite* rightRaisedHand() const { return farm_.rightRaisedHand(); }
  engine::Sprite* leftEye() const { return farm_.leftEye(); }
  engine::Sprite* rightEye() const { return farm_.rightEye(); }
  int stage() const { return stage_; }
  bool isBusy() const { return busy_ != 0; }

 protected:
  Phase1_Wakeup() = default;

 private:
  void wakeFarmer();
  void bringMorning();

  farm::FarmScene farm_;
  engine::Sprite* hintHand_ = nullptr;

  engine::Vec2 touch_;
  int32_t stage_ = 0;
  int32_t busy_ = 0;
  uint32_t snoringId_ = 0;
  kit::Completion completion_;
};
