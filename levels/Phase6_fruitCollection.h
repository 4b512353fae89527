// Level 6, fruit collection. A farmer sits on a tractor with a trailer in front of a landscape four
// screens wide, built from three layers that scroll at different speeds (sky 5, upper 10, world 15
// units a step). Every touch drives one step: first the tractor rolls in from the left edge, then
// the landscape scrolls past it. Three times the drive stops at a fruit tree: the child drags each
// fruit into the box beside the tree, then the full box onto the trailer, where it shows as a
// loaded box. After the third box, driving on to the end of the landscape completes the level.
//
// Progress lives in tags. The world layer's tag is the stage: 10 on the drive to tree 1, 20 at tree
// 1 and on to tree 2, 30 at tree 2, 40 at tree 3 and on to the end, 50 when complete. A fruit or a
// box has no tag at first, 10 while the finger holds it, 20 once it is in its box (fruit) or on
// the trailer (box), and 0 after a release that did not place it. The finger that took them holds
// them alone until it lifts or its touch is cancelled, which lets go like a lift.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class Phase6_fruitCollection : public engine::Layer {
 public:
  PM_SCREEN(Phase6_fruitCollection)
  bool init() override;

  static constexpr int kGroups = 3;
  static constexpr int kMaxFruits = 8;
  static constexpr int kWheels = 3;

  // Stage tags (the world layer's tag).
  static constexpr int kToTree1 = 10;
  static constexpr int kAtTree1 = 20;
  static constexpr int kAtTree2 = 30;
  static constexpr int kAtTree3 = 40;
  static constexpr int kComplete = 50;

  // Tags of fruits and boxes.
  static constexpr int kHeld = 10;
  static constexpr int kPlaced = 20;
  static constexpr int kLetGo = 0;

  // --- members the level schedules and calls ---
  // "Ph6_you need to collect the fresh fruits.mp3", 0.5 s after the build step.
  void Sound_First();
  // Every 2.0 s: the farmer's face blinks.
  void characterEyeBlink();
  // The brake leg off, the standing sound stopped, the driving sound looped.
  void PlayRunSound();
  // The driving sound stopped, the brake (once the farmer is there) and the standing sound looped.
  void PlayStandSound();
  // The hint hand fades in at `from`, moves to `to` and fades out, for ever (screen points).
  void IndicationMove(engine::Vec2 from, engine::Vec2 to);
  // "particle_Big1.mp3" and a new small burst at the screen point.
  void PutPartical(engine::Vec2 point);
  // Stops the standing sound and every effect, then back to the level map.
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  // A cancelled touch lets go of what it held, like a touch that ended.
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

  // --- what tests read ---
  bool isCollecting() const { return collecting_ != 0; }
  int boxCount(int group) const { return boxCounts_[size_t(group)]; }
  int indicatorStage() const { return indicatorStage_; }
  bool isRunning() const { return run_ != 0; }
  uint32_t standSoundId() const { return standSoundId_; }
  engine::Sprite* fruit(int group, int index) const {
    return fruits_[size_t(group)][size_t(index)];
  }
  engine::Sprite* box(int group) const { return boxes_[size_t(group)]; }
  engine::Sprite* loadedBox(int group) const { return loadedBoxes_[size_t(group)]; }
  engine::ParticleSystem* lastBurst() const { return lastBurst_; }

 protected:
  Phase6_fruitCollection() = default;

 private:
  void buildLandscape();
  void buildClouds();
  void buildUpperLayer();
  void buildWorldLayer();
  void buildTractor();

  // One drive step: the driving sound, the standing sound 1.0 s after the last step, the layers'
  // moves over 1.0 s and the wheels turning by 30°.
  void driveStep(engine::Node* a, engine::Vec2 byA, engine::Node* b = nullptr,
                 engine::Vec2 byB = {}, engine::Node* c = nullptr, engine::Vec2 byC = {});
  // The stage tests of a touch on the drive; the end step completes the level.
  void testStages();
  void stopAtTree(int nextStage, engine::Vec2 handTo);
  void endStep();
  void pickAt(engine::Vec2 worldPoint);
  void dragFruits();
  void dragBoxes();
  void letGo();
  // Whether a fruit or a box is held (tag 10).
  bool holdsAny() const;
  void deliver(int k);
  void pulseIndicator();
  engine::Vec2 screenPointOf(const engine::Node* node) const;

  engine::Sprite* indicator_ = nullptr;
  engine::Layer* sky_ = nullptr;
  engine::Layer* upper_ = nullptr;
  engine::Layer* world_ = nullptr;
  engine::Layer* tractor_ = nullptr;
  engine::Sprite* hand_ = nullptr;
  engine::Sprite* face_ = nullptr;
  engine::Sprite* leftLeg_ = nullptr;
  std::array<engine::Sprite*, kWheels> wheels_{};
  std::array<std::array<engine::Sprite*, kMaxFruits>, kGroups> fruits_{};
  std::array<engine::Sprite*, kGroups> boxes_{};
  std::array<engine::Sprite*, kGroups> loadedBoxes_{};
  engine::ParticleSystem* lastBurst_ = nullptr;

  engine::Vec2 touch_;
  engine::Vec2 worldTouch_;
  int32_t collecting_ = 0;
  kit::Finger finger_;  // the finger that holds fruits or a box
  std::array<int32_t, kGroups> boxCounts_{};
  int32_t indicatorStage_ = 0;
  int32_t run_ = 0;
  uint32_t runSoundId_ = 0;
  uint32_t standSoundId_ = 0;
  kit::Completion completion_;
};
