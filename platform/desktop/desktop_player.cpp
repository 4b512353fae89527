#include "platform/desktop/desktop_player.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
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
#include "platform/common/event_log.h"
#include "platform/common/input_mapping.h"
#include "platform/common/json_values.h"
#include "platform/common/scene_dump.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/injected_input.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/session_record.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return secondsBetween(from, to) * 1000.0;
}

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

constexpr double kFrame = 1.0 / 60.0;
// A frame is run this much before its time has fully come, so that a display refreshing at about
// 60 Hz gets one frame per refresh instead of none, then two.
constexpr double kEarly = 0.002;
constexpr int64_t kNoFrame = INT64_MAX;

int64_t framesIn(double seconds) {
  return static_cast<int64_t>(std::llround(seconds * 60.0));
}

// A file written line by line and flushed after each, so that what was written survives a crash.
struct LineFile {
  std::FILE* file = nullptr;
  ~LineFile() {
    if (file) std::fclose(file);
  }
  bool open(const std::string& path) {
    file = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    return file != nullptr;
  }
  void line(std::string_view text) {
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
  }
};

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
  bool openSessionFiles();
  void pushInjected();
  int64_t lastFrameOfTurn() const;
  void runFrames(int64_t count);
  void step(bool render);
  void afterFrames();
  void writeScreenshot(const std::string& path);
  void endSession();

  const PlayerOptions& options_;
  const AppFactory& makeApp_;
  Clock::time_point processStart_;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  std::unique_ptr<DesktopServices> services_;
  std::unique_ptr<engine::Application> app_;
  bool appStarted_ = false;

  platform::InputMapper input_;
  platform::InputMapper::Events events_;
  int drawableW_ = 0, drawableH_ = 0;

  // --- the fixed frames ---
  int64_t frames_ = 0;  // frames run; frame n ends at n / 60 s of game time
  double owed_ = 0;     // real seconds not yet run as frames
  Clock::time_point lastTick_;
  bool renderFrame_ = false;
  bool drew_ = false;
  int64_t firstFrame_ = 0;  // the first frame drawn, 0 before it
  int64_t shotFrame_ = kNoFrame, quitFrame_ = kNoFrame;
  bool quit_ = false;
  std::string pendingShot_;

  // --- the session's record, events and injected input ---
  LineFile recordFile_, eventsFile_;
  std::unique_ptr<SessionRecorder> recorder_;
  std::unique_ptr<platform::EventLog> events_log_;
  engine::LogSink previousSink_;
  std::vector<InjectedEvent> injected_;
  size_t nextInjected_ = 0;
  std::string sceneShown_;  // the scene that became the running scene in this turn's frames
  const engine::Scene* fadingTo_ = nullptr;  // compared only, never used
  Clock::time_point stepStart_, switchStart_;
  Clock::time_point drawStart_, drawEnd_;  // the last drawn frame's submission
};

Player::~Player() {
  endSession();
  engine::Director& director = engine::Director::instance();
  director.renderHook = nullptr;
  director.onSceneChanged = nullptr;
  director.onTransitionStarted = nullptr;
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
  if (previousSink_) engine::setLogSink(std::move(previousSink_));
}

// What the teardown does (scenes exiting, sounds stopping) is not part of the session.
void Player::endSession() {
  if (recorder_) recorder_->end(frames_);
  recorder_.reset();
  if (events_log_) {
    events_log_->setOutput(nullptr);
    events_log_->setClock([t = double(frames_) * kFrame] { return t; });
  }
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
  // Without vsync the loop still waits for each frame's time; the swap just does not help.
  if (SDL_GL_SetSwapInterval(1) != 0 || SDL_GL_GetSwapInterval() != 1)
    engine::log("desktop: no vsync (%s)", SDL_GetError());
  return true;
}

