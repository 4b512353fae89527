// The application object a platform drives: launch, background, foreground.
#pragma once

namespace engine {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* instance();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Calls applicationDidFinishLaunching().
  bool run();
};

}  // namespace engine
