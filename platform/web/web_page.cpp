/*
 * Runs the game in a browser tab at a fixed step of 60 frames a second. The browser's animation
 * callback reaches tick(), which turns elapsed time into a number of due frames; each passes
 * through step(), where play-through gestures and queued input go to the director before its main
 * loop runs. Input callbacks only add to that queue, except that hiding the tab also runs a frame
 * at once. A single Page holds the state, and startPage() sets the global pointer to it before
 * registering callbacks. The exported functions at the end use the same object and tolerate its
 * absence.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/host_bridge.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"
#include "game/game_install.h"
#include "platform/common/event_log.h"
#include "platform/common/gesture_player.h"
#include "platform/common/input_mapping.h"
#include "platform/common/json_values.h"
#include "platform/common/scene_dump.h"

namespace web {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// A frame is run this much before its time has fully come, so that a display refreshing at about
// 60 Hz gets one frame per refresh instead of none, then two.
constexpr double kEarly = 0.002;
constexpr const char* kCanvas = "#canvas";
constexpr size_t kKeptFrameTimes = 36000;

// Rounds to the nearest frame: 0.05 s is 3 frames, 0.01 s is 1, and 0.008 s is 0.
int64_t framesIn(double seconds) {
  return static_cast<int64_t>(std::llround(seconds * 60.0));
}

// clang-format off
EM_JS(void, pm_console, (const char* text), { console.log(UTF8ToString(text)); });
// UTF8ToString makes JavaScript strings of both arguments, so the pointers need to live only for
// this call.
EM_JS(void, pm_host_call, (const char* method, const char* arg), {
  Module.pm.hostCall(UTF8ToString(method), UTF8ToString(arg));
});
EM_JS(void, pm_first_frame, (double ms), { Module.pmFirstFrame(ms); });
// clang-format on

// The game's host calls: logged, written as `host` events, and handed to window.pellowmarnHost
// when the host page set one.
class PageHostBridge : public HostBridge {
 public:
  // Keeps a reference, so the event log must outlive the bridge.
  explicit PageHostBridge(platform::EventLog& events) : events_(events) {}
  void call(const std::string& method, const std::string& arg) override {
    nlohmann::json fields = {{"call", method}};
    // A call without an argument gets no "arg" field at all, rather than an empty one.
    if (!arg.empty()) fields["arg"] = arg;
    events_.emit("host", std::move(fields));
    // Page's log sink turns this line into a "log" event as well, which follows the "host" event.
    engine::log("[host] %s%s%s", method.c_str(), arg.empty() ? "" : " ", arg.c_str());
    pm_host_call(method.c_str(), arg.c_str());
  }

 private:
  platform::EventLog& events_;
};

class Page;

// What a play-through sees of the page: the running scene, the frame clock, and the gestures it
// queues, which reach the game one input event per frame.
class PagePlay final : public engine::PlayContext {
 public:
  // frames is a reference to the page's live counter, so now() moves on without being updated.
  // started_ is a copied value, which makes elapsed() count from the creation of this object.
  PagePlay(const int64_t& frames, platform::GesturePlayer& gestures)
      : frames_(frames), gestures_(gestures), started_(double(frames) * kFrame) {}

  // Game time, not wall time: after 90 frames it is 1.5 s, however long they took to run.
  double now() const override { return double(frames_) * kFrame; }
  double elapsed() const override { return now() - started_; }
  engine::Scene* scene() const override { return engine::Director::instance().getRunningScene(); }
  engine::Node* screen() const override { return platform::screenNodeOf(scene()); }
  void tap(engine::Vec2 point) override { gestures_.tap(point); }
  void drag(engine::Vec2 from, engine::Vec2 to, double seconds) override {
    gestures_.drag(from, to, framesIn(seconds));
  }
  void pause(double seconds) override { gestures_.pause(framesIn(seconds)); }
  void back() override { gestures_.back(); }
  bool idle() const override { return gestures_.idle(); }
  void touchDown(int id, engine::Vec2 point) override {
    gestures_.touch(engine::TouchPhase::Began, id, point);
  }
  void touchMove(int id, engine::Vec2 point) override {
    gestures_.touch(engine::TouchPhase::Moved, id, point);
  }
  void touchUp(int id, engine::Vec2 point) override {
    gestures_.touch(engine::TouchPhase::Ended, id, point);
  }

 private:
  const int64_t& frames_;
  platform::GesturePlayer& gestures_;
  double started_;
};

// One drawn frame: the time spent in the director's main loop, and the screen class running when
// it ended.
struct FrameTime {
  std::string screen;
  double ms;
};

class Page {
 public:
  explicit Page(const PageStart& start) : start_(start), events_(nullptr), holdAt_(start.holdAt) {}

  bool start();
  void tick();

  // --- input ---
  bool touch(int type, const EmscriptenTouchEvent& e);
  bool mouse(int type, const EmscriptenMouseEvent& e);
  bool key(const EmscriptenKeyboardEvent& e);
  void visibility(bool hidden);
  void contextLost();
  void contextRestored();

  // --- page hooks ---
  std::string autoplay();
  bool gotoScreen(const std::string& name);
  std::string eventsSince(size_t first) const;
  int64_t frames() const { return frames_; }
  void holdAt(int64_t frame) { holdAt_ = frame; }
  std::string takeFrameTimes();
  std::string runningScreen() const {
    return platform::screenClassOf(engine::Director::instance().getRunningScene());
  }

 private:
  bool makeContext();
  bool rendererInitEntry();
  void updateSurface();
  void runFrames(int64_t count);
  void step(bool render);
  void startPlayThrough();

  PageStart start_;
  // Declared before services_ and host_, which are built with it, so it is destroyed after them.
  platform::EventLog events_;
  std::unique_ptr<WebServices> services_;
  std::unique_ptr<PageHostBridge> host_;
  std::unique_ptr<engine::Application> app_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  bool contextLost_ = false;
  // Stays true when the WebGL context is lost; this is how rendererInitEntry() tells a restored
  // context from the first start.
  bool appStarted_ = false;

  platform::InputMapper input_;
  // Input gathered between frames. The next step() hands all of it to the director and empties it.
  platform::InputMapper::Events queued_;
  int surfaceW_ = 0, surfaceH_ = 0;

  int64_t frames_ = 0;
  // Game seconds due but not yet run. It may go slightly negative, because frames may run early
  // and hiding the tab takes one in advance.
  double owed_ = kFrame;  // the first frame is due at once
  double lastTick_ = -1;
  int64_t holdAt_ = 0;
  // renderFrame_ is step()'s request to the render hook; drew_ is the hook's answer that it did
  // render.
  bool renderFrame_ = false;
  bool drew_ = false;
  bool firstDrawn_ = false;
  std::vector<FrameTime> frameTimes_;

  platform::GesturePlayer gestures_;
  std::unique_ptr<engine::PlayThrough> play_;
  std::unique_ptr<PagePlay> playContext_;
  std::string playScreen_;
  // The second counter is a copy of the first, taken when a play-through starts. Once they differ,
  // the scene it was started for has changed.
  uint64_t sceneChanges_ = 0, playSceneChanges_ = 0;
};

bool Page::makeContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // WebGL 1 corresponds to OpenGL ES 2, the level the renderer is started for.
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  // As the desktop window: no alpha channel, no depth, stencil or multisampling.
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.premultipliedAlpha = true;
  attributes.preserveDrawingBuffer = false;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  // Failure is reported as zero or a negative error code, not as a null pointer.
  if (context_ <= 0) {
    engine::log("web: no WebGL context on %s (error %d)", kCanvas, int(context_));
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  return true;
}

// The host's renderer-init entry: the first call sets the frame size, initialises the renderer and
// makes and runs the application; a later one (the context came back) only initialises the
// renderer again, and the scene carries on untouched.
bool Page::rendererInitEntry() {
  engine::Renderer& renderer = engine::Renderer::instance();
  if (!appStarted_) {
    // The order matters: frame size and renderer come first, and the host bridge is in place
    // before the application runs, so host calls made during launch reach the page.
    engine::Director::instance().setFrameSize(float(surfaceW_), float(surfaceH_));
    if (!renderer.init(surfaceW_, surfaceH_)) return false;
    host_ = std::make_unique<PageHostBridge>(events_);
    setHostBridge(host_.get());
    installGame();
    app_ = createGameApp({start_.options.analyticsHost, start_.options.analytics});
    appStarted_ = true;
    // A failed launch is only logged. The function still returns true, since its result speaks for
    // the renderer.
    if (app_ && !app_->run()) engine::log("web: the application did not finish launching");
    return true;
  }
  return renderer.init(surfaceW_, surfaceH_);
}

// The drawing surface is the canvas's CSS size times the pixel ratio: 800x600 at 1.5 gives
// 1200x900. The lower bound of 1 covers a canvas that is not laid out yet.
void Page::updateSurface() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = std::max(1, int(std::lround(cssW * ratio)));
  const int h = std::max(1, int(std::lround(cssH * ratio)));
  // Set before the early return: 400 CSS pixels at ratio 2 and 800 at ratio 1 give the same
  // surface but map input differently.
  input_.setSurface(
      {std::max(1, int(std::lround(cssW))), std::max(1, int(std::lround(cssH))), w, h});
  if (w == surfaceW_ && h == surfaceH_) return;
  // Zero can only mean that no size was ever set, because w is at least 1.
  const bool first = surfaceW_ == 0;
  surfaceW_ = w;
  surfaceH_ = h;
  // Assigning a canvas size clears its contents, so this is reached only when the size really
  // changed.
  emscripten_set_canvas_element_size(kCanvas, w, h);
  if (first) return;  // the renderer-init entry sets the first size
  engine::Director::instance().setFrameSize(float(w), float(h));
  engine::Renderer::instance().setSurfaceSize(w, h);
}

// Sets things up in order of need: clock and log sink before the first log line, director hooks
// before the application can show a scene, the seed before game code runs, and the surface size
// before the renderer. After a false return, startPage() registers no callbacks.
bool Page::start() {
  events_.setClock([this] { return double(frames_) * kFrame; });
  events_.setKeepInMemory(start_.keepEvents);
  engine::setLogSink([this](std::string_view line) {
    events_.emit("log", {{"text", std::string(line)}});
    // A string_view need not end in a zero byte, and the console call needs one that does.
    const std::string text(line);
    pm_console(text.c_str());
  });

  engine::Director& director = engine::Director::instance();
  director.reset();
  director.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
  director.renderHook = [this] {
    // Catch-up frames run the game without drawing, and so does every frame while the context is
    // lost.
    if (!renderFrame_ || contextLost_) return;
    engine::Renderer::instance().render();
    drew_ = true;
  };
  director.onSceneChanged = [this](engine::Scene* scene) {
    ++sceneChanges_;
    platform::emitSceneEvent(events_, scene);
  };
  director.onTransitionStarted = [this](float duration, engine::Scene* to) {
    platform::emitTransitionEvent(events_, duration, to);
  };

  engine::seedRandom(start_.options.seed);
  engine::setAssetRoot("/assets");
  services_ = std::make_unique<WebServices>(start_.options, events_);
  engine::log("web: seed %llu, language \"%s\", analytics %s%s%s",
              static_cast<unsigned long long>(start_.options.seed),
              services_->deviceLanguage().c_str(), start_.options.analytics ? "on" : "off",
              start_.options.analyticsHost.empty() ? "" : ", host ",
              start_.options.analyticsHost.c_str());

  if (!makeContext()) return false;
  updateSurface();
  if (!rendererInitEntry()) {
    engine::log("web: the GL ES 2 renderer could not be initialised on WebGL");
    return false;
  }
  engine::log("web: canvas %dx%d, GL %s", surfaceW_, surfaceH_,
              engine::Renderer::instance().glDescription().c_str());
  return true;
}

// Does nothing without a running scene, a registered factory or a play-through from that factory.
// With autoplayAll, step() calls it again each frame until one starts.
void Page::startPlayThrough() {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  const std::string name = platform::screenClassOf(scene);
  const engine::AutoplayRegistry::Factory* factory = engine::AutoplayRegistry::find(name);
  if (!factory) return;
  play_ = (*factory)();
  if (!play_) return;
  playContext_ = std::make_unique<PagePlay>(frames_, gestures_);
  playScreen_ = name;
  playSceneChanges_ = sceneChanges_;
  engine::log("web: the play-through of %s starts", name.c_str());
}

std::string Page::autoplay() {
  // A second request while one is running does not restart it; it returns the same screen name.
  if (play_) return playScreen_;
  startPlayThrough();
  return play_ ? playScreen_ : std::string();
}

// The runner's `goto`: the new scene takes over at the end of the next frame.
bool Page::gotoScreen(const std::string& name) {
  const engine::ScreenRegistry::Factory* factory = engine::ScreenRegistry::find(name);
  if (!factory) {
    engine::log("web: goto: no screen class %s", name.c_str());
    return false;
  }
  engine::Ptr<engine::Scene> scene = (*factory)();
  if (!scene) return false;
  engine::Director::instance().replaceScene(scene);
  return true;
}

void Page::step(bool render) {
  engine::Director& director = engine::Director::instance();
  // Counted first, so events and play-throughs in this frame see its own number, 1 for the first.
  ++frames_;
  // A scene change in an earlier frame ends the play-through, and its remaining gestures are
  // cancelled so that they do not carry on into the new scene.
  if (play_ && playSceneChanges_ != sceneChanges_) {
    play_.reset();
    playContext_.reset();
    gestures_.cancelAll(director);
  }
  // Comes after the reset above, so the new screen's play-through can start in this same frame.
  if (!play_ && start_.autoplayAll) startPlayThrough();
  if (play_) {
    play_->step(*playContext_);
    gestures_.feed(director);
  }
  // Emptied at once, so when several frames run in a row only the first one receives this input.
  for (engine::InputEvent& e : queued_) director.queueInput(std::move(e));
  queued_.clear();
  renderFrame_ = render;
  const double before = emscripten_get_now();
  director.mainLoop(float(kFrame));
  // A frame that did not draw, for instance while the context is lost, leaves no timing.
  if (render && drew_) {
    // Ten minutes of frames at most, for a page hook that nobody reads.
    if (frameTimes_.size() >= kKeptFrameTimes)
      frameTimes_.erase(frameTimes_.begin(), frameTimes_.begin() + kKeptFrameTimes / 2);
    frameTimes_.push_back({runningScreen(), emscripten_get_now() - before});
  }
}

void Page::runFrames(int64_t count) {
  updateSurface();
  drew_ = false;
  // Only the last frame of a batch is drawn: with three due, two advance the game unseen and the
  // third renders.
  for (int64_t i = 0; i < count; ++i) step(i + 1 == count);
  if (drew_ && !firstDrawn_) {
    firstDrawn_ = true;
    const double now = emscripten_get_now();
    engine::log("web: first frame after %.0f ms (%.0f ms after main)", now,
                now - start_.pageTimeAtMain);
    pm_first_frame(now);
  }
}

void Page::tick() {
  const double now = emscripten_get_now() / 1000.0;
  // The first tick adds no elapsed time; the frame owed from the start makes it run one anyway.
  if (lastTick_ < 0) lastTick_ = now;
  // The cap keeps a long gap between ticks, such as a hidden tab, from turning into a burst of
  // frames.
  owed_ += std::min(now - lastTick_, kMaxCatchUpFrames * kFrame);
  lastTick_ = now;
  // With 0.015 s owed, adding 0.002 gives 0.017, which is one frame; owed_ then drops to about
  // -0.0017 and the next frame comes correspondingly later.
  int64_t due = static_cast<int64_t>((owed_ + kEarly) / kFrame);
  if (due > kMaxCatchUpFrames) {
    due = kMaxCatchUpFrames;
    // Time beyond the limit is dropped; once the batch is subtracted below, nothing is owed.
    owed_ = double(due) * kFrame;
  }
  // Held at 100 with 98 frames run, 4 due frames become 2. A hold on a frame already passed gives
  // 0.
  if (holdAt_ > 0) due = std::min(due, std::max<int64_t>(holdAt_ - frames_, 0));
  if (due <= 0) {
    if (holdAt_ > 0) owed_ = 0;  // held: time does not pile up
    return;
  }
  owed_ -= double(due) * kFrame;
  runFrames(due);
}

bool Page::touch(int type, const EmscriptenTouchEvent& e) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
    // A cancel ends every touch, not just the ones marked as changed.
    input_.cancelAll(queued_);
    return true;
  }
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // The event also lists fingers that did nothing; passing them on would press or lift them
    // again.
    if (!t.isChanged) continue;
    // Positions become fractions of the canvas: 256 on a width of 1024 is 0.25. A canvas without
    // size gives 0 instead of a division by zero.
    const float nx = cssW > 0 ? float(double(t.targetX) / cssW) : 0;
    const float ny = cssH > 0 ? float(double(t.targetY) / cssH) : 0;
    const int64_t finger = int64_t(t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input_.fingerDown(finger, nx, ny, queued_);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) input_.fingerMoved(finger, nx, ny, queued_);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) input_.fingerUp(finger, nx, ny, queued_);
  }
  return true;  // no mouse events made up from the touches
}

bool Page::mouse(int type, const EmscriptenMouseEvent& e) {
  // Only the left button presses and releases. Moves pass whatever the button field says.
  if (e.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
  // The canvas fills the window from its top-left corner: client and canvas points are one.
  const float x = float(e.clientX), y = float(e.clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input_.mouseDown(x, y, queued_);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) input_.mouseMoved(x, y, queued_);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) input_.mouseUp(x, y, queued_);
  // Presses and releases are kept from the browser's default handling; moves are left to it.
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

bool Page::key(const EmscriptenKeyboardEvent& e) {
  if (std::strcmp(e.key, "Escape") != 0 && std::strcmp(e.key, "Backspace") != 0) return false;
  // Auto-repeat is swallowed, so holding the key gives a single back event.
  if (!e.repeat) input_.backKey(queued_);
  return true;  // Backspace does not leave the page
}

void Page::visibility(bool hidden) {
  input_.windowChanged(hidden ? platform::InputMapper::WindowChange::Minimized
                              : platform::InputMapper::WindowChange::Restored,
                       queued_);
  // A hidden tab may be discarded without further notice, so the settings are written out now.
  if (hidden && engine::services().store) engine::services().store->flush();
  if (hidden) {
    // A hidden tab gets no animation frames: the background event runs in a frame of its own,
    // taken from the time owed.
    owed_ -= kFrame;
    runFrames(1);
  }
}

// Only sets a flag: frames and game time go on, and the render hook skips drawing until the
// context is back.
void Page::contextLost() {
  engine::log("web: the WebGL context was lost");
  contextLost_ = true;
}

void Page::contextRestored() {
  contextLost_ = false;
  engine::log("web: renderer init %dx%d: the WebGL context was restored", surfaceW_, surfaceH_);
  // The same handle serves again, but it must be current before the renderer issues any GL call.
  emscripten_webgl_make_context_current(context_);
  if (!rendererInitEntry()) engine::log("web: the renderer could not be initialised again");
}

std::string Page::eventsSince(size_t first) const {
  std::string out;
  const auto& all = events_.events();
  for (size_t i = first; i < all.size(); ++i) {
    // The replace handler substitutes invalid UTF-8; the default one would throw. An index past
    // the end gives an empty string.
    out += all[i].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += '\n';
  }
  return out;
}

std::string Page::takeFrameTimes() {
  nlohmann::json out = nlohmann::json::array();
  for (const FrameTime& f : frameTimes_) out.push_back({{"screen", f.screen}, {"ms", f.ms}});
  // Reading also clears, so each timing is handed out once.
  frameTimes_.clear();
  return out.dump();
}

// Null until startPage() runs. The exported functions check for that; the callbacks need not, as
// they are registered later.
Page* thePage = nullptr;

// In this and the other callbacks, returning true stops the browser's default action.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  return thePage->touch(type, *e);
}
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  return thePage->mouse(type, *e);
}
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
  return thePage->key(*e);
}
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  thePage->visibility(e->hidden);
  return false;
}
EM_BOOL onContextLost(int, const void*, void*) {
  thePage->contextLost();
  return true;  // lets the browser restore it
}
EM_BOOL onContextRestored(int, const void*, void*) {
  thePage->contextRestored();
  return true;
}

// The copy includes the terminator and comes from malloc, so the page's JavaScript has to free it.
char* newCString(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

bool startPage(const PageStart& start) {
  // Static, because callbacks go on using the page after this function and main() have returned.
  static Page page(start);
  thePage = &page;
  if (!page.start()) return false;
  emscripten_set_touchstart_callback(kCanvas, nullptr, true, onTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, true, onTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, true, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, true, onTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, true, onMouse);
  // Moves and releases are heard on the whole document, so a drag that leaves the canvas still
  // continues and ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, onKey);
  emscripten_set_visibilitychange_callback(nullptr, true, onVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, true, onContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, true, onContextRestored);
  // 0 ties the loop to the browser's animation frames. The false lets this call return instead of
  // simulating an endless loop.
  emscripten_set_main_loop([] { thePage->tick(); }, 0, false);
  return true;
}

}  // namespace web

// --- page hooks (window.pellowmarn in index.html) ---

extern "C" {

// The running screen's play-through starts; returns the screen's class, empty when it has none.
EMSCRIPTEN_KEEPALIVE char* pm_page_autoplay() {
  return web::thePage ? web::newCString(web::thePage->autoplay()) : nullptr;
}

// The kept events from index `first` on, one JSON object per line.
EMSCRIPTEN_KEEPALIVE char* pm_page_events(int first) {
  // A negative index is raised to 0; converted directly, it would become huge and select no
  // events.
  return web::thePage ? web::newCString(web::thePage->eventsSince(size_t(std::max(first, 0))))
                      : nullptr;
}

// Replaces the running scene with a new scene of the screen class `name` (the runner's `goto`).
EMSCRIPTEN_KEEPALIVE int pm_page_goto(const char* name) {
  return web::thePage && name && web::thePage->gotoScreen(name) ? 1 : 0;
}

// A double reaches JavaScript as a plain number and holds whole frame counts exactly up to 2^53.
EMSCRIPTEN_KEEPALIVE double pm_page_frames() {
  return web::thePage ? double(web::thePage->frames()) : 0;
}

// The loop runs no frame beyond `frame` (0: it runs freely again).
EMSCRIPTEN_KEEPALIVE void pm_page_hold(double frame) {
  if (web::thePage) web::thePage->holdAt(int64_t(frame));
}

// The work of each drawn frame since the last call, as JSON: [{screen, ms}, ...].
EMSCRIPTEN_KEEPALIVE char* pm_page_frame_times() {
  return web::thePage ? web::newCString(web::thePage->takeFrameTimes()) : nullptr;
}

EMSCRIPTEN_KEEPALIVE char* pm_page_screen() {
  return web::thePage ? web::newCString(web::thePage->runningScreen()) : nullptr;
}

}  // extern "C"
