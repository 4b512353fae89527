// What a platform calls to host the game: installGame() once before the application starts, and
// createGameApp() for the application object.
#pragma once

#include <memory>

#include "app/game_config.h"
#include "engine/core/application.h"

// Registers every screen class by name in the engine's screen registry, gives the scaffold the
// settings panel that every level adds, and installs the game's handler of the host callbacks.
// Calling it again changes nothing. (The launch options are read when the application launches.)
void installGame();

// A new GameApp, which applies the launch options when it launches.
std::unique_ptr<engine::Application> createGameApp(LaunchOptions options = {});