// The host's renderer-init entry.
bool Player::rendererInitEntry(int width, int height) {
  engine::Renderer& renderer = engine::Renderer::instance();
  if (!appStarted_) {
    engine::Director::instance().setFrameSize(static_cast<float>(width),
                                              static_cast<float>(height));
    if (!renderer.init(width, height)) return false;
    app_ = makeApp_(options_, events_log_.get());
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
  // It happens between frames: before the next one runs.
  if (recorder_) recorder_->glLost(frames_ + 1);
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
      switch (platform::keyRole(key)) {
        case platform::KeyRole::Mirror:
          if (!e.key.repeat) input_.mirrorKey(key, down, events_);
          break;
        case platform::KeyRole::Back:
          if (down && !e.key.repeat) input_.backKey(events_);
          break;
        case platform::KeyRole::Screenshot:
          if (down && !e.key.repeat)
            pendingShot_ = nextScreenshotName([](const std::string& name) {
              std::error_code ec;
              return std::filesystem::exists(name, ec);
            });
          break;
        case platform::KeyRole::LoseContext:
          if (down && !e.key.repeat) loseContext();
          break;
        case platform::KeyRole::None:
          break;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          input_.windowChanged(platform::InputMapper::WindowChange::Minimized, events_);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          input_.windowChanged(platform::InputMapper::WindowChange::Restored, events_);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.windowChanged(platform::InputMapper::WindowChange::FocusLost, events_);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          input_.windowChanged(platform::InputMapper::WindowChange::FocusGained, events_);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// The injected events of the next frame into SDL's queue, where the next poll finds them.
void Player::pushInjected() {
  const uint32_t windowId = SDL_GetWindowID(window_);
  while (nextInjected_ < injected_.size() && injected_[nextInjected_].frame <= frames_ + 1) {
    const InjectedEvent& in = injected_[nextInjected_++];
    SDL_Event e;
    SDL_zero(e);
    using Kind = InjectedEvent::Kind;
    switch (in.kind) {
      case Kind::MouseDown:
      case Kind::MouseUp:
        e.type = in.kind == Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = in.kind == Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(std::lround(in.x));
        e.button.y = static_cast<int>(std::lround(in.y));
        break;
      case Kind::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = static_cast<int>(std::lround(in.x));
        e.motion.y = static_cast<int>(std::lround(in.y));
        break;
      case Kind::FingerDown:
      case Kind::FingerMove:
      case Kind::FingerUp:
        e.type = in.kind == Kind::FingerDown   ? SDL_FINGERDOWN
                 : in.kind == Kind::FingerMove ? SDL_FINGERMOTION
                                               : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = in.finger;
        e.tfinger.x = in.x;
        e.tfinger.y = in.y;
        e.tfinger.pressure = 1.0f;
        e.tfinger.windowID = windowId;
        break;
      case Kind::KeyDown:
      case Kind::KeyUp:
        e.type = in.kind == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = in.kind == Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = in.key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(in.key);
        break;
      case Kind::Window:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        switch (in.window) {
          case InjectedEvent::WindowChange::Minimized:
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
          case InjectedEvent::WindowChange::Restored:
            e.window.event = SDL_WINDOWEVENT_RESTORED;
            break;
          case InjectedEvent::WindowChange::FocusLost:
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
          case InjectedEvent::WindowChange::FocusGained:
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        }
        break;
      case Kind::Quit:
        e.type = SDL_QUIT;
        break;
    }
    if (SDL_PushEvent(&e) < 0)
      engine::log("desktop: --inject line %d could not be queued: %s", in.line, SDL_GetError());
  }
}

// The last frame this turn may run: not past a frame that injected input, a screenshot or the
// quit is due in.
int64_t Player::lastFrameOfTurn() const {
  int64_t last = kNoFrame;
  if (nextInjected_ < injected_.size()) last = injected_[nextInjected_].frame - 1;
  last = std::min(last, shotFrame_);
  last = std::min(last, quitFrame_);
  return last;
}

void Player::step(bool render) {
  engine::Director& director = engine::Director::instance();
  ++frames_;
  stepStart_ = Clock::now();
  if (!events_.empty()) {
    for (engine::InputEvent& e : events_) {
      if (recorder_) {
        std::vector<engine::Vec2> seen;
        for (const auto& p : e.points) seen.push_back(director.convertToGL(p.view));
        recorder_->input(frames_, e, seen);
      }
      director.queueInput(std::move(e));
    }
    events_.clear();
  }
  renderFrame_ = render;
  director.mainLoop(static_cast<float>(kFrame));
}

void Player::runFrames(int64_t count) {
  updateSurface();
  drew_ = false;
  sceneShown_.clear();
  for (int64_t i = 0; i < count && !quit_; ++i) step(i + 1 == count);
  afterFrames();
}

void Player::writeScreenshot(const std::string& path) {
  std::string error;
  if (writeFramebufferPng(path, drawableW_, drawableH_, &error))
    engine::log("desktop: screenshot %s (%dx%d)", path.c_str(), drawableW_, drawableH_);
  else
    engine::log("desktop: screenshot %s failed: %s", path.c_str(), error.c_str());
}

void Player::afterFrames() {
  const bool firstDrawn = !firstFrame_ && drew_;
  if (firstDrawn) {
    firstFrame_ = frames_;
    if (options_.screenshotAt) shotFrame_ = firstFrame_ + framesIn(*options_.screenshotAt);
    if (options_.quitAfter) quitFrame_ = firstFrame_ + framesIn(*options_.quitAfter);
  }
  if (frames_ == shotFrame_) {
    shotFrame_ = kNoFrame;
    pendingShot_ = options_.screenshotFile;
  }
  if (!pendingShot_.empty()) {
    // In the background the director draws nothing; the shot still shows the scene.
    if (!drew_) engine::Renderer::instance().render();
    drew_ = true;
    writeScreenshot(pendingShot_);
    pendingShot_.clear();
  }
  if (drew_) {
    SDL_GL_SwapWindow(window_);
    // A frame is on the screen once the GPU has drawn it. Waiting for that also keeps the loop
    // from running frames ahead of the drawing where the swap does not block (SDL's offscreen
    // driver, some compositors): frames queued behind one another would make the next texture
    // upload wait for all of them.
    glFinish();
  }
  const Clock::time_point shown = Clock::now();

  if (firstDrawn)
    engine::log("desktop: first frame after %.0f ms", msBetween(processStart_, shown));
  if (!sceneShown_.empty() && drew_) {
    // From the start of the frame that built and entered the scene to that frame on the screen:
    // the time a scene switch costs. A fade draws the old scene first, so its figure is only the
    // cost of building the new scene, not of its first drawing.
    // Split into the frames' updates up to the drawn one, its submission, and the swap with the
    // GPU's drawing of the frame.
    const double update = msBetween(switchStart_, drawStart_);
    const double submit = msBetween(drawStart_, drawEnd_), swap = msBetween(drawEnd_, shown);
    if (fadingTo_)
      engine::log(
          "desktop: %s began on the screen %.1f ms after the start of its frame (update %.1f, "
          "submission %.1f, swap %.1f)",
          sceneShown_.c_str(), msBetween(switchStart_, shown), update, submit, swap);
    else
      engine::log(
          "desktop: %s on the screen %.1f ms after the start of its frame (update %.1f, "
          "submission %.1f, swap %.1f)",
          sceneShown_.c_str(), msBetween(switchStart_, shown), update, submit, swap);
    sceneShown_.clear();
  }
  // A screenshot due no later than the quit is taken first (the quit comes after its frame).
  if (frames_ >= quitFrame_ && shotFrame_ > quitFrame_) quit_ = true;
}

bool Player::openSessionFiles() {
  if (!options_.injectFile.empty()) {
    auto bytes = engine::readFileBytes(options_.injectFile);
    if (!bytes) {
      std::fprintf(stderr, "pellowmarn: --inject: cannot read %s\n", options_.injectFile.c_str());
      return false;
    }
    InjectedInput in = parseInjectedInput(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!in.error.empty()) {
      std::fprintf(stderr, "pellowmarn: --inject %s: %s\n", options_.injectFile.c_str(),
                   in.error.c_str());
      return false;
    }
    injected_ = std::move(in.events);
  }
  if (!options_.recordFile.empty()) {
    if (!recordFile_.open(options_.recordFile)) {
      std::fprintf(stderr, "pellowmarn: --record: cannot write %s\n", options_.recordFile.c_str());
      return false;
    }
    recorder_ = std::make_unique<SessionRecorder>(
        [this](std::string_view line) { recordFile_.line(line); });
  }
  if (!options_.eventsFile.empty()) {
    if (!eventsFile_.open(options_.eventsFile)) {
      std::fprintf(stderr, "pellowmarn: --events: cannot write %s\n", options_.eventsFile.c_str());
      return false;
    }
    events_log_ = std::make_unique<platform::EventLog>(eventsFile_.file);
    events_log_->setClock([this] { return double(frames_) * kFrame; });
    previousSink_ = engine::setLogSink([this](std::string_view line) {
      events_log_->emit("log", {{"text", std::string(line)}});
      if (previousSink_)
        previousSink_(line);
      else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
  }
  return true;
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
  if (!openSessionFiles()) return options_.injectFile.empty() ? 1 : 2;
  if (!openWindow()) return 1;

  engine::seedRandom(options_.seed);
  engine::setAssetRoot(options_.assetsDir);
  std::error_code ec;
  if (!std::filesystem::exists(options_.assetsDir + "/.assetgen-index", ec))
    engine::log(
        "desktop: no generated asset pack in %s (build the `assets` target or pass "
        "--assets DIR)",
        options_.assetsDir.c_str());
  services_ = std::make_unique<DesktopServices>(options_, events_log_.get());
  engine::log("desktop: seed %llu%s, language \"%s\", assets %s, store %s",
              static_cast<unsigned long long>(options_.seed),
              options_.seedFromClock ? " (from the clock)" : "",
              services_->deviceLanguage().c_str(), options_.assetsDir.c_str(),
              options_.storeDir.c_str());
  engine::log("desktop: analytics %s%s%s", options_.analytics ? "on" : "off",
              options_.analyticsHost.empty() ? "" : ", host ", options_.analyticsHost.c_str());

  engine::Director& director = engine::Director::instance();
  director.renderHook = [this] {
    if (!renderFrame_) return;
    drawStart_ = Clock::now();
    engine::Renderer::instance().render();
    drawEnd_ = Clock::now();
    drew_ = true;
  };
  director.onSceneChanged = [this](engine::Scene* scene) {
    const std::string name = platform::screenClassOf(scene);
    // At the end of a fade the scene was built long before; only a plain switch is timed here.
    if (fadingTo_ == scene) {
      fadingTo_ = nullptr;
    } else {
      sceneShown_ = name;
      switchStart_ = stepStart_;
    }
    if (events_log_) events_log_->emit("scene", {{"name", name}});
  };
  director.onTransitionStarted = [this](float duration, engine::Scene* to) {
    // The incoming scene has just been built; the fade shows it from now on.
    const std::string name = platform::screenClassOf(to);
    sceneShown_ = "fade to " + name;
    switchStart_ = stepStart_;
    fadingTo_ = to;
    if (events_log_)
      events_log_->emit("transition",
                        {{"kind", "fade"}, {"duration", platform::round4(duration)}, {"to", name}});
  };
  updateSurface();
  if (recorder_) {
    std::vector<std::string> comments = {
        "A desktop session of Pellow Marn; it plays again with",
        "  build/pellowmarn-headless --script " + options_.recordFile +
            (options_.example.empty() ? "" : " --example " + options_.example)};
    if (options_.analytics)
      comments.push_back(
          "Analytics was on: the answers to its requests came from the network, and the replay "
          "has none.");
    recorder_->begin(options_.seed, services_->deviceLanguage(), drawableW_, drawableH_, comments,
                     services_->storeAtStart());
  }
  if (!rendererInitEntry(drawableW_, drawableH_)) {
    std::fprintf(stderr, "pellowmarn: the GL ES 2 renderer could not be initialised\n");
    return 1;
  }
  engine::log("desktop: %s window %dx%d, drawable %dx%d, GL %s", SDL_GetCurrentVideoDriver(),
              options_.windowWidth, options_.windowHeight, drawableW_, drawableH_,
              engine::Renderer::instance().glDescription().c_str());

  lastTick_ = Clock::now();
  owed_ = kFrame;  // the first frame is due at once
  SDL_Event e;
  while (!quit_) {
    const Clock::time_point turnStart = Clock::now();
    pushInjected();
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) break;
    owed_ += std::min(secondsBetween(lastTick_, turnStart), kMaxCatchUpFrames * kFrame);
    lastTick_ = turnStart;
    int64_t due = static_cast<int64_t>((owed_ + kEarly) / kFrame);
    if (due > kMaxCatchUpFrames) {
      // Too far behind: the rest is dropped, the game goes on from where it was.
      due = kMaxCatchUpFrames;
      owed_ = due * kFrame;
    }
    due = std::min(due, std::max<int64_t>(lastFrameOfTurn() - frames_, 0));
    if (due > 0) {
      owed_ -= double(due) * kFrame;
      runFrames(due);
    } else if (nextInjected_ < injected_.size() && injected_[nextInjected_].frame <= frames_ + 1) {
      // Injected input for the next frame: push it in the next turn without waiting.
    } else {
      // Nothing owed yet: wait for the next frame's time, or an event.
      double wait = std::max(0.0, kFrame - owed_ - kEarly);
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    }
  }
  endSession();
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
