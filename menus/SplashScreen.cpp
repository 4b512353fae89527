/*
 * Shows one picture while two one-shot timers prepare the next screen. The first starts decoding
 * the start screen's pictures, the second starts the looping music and changes the scene. Touches
 * are logged and do not shorten the wait.
 */
#include "menus/SplashScreen.h"

#include "engine/core/director.h"
#include "engine/services/services.h"
#include "engine/texture/texture_cache.h"
#include "menus/StartScreen.h"
#include "menus/screen_images.h"

bool SplashScreen::init() {
  if (!engine::Layer::init()) return false;
  const auto [sx, sy, b] = scaffold::screenScale();

  setTouchEnabled(true);

  picture_ = addChild(engine::Sprite::create(kPicture));
  picture_->setPosition(scaffold::designPoint(512, 384));
  picture_->setScale(sx, sy);

  // The two timers are independent: decoding begins at 0.25 s, which gives it 1.75 s before the
  // change of scene.
  scheduleOnce(&SplashScreen::RunMyScene, kShowSeconds);
  scheduleOnce(&SplashScreen::Decode_Ahead, kDecodeAheadAt);
  return true;
}

void SplashScreen::Decode_Ahead() {
  // The result is kept in a member so that it lasts beyond this call.
  startScreenAhead_ = engine::TextureCache::instance().decodeAhead(screenImages("StartScreen"));
}

void SplashScreen::RunMyScene() {
  if (engine::AudioEngine* audio = engine::services().audio) {
    // Volume comes first, so the track does not begin at another level. Without an audio service
    // the scene still changes.
    audio->setBackgroundMusicVolume(kMusicVolume);
    audio->playBackgroundMusic(kTitleMusic, true);
  }
  scaffold::leaveTo("StartScreen", [] { return StartScreen::scene(); });
}

void SplashScreen::Log_Touch(const engine::TouchSet& touches) {
  scaffold::logSplashTouchPoint(scaffold::touchPointIn(this, touches));
}

void SplashScreen::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
  Log_Touch(touches);
}
void SplashScreen::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
  Log_Touch(touches);
}
void SplashScreen::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
  Log_Touch(touches);
}
