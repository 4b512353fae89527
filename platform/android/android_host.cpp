/*
 * Builds and runs the game on the host's drawing thread and carries events from other threads over
 * to it. Settings gather under a mutex until the first renderer init with a valid size copies
 * them, builds the services and then runs the application; after that a render call advances the
 * director by one clock step. Touches, the back key and host callbacks become tasks in the
 * director's queue, so they reach the game on the engine thread. Pause and resume use that queue
 * too, unless they are already on that thread.
 */
#include "platform/android/android_host.h"

#include <EGL/egl.h>

#include <cmath>
#include <utility>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "platform/common/curl_http_client.h"
#include "platform/common/file_user_defaults.h"

namespace android_platform {

using engine::Director;
using engine::InputEvent;

namespace {

const char* phaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began:
      return "begin";
    case engine::TouchPhase::Moved:
      return "move";
    case engine::TouchPhase::Ended:
      return "end";
    case engine::TouchPhase::Cancelled:
      return "cancel";
  }
  return "?";
}

// The task that a host call becomes: it runs on the engine thread at the start of a frame.
void postToGame(const char* name, std::string text) {
  // The text is moved into the task, but the name is captured as a bare pointer, so it must
  // outlive the task; the callers here pass string literals.
  Director::instance().tasks().post(
      [name, text = std::move(text)] { engine::HostCalls::deliver(name, text); });
}

uint64_t clockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

bool glContextCurrent() {
  return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

// Only the factories are kept here; the services and the application are made in the first
// renderer init with a valid size.
AndroidHost::AndroidHost(Backends backends) : backends_(std::move(backends)) {}

// Teardown goes from the users to the things used: drawing is unhooked, posted tasks run while the
// application they may call still exists, and the services are destroyed last. Lifecycle tasks
// capture this host's pointer, so the queue has to be emptied before the members go.
AndroidHost::~AndroidHost() {
  Director& director = Director::instance();
  director.renderHook = nullptr;
  // Tasks posted for this host (lifecycle, callbacks) run before it goes.
  director.tasks().runPending();
  director.reset();
  app_.reset();
  // The cast holds because startServices() alone fills http_, with a CurlHttpClient. Shutdown
  // comes before the draining loop so that completions left in the queue are run there; the loop
  // ends at the first round that runs nothing, or after 16 rounds if tasks keep posting new ones.
  if (http_) static_cast<platform::CurlHttpClient*>(http_.get())->shutdown();
  // Completions of requests still in flight and messages still queued.
  for (int round = 0; round < 16 && director.tasks().runPending() > 0; ++round) {
  }
  director.reset();
  if (store_) store_->flush();
  // The global table holds raw pointers to this host's objects, so it is emptied before they are
  // destroyed; a host that never launched installed nothing and leaves the table alone.
  if (launched_) {
    engine::services() = engine::Services{};
  }
  http_.reset();
  bridge_.reset();
  audio_.reset();
  device_.reset();
  store_.reset();
}

// --- settings ---

void AndroidHost::setStorageDir(std::string directory) {
  std::lock_guard lock(settingsMutex_);
  settings_.storageDir = directory.empty() ? "." : std::move(directory);
}

void AndroidHost::setAssetDir(std::string directory) {
  std::lock_guard lock(settingsMutex_);
  settings_.assetDir = std::move(directory);
}

void AndroidHost::setDeviceLanguage(std::string code) {
  std::lock_guard lock(settingsMutex_);
  settings_.deviceLanguage = std::move(code);
}

void AndroidHost::setAnalytics(bool enabled, std::string host) {
  std::lock_guard lock(settingsMutex_);
  settings_.analytics = enabled;
  settings_.analyticsHost = std::move(host);
}

void AndroidHost::setRandomSeed(uint64_t seed) {
  std::lock_guard lock(settingsMutex_);
  settings_.seed = seed;
}

void AndroidHost::setFixedStep(float seconds) {
  clock_.setFixedStep(seconds);
}

// --- the engine thread ---

void AndroidHost::markEngineThread() {
  engineThread_.store(std::this_thread::get_id());
}

bool AndroidHost::onEngineThread() const {
  return engineThread_.load() == std::this_thread::get_id();
}

void AndroidHost::startServices() {
  Settings s;
  {
    // Copied under the lock so that setters on other threads wait only for the copy, not for the
    // services built below.
    std::lock_guard lock(settingsMutex_);
    s = settings_;
  }
  Director& director = Director::instance();
  // The optional is tested, not its value, so a seed of 0 set by the host is used as given.
  engine::seedRandom(s.seed ? *s.seed : clockSeed());
  if (!s.assetDir.empty()) engine::setAssetRoot(s.assetDir);

  store_ = std::make_unique<platform::FileUserDefaults>(s.storageDir);
  http_ = std::make_unique<platform::CurlHttpClient>(director.tasks());
  bridge_ = std::make_unique<engine::MessageBridge>(director.tasks());
  if (backends_.makeDevice) device_ = backends_.makeDevice(s.deviceLanguage);
  if (backends_.makeAudio) audio_ = backends_.makeAudio();
  engine::services() = engine::Services{.store = store_.get(),
                                        .audio = audio_.get(),
                                        .http = http_.get(),
                                        .bridge = bridge_.get(),
                                        .device = device_.get()};
  engine::log("android: settings in %s, assets in %s, device language \"%s\"%s",
              s.storageDir.c_str(), engine::assetRoot().c_str(),
              device_ ? device_->deviceLanguage().c_str() : "", device_ ? "" : " (no device)");
}

void AndroidHost::rendererInit(int width, int height) {
  markEngineThread();
  // A rejected size returns before launched_ is set, so the next init with a real size still does
  // the full launch.
  if (width <= 0 || height <= 0) {
    engine::log("android: renderer init with a %dx%d surface; ignored", width, height);
    return;
  }
  Director& director = Director::instance();
  engine::Renderer& renderer = engine::Renderer::instance();
  const bool gl = glContextCurrent();
  const engine::Size size{static_cast<float>(width), static_cast<float>(height)};

  if (launched_) {
    // The GL context was lost and made again: GL state is rebuilt, the game goes on.
    if (director.getFrameSize().width != size.width ||
        director.getFrameSize().height != size.height)
      director.setFrameSize(size.width, size.height);
    if (!gl) {
      engine::log(
          "android: renderer init %dx%d again without a current GL context; nothing to "
          "rebuild",
          width, height);
    } else if (renderer.init(width, height)) {
      engine::log("android: renderer init %dx%d again: GL state rebuilt, the scene kept", width,
                  height);
    }
    return;
  }

  // Set before the application exists and kept even if none is made, so a later init takes the
  // rebuild branch above and does not launch again.
  launched_ = true;
  director.setFrameSize(size.width, size.height);
  if (gl) {
    renderer.init(width, height);
  } else {
    engine::log("android: no GL context is current; the game runs without drawing");
  }
  director.renderHook = [] {
    engine::Renderer& r = engine::Renderer::instance();
    // Both conditions are tested each time the hook runs, since the context can be absent at
    // launch or go away later while frames keep running.
    if (r.isInitialized() && glContextCurrent()) r.render();
  };
  startServices();
  clock_.start(FrameClock::Clock::now());
  if (backends_.makeApplication) {
    Settings s;
    {
      std::lock_guard lock(settingsMutex_);
      s = settings_;
    }
    app_ = backends_.makeApplication({s.analyticsHost, s.analytics});
  }
  if (!app_) {
    engine::log("android: there is no application to run");
    return;
  }
  if (!app_->run()) engine::log("android: the application did not finish launching");
}

void AndroidHost::resize(int width, int height) {
  markEngineThread();
  if (width <= 0 || height <= 0) {
    engine::log("android: surface size %dx%d ignored", width, height);
    return;
  }
  Director::instance().setFrameSize(static_cast<float>(width), static_cast<float>(height));
  engine::Renderer& renderer = engine::Renderer::instance();
  if (renderer.isInitialized() && glContextCurrent()) renderer.setSurfaceSize(width, height);
}

void AndroidHost::render() {
  if (!launched_) {
    if (!renderBeforeInitLogged_)
      engine::log("android: a frame before the renderer init; nothing to run yet");
    renderBeforeInitLogged_ = true;
    return;
  }
  markEngineThread();
  Director::instance().mainLoop(clock_.nextStep(FrameClock::Clock::now()));
}

// --- any thread ---

void AndroidHost::touches(engine::TouchPhase phase, std::vector<TouchPoint> points) {
  if (points.empty()) {
    engine::log("android: touch %s without touches; dropped", phaseName(phase));
    return;
  }
  InputEvent event;
  event.kind = InputEvent::Kind::Touch;
  event.phase = phase;
  event.points.reserve(points.size());
  for (const TouchPoint& p : points) {
    // One bad point drops the whole event, the good points included, and nothing is queued.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      engine::log("android: touch %s with a point that is not a number; dropped", phaseName(phase));
      return;
    }
    event.points.push_back({p.id, {p.x, p.y}});
  }
  Director::instance().tasks().post(
      [event = std::move(event)]() mutable { Director::instance().queueInput(std::move(event)); });
}

