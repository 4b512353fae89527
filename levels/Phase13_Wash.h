// Level 13, truck wash. A dirty truck stands in the yard with its leftmost wheel missing and no
// front panel on the trolley at its right end; five tools lie in a row along the bottom: soap,
// trolley front, towel, wheel and shower. Each tool does one chore when it is dragged over the
// truck: the soap raises foam, the shower washes the foam away and leaves drops where it passes,
// the towel wipes the drops, the wheel and the trolley front are fitted onto their places. Soap,
// shower and towel come in that order (a later tool is dimmed until its turn); the wheel and the
// trolley front fit at any time. When all five chores are done the completion burst shows and the
// level returns to the level map.
//
// A tool is swapped, while carried, for its moving sprite, whose bottom-right corner sits on the
// finger; the tool goes back to its place when it is let go. Progress lives in the sprites: a
// bubble's opacity rises with each soap move over its centre and falls with each pass of the
// spray; a drop fades in where the shower passes and fades out when the towel wipes it. A tool's
// opacity tells its state: 255 available, 157 waiting for its turn, 125 used up.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "app/kit/bursts.h"
#include "app/kit/swap_drag.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class Phase13_Wash : public engine::Layer {
 public:
  PM_SCREEN(Phase13_Wash)

  static constexpr int kToolCount = 5;
  static constexpr int kDropCount = 20;
  static constexpr int kBubbleCount = 50;
  static constexpr int kWheelPlaceCount = 3;
  // The tools by index.
  static constexpr int kSoap = 0;
  static constexpr int kTrolleyFront = 1;
  static constexpr int kTowel = 2;
  static constexpr int kWheel = 3;
  static constexpr int kShower = 4;

  // The build step.
  bool init() override;

  // "Lv13_aww this vehicle is dirty.mp3", 0.5 s after the build step.
  void First_Sound();
  // The prompt of tool i's first pick; cuts the previous prompt.
  void PlayVocal(int i);
  // Tool i's rub sound, at most once every 0.7 s.
  void PlaySFX(int i);
  void ResetSFX();
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  // A cancelled touch lets its tool go, as a lifted finger does.
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

 protected:
  Phase13_Wash() = default;

 private:
  void buildTools();
  void buildWheelsAndTrolley();
  void buildDropsAndBubbles();

  // The step of the carried tool at each move.
  void soapStep();
  void trolleyFrontStep();
  void towelStep();
  void wheelStep();
  void showerStep();
  void completionTest();
  // Whether a shown (or appearing) drop is still there for the towel to wipe.
  bool dropLeftToWipe() const;
  // Whether one of the bubbles that decide the shower stage still shows.
  bool foamLeftOnTheTruck() const;
  void burstAt(float x, float y);
  void letGo();

  // --- nodes (owned by the scene graph) ---
  engine::Sprite* truck_ = nullptr;
  engine::Sprite* dirt_ = nullptr;
  std::array<engine::Sprite*, kToolCount> tools_{};
  std::array<engine::Sprite*, kToolCount> toolShadows_{};
  std::array<engine::Sprite*, kToolCount> movingTools_{};
  std::array<engine::Sprite*, kWheelPlaceCount> greyTyres_{};
  std::array<engine::Sprite*, kWheelPlaceCount> tyres_{};
  engine::Sprite* trolley_ = nullptr;
  engine::Sprite* trolleyBase_ = nullptr;
  engine::Sprite* trolleyTarget_ = nullptr;
  engine::Sprite* trolleyFront_ = nullptr;
  std::array<engine::Sprite*, kDropCount> drops_{};
  std::array<engine::Sprite*, kBubbleCount> bubbles_{};
  engine::ParticleSystem* showerSpray_ = nullptr;
  engine::ParticleSystem* smallBurst_ = nullptr;

  // The carried tool; its held() is the selected tool (-1 for none).
  kit::SwapDrag toolDrag_;

  // --- state ---
  engine::Vec2 touch_;
  int32_t soapCount_ = 0;   // bubbles above 150 found in the current soap move
  int32_t towelCount_ = 0;  // drops wiped in the current towel stroke
  // Drops wiped over all towel strokes, and which ones: the towel stage counts these, so that it
  // can always be finished whatever the strokes were.
  int32_t wipedDrops_ = 0;
  std::bitset<kDropCount> wiped_;
  bool soapDone_ = false;
  bool towelDone_ = false;
  std::array<bool, kToolCount> promptPlayed_{};
  uint32_t introVoiceId_ = 0;
  uint32_t promptVoiceId_ = 0;
  uint32_t toolSoundId_ = 0;
  bool toolSoundThrottle_ = false;
  std::array<engine::Vec2, kToolCount> toolHome_{};
  int32_t showerDone_ = 0;
  bool trolleyFixed_ = false;
  bool wheelFixed_ = false;
  kit::Completion completion_;  // its `started` is set when the completion burst is made
};
