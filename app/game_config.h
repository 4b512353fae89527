// Settings of the game that a platform may change: the analytics endpoint and whether hits are
// sent at all (a children's app must be able to ship without any tracking).
#pragma once

#include <string>

struct GameConfig {
  std::string analyticsHost = "www.google-analytics.com";
  bool analyticsEnabled = true;
};

GameConfig& gameConfig();

// What the platform that hosts the game was started with (its command line or the host shell's
// settings).
struct LaunchOptions {
  // The analytics collection host; empty means the standard one.
  std::string analyticsHost;
  // False: the game sends no analytics hit.
  bool analytics = true;
};

// Sets the configuration from the launch options: their analytics host, or the standard one when
// they give none, and whether hits are sent. Every launch does this, so a run never inherits the
// settings of an earlier run in the same process.
void applyLaunchOptions(const LaunchOptions& options);
