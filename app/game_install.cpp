/*
 * Connects the game's screens, levels, autoplay scripts and host callbacks to the engine, and
 * creates the application object for the platform, which then owns it. Screens and levels go into
 * the registry as factories under a name, so installing them runs no factory here.
 */
#include "app/game_install.h"

#include "app/GameApp.h"
#include "app/host_callbacks.h"
#include "engine/core/registry.h"
#include "levels/autoplay/Phase1_Wakeup_autoplay.h"
#include "levels/autoplay/Phase2_Egg_autoplay.h"
#include "levels/autoplay/Phase3_Farming_autoplay.h"
#include "menus/LevelScreen.h"
#include "menus/SplashScreen.h"
#include "menus/StartScreen.h"
#include "menus/level_table.h"

namespace {

// Screen cannot be deduced from the name, so each call spells out both, and nothing checks that
// they match.
template <class Screen>
void registerScreen(const char* name) {
  engine::ScreenRegistry::add(name, [] { return Screen::scene(); });
}

}  // namespace

void installGame() {
  registerScreen<SplashScreen>("SplashScreen");
  registerScreen<StartScreen>("StartScreen");
  registerScreen<LevelScreen>("LevelScreen");
  // The levels are those of the level map's table that exist.
  for (const LevelSceneEntry& level : kLevelScenes)
    if (level.factory) engine::ScreenRegistry::add(level.className, level.factory);

  autoplay::registerPhase1_WakeupAutoplay();
  autoplay::registerPhase2_EggAutoplay();
  autoplay::registerPhase3Farming();
  installHostCallbacks();
}

std::unique_ptr<engine::Application> createGameApp() {
  return std::make_unique<GameApp>();
}
