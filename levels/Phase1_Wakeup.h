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

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "widgets/XTLayer.h"

class Phase1_Wakeup : public XTLayer {
 public:
  PM_SCREEN(Phase1_Wakeup)
  bool init() override;

  // The objects the build step makes from its scene table, in table order.
  enum class Obj : uint8_t {
    NightSky,
    Landscape,
    DaySky,
    Tree3,
    Tree1,
    Tree2,
    HouseFront,
    HouseBack,
    Ground,
    ShineA,
    ShineB,
    Moon,
    SunRays,
    Sun,
    Clouds,
    Snore1,
    Snore2,
    Snore3,
    Stars,
    Count,
  };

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

  void xtTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void xtTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void xtTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void xtDoubleTapGesture(engine::Vec2 position) override {}
  using XTLayer::xtDoubleTapGesture;
  using XTLayer::xtTouchesBegan;
  using XTLayer::xtTouchesEnded;
  using XTLayer::xtTouchesMoved;

  // --- what tests read ---
  engine::Node* object(Obj which) const { return objects_[static_cast<size_t>(which)]; }
  engine::Sprite* sprite(Obj which) const;
  engine::ParticleSystem* particles(Obj which) const;
  engine::Layer* hen(int index) const { return hens_[static_cast<size_t>(index)]; }
  engine::Sprite* henEye(int index) const { return henEyes_[static_cast<size_t>(index)]; }
  engine::Layer* bodyGroup() const { return bodyGroup_; }
  engine::Layer* headGroup() const { return headGroup_; }
  engine::Sprite* farmerBody() const { return farmerBody_; }
  engine::Sprite* leftHand() const { return leftHand_; }
  engine::Sprite* rightHand() const { return rightHand_; }
  engine::Sprite* leftRaisedHand() const { return leftRaisedHand_; }
  engine::Sprite* rightRaisedHand() const { return rightRaisedHand_; }
  engine::Sprite* leftEye() const { return leftEye_; }
  engine::Sprite* rightEye() const { return rightEye_; }
  engine::Sprite* hintHand() const { return hintHand_; }
  int stage() const { return stage_; }
  bool isBusy() const { return busy_ != 0; }
  uint32_t snoringId() const { return snoringId_; }
  engine::Vec2 lastTouch() const { return touch_; }

 protected:
  Phase1_Wakeup() = default;

 private:
  void Wake_Farmer();
  void Bring_Morning();
  void Move_Moon(engine::Vec2 to);
  void Start_Moon_Loops();

  std::array<engine::Node*, static_cast<size_t>(Obj::Count)> objects_{};
  std::array<engine::Layer*, 2> hens_{};
  std::array<engine::Sprite*, 2> henEyes_{};
  engine::Layer* bodyGroup_ = nullptr;
  engine::Layer* headGroup_ = nullptr;
  engine::Sprite* farmerBody_ = nullptr;
  engine::Sprite* leftHand_ = nullptr;
  engine::Sprite* rightHand_ = nullptr;
  engine::Sprite* leftRaisedHand_ = nullptr;
  engine::Sprite* rightRaisedHand_ = nullptr;
  engine::Sprite* leftEye_ = nullptr;
  engine::Sprite* rightEye_ = nullptr;
  engine::Sprite* hintHand_ = nullptr;

  engine::Vec2 touch_;
  int32_t stage_ = 0;
  int32_t busy_ = 0;
  uint32_t snoringId_ = 0;
  kit::Completion completion_;
};
