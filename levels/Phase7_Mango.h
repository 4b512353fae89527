// Level 7, mango picking. The farmer stands at the foot of a tall mango tree with a bag on his
// shoulder; the child drags ten mangoes, one at a time, from the tree into the bag. After the third
// and the sixth mango the farmer climbs the stairs: the whole tree (the world layer) slides down
// the screen for 10 s while the farmer walks on the spot, and touches are off meanwhile. At the top
// a puppy sits in the tree and goes into the bag too. A sleeper lies in the tree and wakes for two
// seconds when touched; a bird hops on a branch. Ten mangoes and the puppy in the bag, in either
// order, and the farmer climbs down out of the picture before the level map returns.
//
// Spaces: the world layer holds the tree and everything still in it; a touch is tested against it
// in the world layer's own space (the world point), and a dragged mango or the carried puppy lives
// on the scene layer and follows the scene layer's point. A mango taken from the tree moves to the
// scene layer; dropped off the bag it goes back into the tree, home.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class Phase7_Mango : public engine::Layer {
 public:
  PM_SCREEN(Phase7_Mango)

  static constexpr int kMangoCount = 10;
  enum DragMode : int32_t { kDragNone = 0, kDragMango = 1, kDragPuppy = 2 };

  // The build step.
  bool init() override;

  // --- the build step's parts ---
  void Create_Character();
  void Create_Character_2();
  void Create_Bird();
  void Create_Dog();
  void Create_Mango();

  // --- scheduled and called steps ---
  void Sound_First();
  void Mango_Indication();
  void Dog_Indication();
  void SOund_Appriciation();
  void Reset_Vocal();
  void particle_Small();
  void particle_Big();
  // The bagged mangoes go between the bag's back and front.
  void Change_Mango_Order();
  // A climb after the third and the sixth mango; the walk on the spot.
  void Char1_Expression_Stair_Walk();
  void Char1_Expression_Stair_Walk_Stop();
  void Touch_On();
  void Sound_Save_Puppy();
  void Char2_Breath();
  // The sleeper falls asleep again.
  void Char2_Touch_On();
  void eye_blink();
  void eye_blink1();
  void Check_ViewDone();
  void Character_Down();
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

  // --- what tests read ---
  engine::Sprite* mango(int i) const { return mangoes_[size_t(i)].get(); }
  engine::Sprite* sleeperEye(int i) const { return i == 0 ? char2EyeL_ : char2EyeR_; }
  int mangoCount() const { return mangoCount_; }
  bool isBagged(int i) const { return bagged_[size_t(i)] != 0; }
  bool puppySaved() const { return puppySaved_ != 0; }
  bool sleeperAwake() const { return sleeperAwake_ != 0; }
  int32_t dragMode() const { return dragMode_; }
  int currentMango() const { return currentMango_; }
  const kit::VoiceState& voice() const { return voice_; }

 protected:
  Phase7_Mango() = default;

 private:
  // The walk on the spot of the climbs and of the way down; the hand turns to `handAngle`, and the
  // bag front walks only on the climbs.
  void walk(float handAngle, bool bagFrontWalks);
  void stopWalk();
  void mangoIdle(engine::Sprite* mango);
  void bagMango();
  void bagPuppy();
  void returnMango();
  void releasePuppy();
  void showPuppyInTree(bool shown);

  engine::Layer* world_ = nullptr;
  engine::Layer* farmer_ = nullptr;

  // The farmer and the bag, with their rest places for the walk.
  engine::Sprite* char1Body_ = nullptr;
  engine::Sprite* char1Face_ = nullptr;
  engine::Sprite* char1Eye_ = nullptr;
  engine::Sprite* char1Hand_ = nullptr;
  engine::Sprite* bagBack_ = nullptr;
  engine::Sprite* bagFront_ = nullptr;
  engine::Vec2 bodyRest_, bagBackRest_, bagFrontRest_;

  // The sleeper.
  engine::Sprite* char2Shirt_ = nullptr;
  engine::Sprite* char2Face_ = nullptr;
  engine::Sprite* char2HandL_ = nullptr;
  engine::Sprite* char2HandR_ = nullptr;
  engine::Sprite* char2LegL_ = nullptr;
  engine::Sprite* char2LegR_ = nullptr;
  engine::Sprite* char2EyeL_ = nullptr;
  engine::Sprite* char2EyeR_ = nullptr;
  engine::ParticleSystem* sleepParticle_ = nullptr;

  engine::Sprite* bird_ = nullptr;
  engine::Sprite* birdWing_ = nullptr;

  // The puppy in the tree, and the one carried to the bag.
  engine::Sprite* dogBody_ = nullptr;
  std::array<engine::Sprite*, 4> dogLegs_{};
  engine::Sprite* dogTail_ = nullptr;
  engine::Sprite* dogFace_ = nullptr;
  std::array<engine::Sprite*, 2> dogEars_{};
  engine::Sprite* carriedPuppy_ = nullptr;

  // Retained by the scene too, so that they survive their moves between the layers.
  std::array<engine::Ptr<engine::Sprite>, kMangoCount> mangoes_{};
  engine::ParticleSystem* leafSmall_ = nullptr;
  engine::ParticleSystem* leafFull_ = nullptr;
  engine::ParticleSystem* smallBurst_ = nullptr;
  engine::ParticleSystem* bigBurst_ = nullptr;
  engine::Sprite* hand_ = nullptr;

  engine::Vec2 touch_;
  int32_t dragMode_ = kDragNone;
  kit::Finger finger_;  // the finger carrying a mango or the puppy
  int32_t currentMango_ = 0;
  std::array<int32_t, kMangoCount> bagged_{};
  int32_t mangoCount_ = 0;
  int32_t puppySaved_ = 0;
  int32_t sleeperAwake_ = 0;
  int32_t viewDone_ = 0;
  kit::VoiceState voice_;
  kit::Completion completion_;
};
