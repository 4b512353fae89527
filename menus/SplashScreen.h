// SplashScreen: the first scene. One full-screen picture for two seconds; then the title music
// starts (it plays for the rest of the app's life, only its volume changes) and the start screen
// takes over, with no transition.
#pragma once

#include "app/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"

class SplashScreen : public engine::Layer {
 public:
  PM_SCREEN(SplashScreen)
  bool init() override;

  static constexpr const char* kPicture = "Default~ipad.png";
  static constexpr const char* kTitleMusic = "PM_MAIN SCREEN.mp3";
  static constexpr float kMusicVolume = 0.3f;
  static constexpr float kShowSeconds = 2.0f;
  // When the start screen's pictures start decoding: once the splash's own is on the screen, so
  // that the first frame of all does not share the worker threads with them.
  static constexpr float kDecodeAheadAt = 0.25f;

  // Music at 0.3, looped, then a new start screen.
  void RunMyScene();

  // They only log the touch point.
  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

  engine::Sprite* picture() const { return picture_; }

 protected:
  SplashScreen() = default;

 private:
  void Log_Touch(const engine::TouchSet& touches);
  void Decode_Ahead();

  engine::Sprite* picture_ = nullptr;
  engine::ImagesAhead startScreenAhead_;  // the start screen's pictures, decoded while we show
};
