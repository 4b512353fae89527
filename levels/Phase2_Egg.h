// Phase2_Egg: level 2, egg collecting. Hens walk across the top of the farmyard one after another,
// every 10 s, each dropping one egg somewhere along its way; the child drags the basket left and
// right along the bottom of the screen to catch the falling eggs. An egg that misses falls off the
// screen with a splat. The fifth egg in the basket ends the level: touches go off, the completion
// burst plays and the level map follows 2.5 s after the catch.
//
// Hens and eggs are children of the screen addressed by tag numbers: leftward hens from 10000,
// eggs from 20000, rightward hens from 30000. The catch strip is an invisible sprite riding with
// the basket; an egg counts as caught when it meets the strip while its centre is still above the
// strip's bottom + 10.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class Phase2_Egg : public engine::Layer {
 public:
  PM_SCREEN(Phase2_Egg)
  bool init() override;

  static constexpr int kFirstLeftHenTag = 10000;
  static constexpr int kFirstEggTag = 20000;
  static constexpr int kFirstRightHenTag = 30000;
  static constexpr int kSlotCount = 5;

  // --- scheduled members ---
  // A new hen walking across the top; its egg drops 3 to 9 s later (Drop_Egg or Drop_Egg2).
  void Create_Hen();
  // The egg of the latest hen falls from where the hen is now.
  void Drop_Egg();
  void Drop_Egg2();
  void Egg_Splatt();
  // Every frame: eggs meeting the catch strip go into the basket, eggs below the screen are
  // removed.
  void Basket_Egg_Intersect();
  // Every frame: hens that have walked off the screen are removed.
  void Destroy_unUsed_Sprites();
  // Every 10 s, behind the praise throttle: a careful warning.
  void Sound_Careful();

  // --- kit members ---
  void First_Sound();
  void Sound_Appriciation();
  void reset_Vocal();
  void View_Done_Particle();
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

  // --- what tests read ---
  engine::Sprite* latestEgg() const { return latestEgg_; }
  bool isDragging() const { return dragging_ != 0; }
  // The tag of the egg in each basket slot, 0 when the slot is empty.
  const std::array<int32_t, kSlotCount>& caughtTags() const { return caughtTags_; }
  // Per slot: the egg's x offset from the basket and its y.
  const std::array<engine::Vec2, kSlotCount>& caughtOffsets() const { return caughtOffsets_; }
  const kit::VoiceState& voice() const { return voice_; }

 protected:
  Phase2_Egg() = default;

 private:
  // The parts of one hen kind: its images, where its wing and tail sit as fractions of the body,
  // where its walk starts and ends, and which member drops its egg.
  struct HenKind;
  static const HenKind kLeftwardHen;
  static const HenKind kRightwardHen;
  void makeHen(const HenKind& kind, int imageKind, int tag);
  void dropCurrentEgg();
  void catchEgg(engine::Node* egg, int tag, int slot);
  bool isCaught(int tag) const;
  int firstEmptySlot() const;

  engine::Vec2 touch_;
  int32_t dragging_ = 0;
  int32_t leftHenTag_ = 0;
  int32_t rightHenTag_ = 0;
  int32_t eggTag_ = 0;
  int32_t currentEggTag_ = 0;
  std::array<int32_t, kSlotCount> caughtTags_{};
  std::array<engine::Vec2, kSlotCount> caughtOffsets_{};

  engine::Sprite* basketFront_ = nullptr;
  engine::Sprite* basketBack_ = nullptr;
  engine::Sprite* catchStrip_ = nullptr;
  engine::Sprite* latestHen_ = nullptr;
  engine::Sprite* henPart1_ = nullptr;
  engine::Sprite* henPart2_ = nullptr;
  engine::Sprite* latestEgg_ = nullptr;
  engine::ParticleSystem* smallBurst_ = nullptr;
  engine::ParticleSystem* completionBurst_ = nullptr;
  engine::Sprite* leftArrow_ = nullptr;
  engine::Sprite* rightArrow_ = nullptr;

  kit::DragDrop basketDrag_;
  kit::VoiceState voice_;
  kit::Completion completion_;
};
