// A stand-in application for the desktop player until the game's GameApp exists: one scene with
// a sky, a field, a sun, a drifting cloud and a marker under every finger, so that the window, the
// frame loop and the input can be seen working. Two fingers (the mouse with Ctrl or Shift held)
// pinch the sun; the back key makes it jump.
#pragma once

#include <memory>

#include "engine/core/application.h"

namespace desktop {

class DesktopDemoApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace desktop
