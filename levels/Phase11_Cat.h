// Level 11, cats. Three hungry cats sit on the floor; three bowls of milk stand on a shelf above
// them. The child drags each bowl down to a cat; the cat laps the milk for five seconds, then cats
// 1 and 3 hop out of the picture while cat 2 stays and idles again. Three cats fed, and the level
// praises the child and returns to the level map. A touched cat meows and reacts; the cats breathe,
// and cats 1 and 2 make a move of their own from time to time.
//
// Each cat is a body group and a head group (layers at (0, 0)); its parts come from one table row
// per cat. Each feeding spot is a hidden sprite whose box is the drop area of its cat; a spot that
// has taken a bowl is parked, so it takes no second one.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class Phase11_Cat : public engine::Layer {
 public:
  PM_SCREEN(Phase11_Cat)

  static constexpr int kCats = 3;
  static constexpr int kBowls = 3;
  enum DragMode : int32_t { kDragNone = 0, kDragBowl = 1 };

  // The parts of one cat, made from its row of the cat table.
  struct Cat {
    engine::Layer* bodyGroup = nullptr;
    engine::Layer* headGroup = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* eyeL = nullptr;
    engine::Sprite* eyeR = nullptr;
    engine::Sprite* whiskersL = nullptr;
    engine::Sprite* whiskersR = nullptr;
    engine::Sprite* earL = nullptr;
    engine::Sprite* earR = nullptr;
    engine::Sprite* shadow = nullptr;
    std::array<engine::Sprite*, 4> legs{};
    engine::Sprite* tail = nullptr;
    engine::Vec2 bodyRest, eyeLRest, eyeRRest;
    int32_t fed = 0;
    int32_t tapped = 0;
    uint32_t meowId = 0;
    uint32_t eatId = 0;
  };

  // The build step.
  bool init() override;
  void Create_Bowl();
  void Create_Cat();

  // --- scheduled and called steps ---
  void Vocal_1();
  void Vocal_2();
  void Vocal_3();
  void Cup_Indication();
  void vocal_Cat_Help();
  void Vocal_Cat_Enjoying();
  void Reset_Vocal();
  void Cat1_Breath();
  void Cat2_Breath();
  void Cat3_Breath();
  void Cat1_Jump();
  void Cat2_Expression();
  void Cat1_Tap();
  void Cat2_Tap();
  void Cat3_FaceDown();
  void Reset_tap_Cat1();
  void Reset_tap_Cat2();
  void Reset_tap_Cat3();
  void Cat1_Drink_Milk();
  void Cat2_Drink_Milk();
  void Cat3_Drink_Milk();
  void Reset_Cat1();
  void Reset_Cat2();
  void Reset_Cat3();
  void particle_Small();
  void particle_Big();
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

  // --- what tests read (index 0 is cat, bowl or spot 1) ---
  const Cat& cat(int i) const { return cats_[size_t(i)]; }
  bool isPlaced(int i) const { return placed_[size_t(i)] != 0; }
  int fedCount() const { return fedCount_; }
  int32_t dragMode() const { return dragMode_; }
  int currentBowl() const { return currentBowl_; }

 protected:
  Phase11_Cat() = default;

 private:
  struct CatRow;
  static const CatRow kCatRows[kCats];

  void makeCat(int i);
  void breath(int i);
  // Cat 1's hop on a tap (3 jumps) or of its own (1 jump).
  void cat1Hop(int jumps, float shadowScale);
  void meow(int i);
  void react(int i);
  void drinkMilk(int i);
  void resetCat(int i);
  void dropBowl(int spot);

  engine::Vec2 touch_;
  int32_t dragMode_ = kDragNone;
  kit::Finger finger_;      // the finger carrying the bowl
  bool bowlTaken_ = false;  // a bowl has been picked: the hint is not needed any more
  int32_t currentBowl_ = 0;
  std::array<int32_t, kBowls> placed_{};
  int32_t fedCount_ = 0;

  std::array<engine::Sprite*, kBowls> bowls_{};
  std::array<engine::Sprite*, kBowls> bowlShadows_{};
  std::array<engine::Vec2, kBowls> bowlHomes_{};
  std::array<engine::Sprite*, kCats> spots_{};
  std::array<Cat, kCats> cats_{};
  engine::ParticleSystem* smallBurst_ = nullptr;
  engine::ParticleSystem* bigBurst_ = nullptr;
  engine::Sprite* hand_ = nullptr;

  kit::VoiceState voice_;
  kit::Completion completion_;
};
