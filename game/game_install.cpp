#include "game/game_install.h"

#include "app/host_callbacks.h"
#include "app/screen.h"
#include "engine/core/registry.h"
#include "game/GameApp.h"
#include "levels/Phase1_Wakeup.h"
#include "levels/Phase2_Egg.h"
#include "levels/Phase3_Farming.h"
#include "levels/autoplay/Phase1_Wakeup_autoplay.h"
#include "levels/autoplay/Phase2_Egg_autoplay.h"
#include "levels/autoplay/Phase3_Farming_autoplay.h"
#include "menus/LevelScreen.h"
#include "menus/SettingPanal.h"
#include "menus/SplashScreen.h"
#include "menus/StartScreen.h"

namespace {

using PlayThroughFactory = std::unique_ptr<engine::PlayThrough> (*)();

template <class Screen>
void registerScreen(const char* name) {
  engine::ScreenRegistry::add(name, [] { return Screen::scene(); });
}

// A level is a screen with a play-through under the same class name.
template <class Level>
void registerLevel(const char* name, PlayThroughFactory playThrough) {
  registerScreen<Level>(name);
  engine::AutoplayRegistry::add(name, playThrough);
}

}  // namespace

// The one place that knows every screen: the others reach each other by class name.
void installGame() {
  registerScreen<SplashScreen>("SplashScreen");
  registerScreen<StartScreen>("StartScreen");
  registerScreen<LevelScreen>("LevelScreen");
  // The settings panel that every level adds.
  scaffold::setLevelPanel([] { return engine::Ptr<engine::Node>(SettingPanal::create()); });

  registerLevel<Phase1_Wakeup>("Phase1_Wakeup", autoplay::makePhase1_WakeupPlayThrough);
  registerLevel<Phase2_Egg>("Phase2_Egg", autoplay::makePhase2_EggPlayThrough);
  registerLevel<Phase3_Farming>("Phase3_Farming", autoplay::makePhase3_FarmingPlayThrough);

  installHostCallbacks();
}

std::unique_ptr<engine::Application> createGameApp() {
  return std::make_unique<GameApp>();
}