bool AndroidHost::keyDown(int keyCode) {
  if (keyCode != kKeyBack) return false;
  Director::instance().tasks().post([] {
    InputEvent event;
    event.kind = InputEvent::Kind::BackKey;
    Director::instance().queueInput(std::move(event));
  });
  return true;
}

void AndroidHost::lifecycle(bool foreground) {
  auto run = [this, foreground] {
    // Without an application the call is dropped before inBackground_ changes, so an early pause
    // is not remembered.
    engine::Application* app = engine::Application::instance();
    if (!app) {
      engine::log("android: %s before the application started; ignored",
                  foreground ? "resume" : "pause");
      return;
    }
    // inBackground_ starts false, so a first resume compares true with true and returns, while a
    // first pause compares false with true and goes on to set the flag.
    if (foreground == !inBackground_) return;  // already there
    inBackground_ = !foreground;
    if (foreground)
      app->applicationWillEnterForeground();
    else
      app->applicationDidEnterBackground();
  };
  // launched_ is needed besides the thread test, because an init with a rejected size marks the
  // engine thread without launching.
  if (launched_ && onEngineThread())
    run();
  else
    Director::instance().tasks().post(std::move(run));
}

void AndroidHost::pause() {
  lifecycle(false);
}
void AndroidHost::resume() {
  lifecycle(true);
}

void AndroidHost::scaleMyView(std::string text) {
  postToGame("ScaleMyView", std::move(text));
}

void AndroidHost::adColonyAdAvailable() {
  postToGame("isAdColonyAdAvailable", {});
}

void AndroidHost::adColonyVideoShown() {
  postToGame("AdColonyVideoShown", {});
}

void AndroidHost::message(std::string json) {
  postToGame("message", std::move(json));
}

}  // namespace android_platform
