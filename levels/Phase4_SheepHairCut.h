// Phase4_SheepHairCut: level 4, sheep shearing. A big sheep stands in a meadow with three smaller
// sheep around it. The child drags the electric trimmer over the big sheep's fleece: every one of
// its twenty wool tufts that the trimmer's box reaches flies off in a spinning, elastic jump and
// leaves a puff. The trimmer buzzes while it is held and snaps back to its stand when it is let go;
// its shadow stays on the ground under it, fading from 80 and narrowing from 100 points of height.
// Half a second after the twentieth tuft the completion burst plays and, 2.0 s later, Navigate
// returns to the level map.
//
// Trim state: 0 idle, 1 trimmer held, -200 finished. Only a touch that begins on the trimmer or its
// shadow while idle takes the trimmer up; once finished no touch takes it again. The finger that
// took the trimmer holds it alone: other fingers neither move it nor let it go, and a cancelled
// touch lets go like a lift (XTLayer relays a cancel as an end).
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "widgets/XTLayer.h"

class Phase4_SheepHairCut : public XTLayer {
 public:
  PM_SCREEN(Phase4_SheepHairCut)

  static constexpr int kTuftCount = 20;
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kHeld = 1;
  static constexpr int32_t kFinished = -200;
  // Seconds from the twentieth tuft to the completion.
  static constexpr float kViewDoneDelay = 0.5f;

  // The build step.
  bool init() override;
  // The three small sheep, then the big sheep with its tufts.
  void createSheep();
  // The General hint hand sliding from the trimmer to the sheep.
  void CreateHint();

  // Idle expressions of the big sheep and of the three small ones.
  void MainExp();
  void Sheep1Exp();
  void Sheep2Exp();
  void Sheep3Exp();

  // "weldone.mp3", "sparticle.mp3", the completion burst, Navigate 2.0 s later.
  void ViewDone();
  void Navigate();

  PM_XT_TOUCH_RELAYS();

  // --- what tests read ---
  int32_t trimState() const { return trimState_; }
  int32_t removedCount() const { return removedCount_; }

 protected:
  Phase4_SheepHairCut() = default;

 private:
  void createSmallSheep();
  void createBigSheep();
  // Removes the tufts under the trimmer; ends the level with the twentieth.
  void trimUnderTrimmer();
  void flyOff(int index);
  // The trimmer and its shadow go back to their stand, whole and opaque.
  void putTrimmerBack();
  void stopTrimmerSound();
  void shadowFollowsTrimmer();

  engine::Vec2 touch_;
  engine::Sprite* backgroundBack_ = nullptr;
  engine::Sprite* backgroundFront_ = nullptr;
  std::array<engine::Sprite*, 3> sheepFaces_{};
  engine::Sprite* hintHand_ = nullptr;
  std::array<engine::Sprite*, kTuftCount> tufts_{};
  std::array<int32_t, kTuftCount> removed_{};
  int32_t trimState_ = kIdle;
  kit::Finger finger_;  // the finger that holds the trimmer
  int32_t removedCount_ = 0;
  uint32_t trimmerSoundId_ = 0;
  int32_t warned_ = 0;
  int32_t trimmerSoundOn_ = 0;
  engine::Sprite* trimmer_ = nullptr;
  engine::Sprite* trimmerShadow_ = nullptr;
  engine::Layer* bodyLayer_ = nullptr;
  engine::Layer* headLayer_ = nullptr;
  engine::Sprite* leftEar_ = nullptr;
  engine::Sprite* rightEar_ = nullptr;
  kit::Completion completion_;
};
