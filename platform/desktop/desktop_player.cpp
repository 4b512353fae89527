#include "platform/desktop/desktop_player.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/input_mapping.h"
#include "platform/desktop/screenshot.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The longest step the clock may take in one frame: after a stall (a dragged window, a debugger)
// the game goes on from where it was instead of jumping ahead.
constexpr double kMaxFrameStep = 0.1;
constexpr double kPacedFrame = 1.0 / 60.0;
// Frames this much shorter than a 60 Hz frame on average mean that the swap does not wait for
// the display; the loop then paces itself.
constexpr double kUnthrottledFrame = 0.004;
constexpr int kPacingProbeFrames = 30;

class Player {
 public:
  Player(const PlayerOptions& options, const AppFactory& makeApp, Clock::time_point processStart)
      : options_(options), makeApp_(makeApp), processStart_(processStart) {}
  ~Player();

  int run();

 private:
  bool openWindow();
  bool makeContext();
  bool rendererInitEntry(int width, int height);
  void loseContext();
  void updateSurface();
  void handle(const SDL_Event& e);
  void frame();
  void writeScreenshot(const std::string& path);
  void pace(Clock::time_point frameStart);

  const PlayerOptions& options_;
  const AppFactory& makeApp_;
  Clock::time_point processStart_;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  std::unique_ptr<DesktopServices> services_;
  std::unique_ptr<engine::Application> app_;
  bool appStarted_ = false;

  InputMapper input_;
  InputMapper::Events events_;
  int drawableW_ = 0, drawableH_ = 0;

  bool quit_ = false;
  bool drew_ = false;
  bool pacing_ = false;
  int probeFrames_ = 0;
  double probeSeconds_ = 0;
  Clock::time_point lastFrame_;
  std::optional<Clock::time_point> firstFrame_;
  std::string pendingShot_;
  bool scheduledShotTaken_ = false;
};

Player::~Player() {
  engine::Director& director = engine::Director::instance();
  director.renderHook = nullptr;
  // The scene ends first (exit and cleanup), then the application, then the services it used.
  director.reset();
  app_.reset();
  services_.reset();
  if (context_) {
    engine::Renderer::instance().shutdown();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool Player::openWindow() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // No alpha channel: a compositor must not see through the frame where blending left alpha < 1.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  window_ = SDL_CreateWindow("Pellow Marn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.windowWidth, options_.windowHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::fprintf(stderr, "pellowmarn: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 160, 120);
  return makeContext();
}

bool Player::makeContext() {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::fprintf(stderr, "pellowmarn: cannot make a GL ES 2.0 context: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if ((SDL_GL_SetSwapInterval(1) != 0 || SDL_GL_GetSwapInterval() != 1) && !pacing_) {
    engine::log("desktop: no vsync (%s); pacing frames to 60 per second", SDL_GetError());
    pacing_ = true;
  }
  return true;
}

// The host's renderer-init entry.
bool Player::rendererInitEntry(int width, int height) {
  engine::Renderer& renderer = engine::Renderer::instance();
  if (!appStarted_) {
    engine::Director::instance().setFrameSize(static_cast<float>(width),
                                              static_cast<float>(height));
    if (!renderer.init(width, height)) return false;
    app_ = makeApp_(options_);
    appStarted_ = true;
    if (app_) app_->run();
    return true;
  }
  // The context was made again: the renderer rebuilds its GL state; the scene is untouched.
  // INTEGRATION POINT: when the engine gets a come-to-foreground notification for GL users
  // other than the renderer, post it here.
  return renderer.init(width, height);
}

void Player::loseContext() {
  engine::log("desktop: dropping the GL context and making a new one");
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (!makeContext()) {
    quit_ = true;
    return;
  }
  if (!rendererInitEntry(drawableW_, drawableH_))
    engine::log("desktop: the renderer could not be initialised again");
}

void Player::updateSurface() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (dw <= 0 || dh <= 0) return;  // minimised on some systems
  input_.setSurface({ww, wh, dw, dh});
  if (dw == drawableW_ && dh == drawableH_) return;
  bool first = drawableW_ == 0;
  drawableW_ = dw;
  drawableH_ = dh;
  if (first) return;  // the renderer-init entry sets the first size
  engine::Director::instance().setFrameSize(static_cast<float>(dw), static_cast<float>(dh));
  engine::Renderer::instance().setSurfaceSize(dw, dh);
}

