// The application object: start-up, and the trips to the background and back.
#pragma once

#include <utility>

#include "app/game_config.h"
#include "engine/base/geometry.h"
#include "engine/core/application.h"

class GameApp : public engine::Application {
 public:
  explicit GameApp(LaunchOptions options = {}) : options_(std::move(options)) {}

  // Start-up: the design resolution, the language (the host is told), the view-scale settings
  // reset, and the splash screen as the first scene. Always true.
  bool applicationDidFinishLaunching() override;
  // Stops the frame loop and pauses the music and every sound effect.
  void applicationDidEnterBackground() override;
  // Starts the frame loop and resumes the music; the sound effects only with the sound switch on.
  void applicationWillEnterForeground() override;

  // The window size kept at start-up.
  engine::Size windowSize() const { return {width_, height_}; }

  const LaunchOptions& launchOptions() const { return options_; }

 private:
  LaunchOptions options_;
  float width_ = 0;
  float height_ = 0;
};
