// A small application that the headless runner runs until the game's GameApp is wired in; the
// runner's own tests drive it. Everything it does shows in the event log:
//
//   launch      logs "demo: launched on a WxH surface", counts launches in the int "DemoLaunches"
//               of the settings store, starts the music "demo_music.mp3", writes one line to
//               standard output (which must not reach the event stream), installs its host
//               callbacks and runs DemoScreen;
//   DemoScreen  a sky, a turning sun ("demo-sun", one action), a box ("demo-box": 100 x 50,
//               position (300, 400), anchor (0.25, 0.75), rotation 30, scale (2, 0.5), z 3,
//               tag 7), a sprite "demo-seed" at x = 100 + random % 800, y = 700, and a menu with
//               one 120 x 60 item centred on (900, 100) that replaces the scene with
//               DemoFieldScreen. Every touch that reaches the screen is logged as
//               "demo: touch began|moved|ended|cancelled ID at X,Y" (design units, 2 decimals);
//               the back key logs "demo: back key" and fades (0.5 s) to DemoFieldScreen;
//   DemoFieldScreen  a field; the back key fades (1.0 s) back to DemoScreen;
//   background / foreground  log "demo: background" / "demo: foreground", stop / start the
//               animation, pause / resume music and effects;
//   host callbacks  ScaleMyView logs "demo: ScaleMyView TEXT"; the two video-ad callbacks show
//               a message box and write the bool "isAdColonyAdAvailable".
//
// DemoScreen and DemoFieldScreen are registered for goto; DemoScreen's play-through taps the
// menu item.
#pragma once

#include <memory>

#include "engine/core/application.h"

namespace headless {

std::unique_ptr<engine::Application> makeDemoApplication();
void registerDemoScreens();

}  // namespace headless
