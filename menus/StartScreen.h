// StartScreen: the farm picture with the title, the play button, the language button and the sound
// switch.
//
// All the art sits in one container layer, three pictures 1448 units tall stacked from the ground
// up. The screen opens on the ground, pans up to the sky between 2.5 s and 3.5 s (the container
// ends at y = -680), pops the localized title in from 4.0 s and the play button from 4.5 s to
// 6.5 s. From 4.0 s the zoom controller lets the player drag the picture up and down and pinch it;
// from about 7 s the play and sound buttons nudge every 3 to 4 s.
//
// The buttons are sprites hit-tested by the screen in the container's space. The title and the
// play button do not answer while they run an action, so the play button cannot be used before its
// arrival is over, nor twice. The language button opens a language pop-up 0.3 s after each tap
// (two quick taps open two); the back key closes the one opened last, or, with none open, goes to
// the host.
#pragma once

#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"
#include "widgets/EXZoomController1.h"
#include "widgets/XTLayer.h"

class StartScreen : public XTLayer {
 public:
  PM_SCREEN(StartScreen)
  bool init() override;

  static constexpr const char* kAnalyticsName = "StartScreen";
  static constexpr int kCurrentView = 20;
  static constexpr int kLanguagePopupZ = 100000;
  static constexpr float kMusicOnVolume = 0.3f;
  static constexpr float kMusicOffVolume = 0.0f;
  // The intro pan: the container moves by this much in y.
  static constexpr float kIntroPan = -680.0f;

  // --- scheduled members ---
  // 4.0 s after the build: the title voice, zoom and pan on, the sound button grows in, the nudges
  // start.
  void ZoomEnabled();
  void NiceEffect();
  void shineParticle();
  void shineParticle1();
  void birdSound();
  // Run 0.3 s after a tap, as delayed actions on the screen.
  void PlayCall();
  void MultiCall();

  // --- touches and keys ---
  PM_XT_TOUCH_RELAYS();
  void keyBackClicked() override;

  // --- what tests and tools read ---
  engine::Layer* container() const { return container_; }
  engine::Sprite* backPicture() const { return backPicture_; }
  engine::Sprite* middlePicture() const { return middlePicture_; }
  engine::Sprite* frontPicture() const { return frontPicture_; }
  engine::ParticleSystem* shineA() const { return shineA_; }
  engine::ParticleSystem* shineB() const { return shineB_; }
  EXZoomController1* zoomController() const { return zoom_; }
  engine::Sprite* boat() const { return boat_; }
  engine::Sprite* fire() const { return fire_; }
  engine::Sprite* character() const { return character_; }
  engine::Sprite* fence() const { return fence_; }
  engine::Sprite* title() const { return title_; }
  engine::Sprite* languageButton() const { return languageButton_; }
  engine::Sprite* playButton() const { return playButton_; }
  engine::Sprite* soundButton() const { return soundButton_; }
  engine::Vec2 lastTouchPoint() const { return lastTouch_; }

 protected:
  StartScreen() = default;

 private:
  // LanguageID from the stored choice or the device, with its log line.
  void Find_Language();
  void Create_Pictures();
  void Create_Zoom();
  void Create_Scenery();
  void Create_Title();
  void Create_Buttons();
  // A random resting place of a shine: x in [0, 1000), y in [300, 1400).
  static engine::Vec2 Shine_Point();
  // The press of the play and sound buttons: squashed, then back with a spring.
  void Press_Button(engine::Sprite* button);
  void Keep_Touch(const engine::TouchSet& touches);

  engine::Layer* container_ = nullptr;
  engine::Sprite* backPicture_ = nullptr;
  engine::Sprite* middlePicture_ = nullptr;
  engine::Sprite* frontPicture_ = nullptr;
  engine::ParticleSystem* shineA_ = nullptr;
  engine::ParticleSystem* shineB_ = nullptr;
  EXZoomController1* zoom_ = nullptr;
  engine::Sprite* boat_ = nullptr;
  engine::Sprite* fire_ = nullptr;
  engine::Sprite* character_ = nullptr;
  engine::Sprite* fence_ = nullptr;
  engine::Sprite* title_ = nullptr;
  engine::Sprite* languageButton_ = nullptr;
  engine::Sprite* playButton_ = nullptr;
  engine::Sprite* soundButton_ = nullptr;
  engine::Vec2 lastTouch_;
  // Pictures of what a pressed button opens, decoded during the press's delay.
  engine::ImagesAhead popupAhead_, mapAhead_;
};
