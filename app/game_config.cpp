#include "app/game_config.h"

#include "engine/core/registry.h"

GameConfig& gameConfig() {
  static GameConfig config;
  return config;
}

void applyLaunchOptions() {
  const engine::LaunchOptions& options = engine::launchOptions();
  GameConfig& config = gameConfig();
  config.analyticsHost =
      options.analyticsHost.empty() ? GameConfig{}.analyticsHost : options.analyticsHost;
  config.analyticsEnabled = options.analytics;
}
