#include "game/GameApp.h"

#include "app/game_config.h"
#include "app/globals.h"
#include "app/host_bridge.h"
#include "app/host_callbacks.h"
#include "app/language.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/services/services.h"

#include "menus/SplashScreen.h"

bool GameApp::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::instance();
  installHostCallbacks();
  applyLaunchOptions(options_);

  // The view is the director's own; there is nothing to attach. Until the design resolution is
  // set, the window is the surface itself.
  const engine::Size win = director.getFrameSize();
  engine::log("Screen Device XOLO: %f,%f", static_cast<double>(win.width),
              static_cast<double>(win.height));
  width_ = win.width;
  height_ = win.height;

  director.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);

  LanguageID = language::startupLanguageId();
  My_LanguageCodeIs(LanguageID);

  if (engine::UserDefaults* store = engine::services().store) {
    store->setFloat("Scale_Ratio", 1.0f);
    store->flush();
    store->setBool("Ad_Gravity_Bottom", true);
    store->flush();
  } else {
    engine::log("GameApp: no settings store");
  }

  // The renderer draws in 2D without depth testing from the start; the first scene enters now.
  director.runWithScene(SplashScreen::scene());
  return true;
}

void GameApp::applicationDidEnterBackground() {
  engine::Director::instance().stopAnimation();
  if (engine::AudioEngine* audio = engine::services().audio) {
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
  }
}

void GameApp::applicationWillEnterForeground() {
  engine::Director::instance().startAnimation();
  if (engine::AudioEngine* audio = engine::services().audio) {
    audio->resumeBackgroundMusic();
    if (status_sound == 1) audio->resumeAllEffects();
  }
}
