/*
 * Keeps one process-wide configuration, built on first use; an empty host falls back to the
 * struct's default, not to the current value.
 */
#include "app/game_config.h"

GameConfig& gameConfig() {
  static GameConfig config;
  return config;
}

void applyLaunchOptions(const LaunchOptions& options) {
  GameConfig& config = gameConfig();
  config.analyticsHost =
      options.analyticsHost.empty() ? GameConfig{}.analyticsHost : options.analyticsHost;
  config.analyticsEnabled = options.analytics;
}
