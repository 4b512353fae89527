// Level 5, pig bath. Three dirty pigs stand in a row; one at a time is dragged into the tub and
// washed with three tools in a fixed order: the soap (rub until twenty bubbles cover the pig), the
// shower (rinse the bubbles off, which washes the dirt away and leaves water drops) and the towel
// (wipe off the twenty drops). The clean pig jumps out and away; after the third all three run
// across the screen and the level goes back to the level map.
//
// The tool stage says which tool may be picked: 3 the soap, 1 the shower, 2 the towel. A tool
// let go goes back to its stand; the progress of its stage stays. Touches rest for 0.5 s after
// every drop, release and finished stage, so that no stage is finished twice. The finger that took
// a pig or a tool carries it alone until it lifts or is cancelled; other fingers take nothing.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/bursts.h"
#include "app/kit/drag_drop.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class Phase5 : public engine::Layer {
 public:
  PM_SCREEN(Phase5)

  static constexpr int kPigCount = 3;
  static constexpr int kBubbleCount = 20;
  static constexpr int kDustCount = 40;

  // The build step.
  bool init() override;

  // Remakes the twenty bubbles and drops on the pig in the tub, hidden, and clears the washed and
  // dried flags; 0.5 s after a pig lands in the tub.
  void set_Soap_Bubble();
  // The next pig, or the finale after the third; 2.0 s after a pig is dried.
  void set_Character_Enable();
  void View_Done_Particle();
  void setTouchOn();
  void Reset_PigSound();
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

  // What the tool stage lets the child pick.
  static constexpr int32_t kSoapStage = 3;
  static constexpr int32_t kShowerStage = 1;
  static constexpr int32_t kTowelStage = 2;

  int32_t toolStage() const { return toolStage_; }
  int32_t tubPig() const { return tubPig_; }
  int32_t pigsDone() const { return pigsDone_; }
  int32_t stepCount() const { return stepCount_; }

 protected:
  Phase5() = default;

 private:
  struct Pig {
    engine::LayerColor* container = nullptr;
    engine::Sprite* earR = nullptr;
    engine::Sprite* tail = nullptr;
    engine::Sprite* backLeg1 = nullptr;
    engine::Sprite* backLeg2 = nullptr;
    engine::Sprite* frontLeg1 = nullptr;
    engine::Sprite* frontLeg2 = nullptr;
    engine::Sprite* belly = nullptr;
    engine::Sprite* earL = nullptr;
    std::array<engine::Sprite*, kDustCount> dust{};
    engine::Vec2 home;
  };
  struct Tool {
    engine::Sprite* sprite = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Vec2 home;
  };

  void buildPig(int n);
  void runIdle(int n);
  Pig& pig(int n) { return pigs_[size_t(n - 1)]; }
  Tool& tool(int t) { return tools_[size_t(t - 1)]; }
  std::array<engine::Sprite*, 4> legs(int n);

  // The parts of the touch handlers.
  void pickPig(int n);
  void pickTool(int t);
  void dragPig(engine::Vec2 at);
  void rub(engine::Vec2 at);
  void rinse(engine::Vec2 at);
  void dry(engine::Vec2 at);
  void dropPig();
  void releaseTool();

  // The steps every finished stage shares: the tool home, touches resting, the burst at the tub.
  void sendToolHome(int t);
  void restTouches();
  void finishBurst();
  void pulse(engine::Node* node);
  // The looped sound of tool t (1 soap, 2 shower, 3 towel) stops.
  void stopToolSound(int t);
  engine::Vec2 inTubPig(engine::Vec2 at) const;

  engine::Sprite* tubBack_ = nullptr;
  engine::Sprite* tubFront_ = nullptr;
  std::array<Tool, 3> tools_{};
  engine::ParticleSystem* spray_ = nullptr;
  std::array<Pig, kPigCount> pigs_{};
  engine::Sprite* hand_ = nullptr;
  std::array<engine::Sprite*, kBubbleCount> bubbles_{};
  std::array<engine::Sprite*, kBubbleCount> drops_{};

  engine::Vec2 touch_;
  engine::Vec2 touchStart_;  // whole numbers
  engine::Vec2 pigStart_;    // whole numbers
  int32_t selectedPig_ = 0;
  int32_t tubPig_ = 0;
  int32_t selectedTool_ = 0;
  int32_t toolStage_ = 0;
  int32_t stepCount_ = 0;
  std::array<int32_t, kBubbleCount> washed_{};
  std::array<int32_t, kBubbleCount> dried_{};
  int32_t pigsDone_ = 0;
  int32_t toolSoundOn_ = 0;
  uint32_t scrubSoundId_ = 0;
  uint32_t showerSoundId_ = 0;
  uint32_t towelSoundId_ = 0;
  int32_t legsWalking_ = 0;
  uint8_t hintDismissed_ = 0;
  int32_t pigSoundThrottle_ = 0;
  kit::Finger finger_;  // the finger carrying the selected pig or tool
  kit::Completion completion_;
};
