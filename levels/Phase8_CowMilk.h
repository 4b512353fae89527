// Phase8_CowMilk: level 8, cow milking. A cow stands side-on with four teats under its udder; below
// them four empty milk bottles stand in a bucket. Each tap on a teat squirts a stream of milk into
// the bottle under it and fills that bottle one step; five taps fill a bottle. Each bottle that
// becomes full gets the small burst 0.7 s later (two bottles filled within 0.7 s share one, at the
// later bottle), followed by the completion check; once all four are full the last line plays and
// the completion burst follows 1.2 s later, then the level map 2.0 s after that. A second cow
// behind the first idles, wanders a little to the left and back, and moos every ten seconds.
//
// Progress is the tap count of each teat (0 to 5), which is also the fill level of its bottle. A
// teat whose bottle is full takes no more taps.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class Phase8_CowMilk : public engine::Layer {
 public:
  PM_SCREEN(Phase8_CowMilk)

  static constexpr int kTeatCount = 4;
  static constexpr int kFull = 5;
  // Seconds from a full bottle to its small burst and the completion check.
  static constexpr float kSmallBurstDelay = 0.7f;
  // Seconds from the last line to the completion burst.
  static constexpr float kBigBurstDelay = 1.2f;
  static constexpr float kMooEvery = 10.0f;

  // The build step.
  bool init() override;
  void Create_BackCow();
  void Create_Cow_Front();

  void First_Sound();
  // The gesture loop over the first teat; nothing once a teat has been milked.
  void Indication_Milk();
  void Sound_Appriciation();
  void reset_Vocal();
  void Cow_Breath();
  void particle_breath();
  void Expression_BackCow();
  void particle_Small();
  void Check_ViewDone();
  void particle_Big();
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

  // --- what tests read ---
  int tapCount(int teat) const { return tapCounts_[size_t(teat)]; }
  const kit::VoiceState& voice() const { return voice_; }

 protected:
  Phase8_CowMilk() = default;

 private:
  // The teat tap: the hint goes, the count goes up, the teat squashes, the stream squirts and the
  // bottle fills one step.
  void milk(int i);

  engine::Vec2 touch_;
  engine::Layer* backCow_ = nullptr;
  engine::Layer* body_ = nullptr;
  engine::Layer* head_ = nullptr;
  engine::Sprite* backCowBody_ = nullptr;
  engine::Sprite* backCowFace_ = nullptr;
  engine::Sprite* backCowTail_ = nullptr;
  engine::Sprite* tail_ = nullptr;
  std::array<engine::Sprite*, kTeatCount> teats_{};
  std::array<engine::Sprite*, kTeatCount> streams_{};
  std::array<engine::Sprite*, kTeatCount> bottles_{};
  std::array<engine::Sprite*, kTeatCount> milk_{};
  engine::ParticleSystem* breath_ = nullptr;
  engine::ParticleSystem* smallBurst_ = nullptr;
  engine::ParticleSystem* bigBurst_ = nullptr;
  engine::Sprite* hintHand_ = nullptr;
  std::array<int32_t, kTeatCount> tapCounts_{};
  int32_t milked_ = 0;  // 1 once a teat has been taken: the hint is gone for good
  kit::VoiceState voice_;
  kit::Completion completion_;
};