void Player::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input_.mouseDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y), events_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input_.mouseMoved(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), events_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input_.mouseUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y), events_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
      int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) input_.fingerDown(finger, e.tfinger.x, e.tfinger.y, events_);
      if (e.type == SDL_FINGERMOTION) input_.fingerMoved(finger, e.tfinger.x, e.tfinger.y, events_);
      if (e.type == SDL_FINGERUP) input_.fingerUp(finger, e.tfinger.x, e.tfinger.y, events_);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      int32_t key = e.key.keysym.sym;
      switch (keyRole(key)) {
        case KeyRole::Mirror:
          if (!e.key.repeat) input_.mirrorKey(key, down, events_);
          break;
        case KeyRole::Back:
          if (down && !e.key.repeat) input_.backKey(events_);
          break;
        case KeyRole::Screenshot:
          if (down && !e.key.repeat)
            pendingShot_ = nextScreenshotName([](const std::string& name) {
              std::error_code ec;
              return std::filesystem::exists(name, ec);
            });
          break;
        case KeyRole::LoseContext:
          if (down && !e.key.repeat) loseContext();
          break;
        case KeyRole::None:
          break;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          input_.windowChanged(InputMapper::WindowChange::Minimized, events_);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          input_.windowChanged(InputMapper::WindowChange::Restored, events_);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.windowChanged(InputMapper::WindowChange::FocusLost, events_);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          input_.windowChanged(InputMapper::WindowChange::FocusGained, events_);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Player::writeScreenshot(const std::string& path) {
  std::string error;
  if (writeFramebufferPng(path, drawableW_, drawableH_, &error))
    engine::log("desktop: screenshot %s (%dx%d)", path.c_str(), drawableW_, drawableH_);
  else
    engine::log("desktop: screenshot %s failed: %s", path.c_str(), error.c_str());
}

void Player::frame() {
  engine::Director& director = engine::Director::instance();
  Clock::time_point now = Clock::now();
  float dt = static_cast<float>(std::clamp(secondsBetween(lastFrame_, now), 0.0, kMaxFrameStep));
  lastFrame_ = now;

  updateSurface();
  for (engine::InputEvent& e : events_) director.queueInput(std::move(e));
  events_.clear();

  drew_ = false;
  director.mainLoop(dt);

  if (firstFrame_ && options_.screenshotAt && !scheduledShotTaken_ &&
      secondsBetween(*firstFrame_, now) >= *options_.screenshotAt) {
    scheduledShotTaken_ = true;
    pendingShot_ = options_.screenshotFile;
  }
  if (!pendingShot_.empty()) {
    // In the background the director draws nothing; the shot still shows the scene.
    if (!drew_) engine::Renderer::instance().render();
    drew_ = true;
    writeScreenshot(pendingShot_);
    pendingShot_.clear();
  }
  if (drew_) SDL_GL_SwapWindow(window_);

  if (!firstFrame_ && drew_) {
    firstFrame_ = Clock::now();
    engine::log("desktop: first frame after %.0f ms",
                secondsBetween(processStart_, *firstFrame_) * 1000.0);
  }
  if (firstFrame_ && options_.quitAfter &&
      secondsBetween(*firstFrame_, Clock::now()) >= *options_.quitAfter) {
    // A screenshot due no later than the quit is taken first.
    bool shotDue = options_.screenshotAt && !scheduledShotTaken_ &&
                   *options_.screenshotAt <= *options_.quitAfter;
    if (!shotDue) quit_ = true;
  }
}

void Player::pace(Clock::time_point frameStart) {
  double spent = secondsBetween(frameStart, Clock::now());
  if (!pacing_ && drew_ && probeFrames_ < kPacingProbeFrames) {
    probeSeconds_ += spent;
    if (++probeFrames_ == kPacingProbeFrames &&
        probeSeconds_ / kPacingProbeFrames < kUnthrottledFrame) {
      engine::log(
          "desktop: the swap does not wait for the display; pacing frames to 60 per second");
      pacing_ = true;
    }
  }
  if (!drew_) {
    // Nothing drawn (the app is in the background): wait for the next event instead of spinning.
    SDL_WaitEventTimeout(nullptr, 100);
  } else if (pacing_ && spent < kPacedFrame) {
    SDL_Delay(static_cast<Uint32>((kPacedFrame - spent) * 1000.0));
  }
}

int Player::run() {
  if (!displayAvailable()) {
    std::fprintf(stderr, "%s", noDisplayMessage());
    return 1;
  }
  // Touches stay touches and the mouse stays the mouse: neither is made up from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "pellowmarn: SDL cannot open the display: %s\n%s", SDL_GetError(),
                 headlessHint());
    return 1;
  }
  sdlStarted_ = true;
  // With a display that cannot be reached SDL falls back to a driver that shows nothing; only
  // use one of those when it was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !envSet("SDL_VIDEODRIVER")) {
    const char* display =
        envSet("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "pellowmarn: cannot reach the display %s (SDL offers only its %s driver)\n%s",
                 display ? display : "", driver, headlessHint());
    return 1;
  }
  if (!openWindow()) return 1;

  engine::seedRandom(options_.seed);
  engine::setAssetRoot(options_.assetsDir);
  std::error_code ec;
  if (!std::filesystem::exists(options_.assetsDir + "/.assetgen-index", ec))
    engine::log(
        "desktop: no generated asset pack in %s (build the `assets` target or pass "
        "--assets DIR)",
        options_.assetsDir.c_str());
  services_ = std::make_unique<DesktopServices>(options_);
  engine::log("desktop: seed %llu%s, language \"%s\", assets %s, store %s",
              static_cast<unsigned long long>(options_.seed),
              options_.seedFromClock ? " (from the clock)" : "",
              services_->deviceLanguage().c_str(), options_.assetsDir.c_str(),
              options_.storeDir.c_str());
  engine::log("desktop: analytics %s%s%s", options_.analytics ? "on" : "off",
              options_.analyticsHost.empty() ? "" : ", host ", options_.analyticsHost.c_str());

  engine::Director& director = engine::Director::instance();
  director.renderHook = [this] {
    engine::Renderer::instance().render();
    drew_ = true;
  };
  updateSurface();
  if (!rendererInitEntry(drawableW_, drawableH_)) {
    std::fprintf(stderr, "pellowmarn: the GL ES 2 renderer could not be initialised\n");
    return 1;
  }
  engine::log("desktop: %s window %dx%d, drawable %dx%d, GL %s", SDL_GetCurrentVideoDriver(),
              options_.windowWidth, options_.windowHeight, drawableW_, drawableH_,
              engine::Renderer::instance().glDescription().c_str());

  lastFrame_ = Clock::now();
  SDL_Event e;
  while (!quit_) {
    Clock::time_point frameStart = Clock::now();
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) break;
    frame();
    pace(frameStart);
  }
  return 0;
}

}  // namespace

bool displayAvailable() {
  return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
}

const char* headlessHint() {
  return "  ./play.sh runs the headless attract mode instead, or run\n"
         "  build/pellowmarn-headless --render --script tools/attract.script\n";
}

const char* noDisplayMessage() {
  return "pellowmarn: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
         "  ./play.sh runs the headless attract mode instead, or run\n"
         "  build/pellowmarn-headless --render --script tools/attract.script\n";
}

int runDesktopPlayer(const PlayerOptions& options, const AppFactory& makeApp,
                     Clock::time_point processStart) {
  Player player(options, makeApp, processStart);
  return player.run();
}

}  // namespace desktop
