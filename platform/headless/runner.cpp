/*
 * Drives an application on a virtual clock, with script commands or a play-through as its input.
 * start() installs the services, seeds the random numbers and launches the application; execute()
 * then turns each command into queued input, gestures, posted tasks or a scene change. Time moves
 * in frame() alone, which counts the frame and runs the director's main loop. The first failure
 * fixes status_, and later commands are refused. finish() takes everything down again in
 * dependency order. The director, the service table and the log sink belong to the whole process,
 * so one run must be finished before the next one starts.
 */
#include "platform/headless/runner.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

#include "engine/base/files.h"
#include "engine/base/large_blocks.h"
#include "engine/base/random.h"
#include "engine/core/registry.h"
#include "engine/render/gl_extensions.h"
#include "engine/services/services.h"
#include "platform/common/recording_audio.h"
#include "platform/common/recording_device.h"
#include "platform/common/recording_http.h"
#include "platform/common/recording_store.h"
#include "platform/common/scene_dump.h"
#include "platform/headless/offscreen.h"

#include "platform/common/curl_http_client.h"
#include "platform/common/file_user_defaults.h"
#include "platform/common/worker_threads.h"

namespace headless {

using engine::Director;
using engine::InputEvent;
using engine::TouchPhase;
using engine::Vec2;

namespace {

Vec2 designPoint(const ScriptPoint& p) {
  return {float(p.x), float(p.y)};
}

// Output beyond 511 characters is cut, since vsnprintf keeps the last byte of the buffer for the
// terminator. The attribute makes the compiler check the arguments against the format string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// The text of an error event: line number, command name and problem, then the quoted source line
// when the command has one.
std::string lineText(const Command& c, const std::string& problem) {
  std::string text = "line " + std::to_string(c.line) + ": " + commandName(c.kind) + ": " + problem;
  if (!c.source.empty()) text += " (in " + headless::quoted(c.source) + ")";
  return text;
}

}  // namespace

// --- the play-through's view of the run ---

class Runner::Play final : public engine::PlayContext {
 public:
  // Elapsed time counts from the construction of this context, in frames run and not in real time,
  // so a play-through behaves the same however fast the machine is.
  explicit Play(Runner& runner) : runner_(runner), started_(runner.now()) {}

  double now() const override { return runner_.now(); }
  double elapsed() const override { return runner_.now() - started_; }
  engine::Scene* scene() const override { return Director::instance().getRunningScene(); }
  engine::Node* screen() const override { return platform::screenNodeOf(scene()); }

  // The gesture calls only fill the runner's gesture player. playFrames() feeds it to the director
  // after each step, so a play-through never runs a frame itself and can ask idle() whether its
  // last gesture is through.
  void tap(Vec2 point) override { runner_.gestures_.tap(point); }
  void drag(Vec2 from, Vec2 to, double seconds) override {
    runner_.gestures_.drag(from, to, framesIn(seconds));
  }
  void pause(double seconds) override { runner_.gestures_.pause(framesIn(seconds)); }
  void back() override { runner_.gestures_.back(); }
  bool idle() const override { return runner_.gestures_.idle(); }

  // Raw touches stay down until the play-through lifts them; those still down when it ends are
  // cancelled by endPlay().
  void touchDown(int id, Vec2 point) override {
    runner_.gestures_.touch(TouchPhase::Began, id, point);
  }
  void touchMove(int id, Vec2 point) override {
    runner_.gestures_.touch(TouchPhase::Moved, id, point);
  }
  void touchUp(int id, Vec2 point) override {
    runner_.gestures_.touch(TouchPhase::Ended, id, point);
  }

 private:
  Runner& runner_;
  double started_;
};

// --- Runner ---

Runner::Runner(RunnerOptions options, platform::EventLog& events, ApplicationFactory factory)
    : options_(std::move(options)), events_(events), factory_(std::move(factory)) {}

// Does nothing more when the caller has already called finish().
Runner::~Runner() {
  finish();
}

bool Runner::fail(int line, const std::string& text, int status) {
  events_.emit("error", {{"line", line}, {"text", text}});
  if (status_ == kRunOk) {
    status_ = status;
    lastError_ = text;
  }
  return false;
}

// A second call sets nothing up again; it only tells whether the run is still good. After a
// failure the parts already made stay until finish(), which copes with those that are still null.
bool Runner::start() {
  if (started_) return status_ == kRunOk;
  started_ = true;
  // The clock and the log sink capture this, so finish() has to replace both before the runner
  // goes away.
  events_.setClock([this] { return now(); });
  previousSink_ = engine::setLogSink([this](std::string_view line) {
    events_.emit("log", {{"text", std::string(line)}});
  });

  engine::keepLargeBlocksMapped();
  Director& director = Director::instance();
  // The director is shared by the process; the reset keeps scenes and queued state of an earlier
  // run out of this one.
  director.reset();
  director.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
  director.renderHook = nullptr;
  director.onSceneChanged = [this](engine::Scene* scene) {
    // playFrames() compares this count with the one saved when a play-through began; that is how
    // it learns that the screen was handed over.
    ++sceneChanges_;
    platform::emitSceneEvent(events_, scene);
  };
  director.onTransitionStarted = [this](float duration, engine::Scene* to) {
    platform::emitTransitionEvent(events_, duration, to);
  };

  // Library load: the platform's services.
  if (!options_.storeDir.empty()) {
    store_ = std::make_unique<platform::FileUserDefaults>(options_.storeDir);
  }
  if (!store_) store_ = std::make_unique<engine::MemoryUserDefaults>();
  for (const auto& [key, value] : options_.storeAtStart) {
    // get_if gives a pointer only for the type the variant holds, so one of these four writes
    // happens for each entry and the value keeps its type in the store.
    if (const bool* b = std::get_if<bool>(&value)) store_->setBool(key, *b);
    if (const int32_t* i = std::get_if<int32_t>(&value)) store_->setInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store_->setFloat(key, *f);
    if (const std::string* t = std::get_if<std::string>(&value)) store_->setString(key, *t);
  }
  // Must come after the loop above: writes made before the observer is attached are not reported,
  // which keeps the starting values out of the event stream.
  platform::recordStoreWrites(*store_, events_);
  audio_ = std::make_unique<platform::RecordingAudioEngine>(events_);
  if (options_.liveHttp) {
    liveHttp_ = std::make_unique<platform::CurlHttpClient>(director.tasks());
  }
  // The last argument is null unless liveHttp is set. It is a plain pointer, so liveHttp_ has to
  // be made first and destroyed after http_.
  http_ =
      std::make_unique<platform::RecordingHttpClient>(events_, director.tasks(), liveHttp_.get());
  bridge_ = std::make_unique<engine::MessageBridge>(director.tasks());
  device_ = std::make_unique<platform::RecordingDevice>(events_, options_.language);
  // The table holds plain pointers; the runner keeps ownership, and finish() clears the table
  // before it deletes the objects.
  engine::services() = engine::Services{.store = store_.get(),
                                        .audio = audio_.get(),
                                        .http = http_.get(),
                                        .bridge = bridge_.get(),
                                        .device = device_.get()};
  // A run that draws decodes pictures ahead of their first draw on worker threads.
  if (options_.render || options_.drawEveryFrame) {
    work_ = std::make_unique<platform::WorkerThreads>();
    engine::services().work = work_.get();
  }

  // Renderer init with the surface size: the first call makes and runs the application.
  director.setFrameSize(float(options_.width), float(options_.height));
  // Seeding comes before the application is made, so that random numbers drawn during its launch
  // also repeat with the seed.
  engine::seedRandom(options_.seed);
  if (!options_.assetsDir.empty()) engine::setAssetRoot(options_.assetsDir);
  if (options_.render || options_.drawEveryFrame) {
    engine::hideGlExtensions(options_.withoutEtc1
                                 ? std::vector<std::string>{"GL_OES_compressed_ETC1_RGB8_texture"}
                                 : std::vector<std::string>{});
    std::string error;
    offscreen_ = Offscreen::create(options_.width, options_.height, &error);
    if (!offscreen_) return fail(0, "--render: no offscreen GL context: " + error, kRunFailed);
    // With render alone the hook stays null: the context exists for `shot`, but frames are not
    // drawn as they run.
    if (options_.drawEveryFrame)
      director.renderHook = [this] {
        offscreen_->renderFrame();
        offscreen_->finishFrame();
      };
  }
  if (!factory_) return fail(0, "there is no application to run", kRunFailed);
  app_ = factory_();
  if (!app_) return fail(0, "the application could not be made", kRunFailed);
  // An unfinished launch is only logged. The status stays kRunOk and the script still runs.
  if (!app_->run()) engine::log("headless: the application did not finish launching");
  return true;
}

// The count goes up before the update, so events of the frame carry the time at its end: those of
// the first frame say 1/60 s, not 0. beforeFrame therefore sees the new time as well.
void Runner::frame() {
  ++frames_;
  if (beforeFrame) beforeFrame();
  Director::instance().mainLoop(float(kFrameSeconds));
  if (afterFrame) afterFrame();
}

void Runner::runFrames(int64_t n) {
  for (int64_t i = 0; i < n; ++i) frame();
}

void Runner::playGestures() {
  Director& director = Director::instance();
  while (!gestures_.idle()) {
    gestures_.feed(director);
    frame();
  }
}

// All points go into a single event, so fingers named on one script line reach the game together.
// The conversion takes them from design units to view coordinates.
void Runner::queueTouch(TouchPhase phase, const std::vector<ScriptPoint>& points) {
  Director& director = Director::instance();
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.phase = phase;
  for (const ScriptPoint& p : points)
    e.points.push_back({p.id, director.convertToUI(designPoint(p))});
  director.queueInput(std::move(e));
}

void Runner::queueKind(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  Director::instance().queueInput(std::move(e));
}

// Only for the host command kinds: the name passed on is the command's name with its first five
// characters skipped. The text is moved into the task because the task runs after this function
// has returned.
void Runner::postHost(CommandKind kind, std::string text) {
  // As a host's call would come: through the engine thread's queue, at the start of the next frame.
  Director::instance().tasks().post([kind, text = std::move(text)] {
    const char* name = commandName(kind) + 5;  // without "host "
    engine::HostCalls::deliver(name, text);
  });
}

// An unknown class is an error of the script, while a factory that returns null is a failure of
// the run, so the two end with different exit statuses.
bool Runner::gotoScreen(const Command& c) {
  const engine::ScreenRegistry::Factory* factory = engine::ScreenRegistry::find(c.text);
  if (!factory)
    return fail(c.line, lineText(c, "no screen class " + headless::quoted(c.text)),
                kRunScriptError);
  engine::Ptr<engine::Scene> scene = (*factory)();
  if (!scene) return fail(c.line, lineText(c, c.text + " could not be built"), kRunFailed);
  Director::instance().replaceScene(scene);
  frame();
  return true;
}

struct Runner::ActivePlay {
  std::unique_ptr<engine::PlayThrough> playThrough;
  std::unique_ptr<Play> context;
  std::string screen;
  uint64_t sceneChanges = 0;  // the runner's count when it started
  int64_t limit = 0;          // the frame by which the screen must have been handed over
};

// Dropping play_ is also what makes autoplayFinished() true. The cancels matter because the next
// screen would otherwise begin with fingers still down.
void Runner::endPlay() {
  if (!play_) return;
  play_.reset();
  // Touches the play-through left down are cancelled, as a system does when the view changes.
  gestures_.cancelAll(Director::instance());
}

// Each round steps the play-through, feeds its gestures and runs one frame, so input chosen in a
// step arrives in that same frame. play_ survives a return caused by the frame count, and the next
// call continues it with its original limit.
bool Runner::playFrames(const Command& c, int64_t frames) {
  Director& director = Director::instance();
  // The scene may have changed between calls, through a goto or a tap for instance; the old
  // play-through must not be stepped on a screen it was not made for.
  if (play_ && play_->sceneChanges != sceneChanges_) endPlay();
  if (!play_) {
    engine::Scene* scene = director.getRunningScene();
    if (!scene) return fail(c.line, lineText(c, "there is no running scene"), kRunScriptError);
    const std::string name = platform::screenClassOf(scene);
    const engine::AutoplayRegistry::Factory* factory = engine::AutoplayRegistry::find(name);
    if (!factory) return fail(c.line, lineText(c, "no play-through for " + name), kRunScriptError);
    std::unique_ptr<engine::PlayThrough> playThrough = (*factory)();
    if (!playThrough)
      return fail(c.line, lineText(c, "the play-through of " + name + " could not be made"),
                  kRunFailed);
    play_ = std::make_unique<ActivePlay>(
        ActivePlay{.playThrough = std::move(playThrough),
                   .context = std::make_unique<Play>(*this),
                   .screen = name,
                   .sceneChanges = sceneChanges_,
                   .limit = frames_ + framesIn(kAutoplayLimitSeconds)});
  }
  for (int64_t i = 0; i < frames && play_->sceneChanges == sceneChanges_; ++i) {
    // The limit is 600 s, or 36000 frames, from the start of the play-through: one begun at frame
    // 120 fails when frame 36120 has run and the scene is still the same.
    if (frames_ >= play_->limit) {
      // Copied because endPlay() destroys the object that holds the name, and the message below
      // still needs it.
      const std::string name = play_->screen;
      endPlay();
      return fail(
          c.line,
          lineText(c, name + format(" was still running after %.0f s", kAutoplayLimitSeconds)),
          kRunScriptError);
    }
    play_->playThrough->step(*play_->context);
    gestures_.feed(director);
    frame();
  }
  if (play_->sceneChanges != sceneChanges_) endPlay();
  return true;
}

// The mark is cleared before the frame runs, so a nested call from a frame hook finds nothing
// pending.
void Runner::runPendingFrame() {
  if (!pendingFrame_) return;
  pendingFrame_ = 0;
  frame();
}

// Queues input for a numbered frame without running it. With 10 frames run, "@15" runs 4 more,
// leaving 14, and marks 15 as pending; further "@15" lines join it. A following "@16" first runs
// frame 15, then needs no frames in between.
bool Runner::queueForFrame(const Command& c) {
  if (pendingFrame_ && pendingFrame_ != c.inFrame) runPendingFrame();
  if (!pendingFrame_) {
    // Frame numbers start at 1 and must lie ahead of the count, as input cannot be added to a
    // frame that has run.
    if (c.inFrame <= frames_)
      return fail(
          c.line,
          lineText(c, format("frame %lld has already run (%lld frames have run)",
                             static_cast<long long>(c.inFrame), static_cast<long long>(frames_))),
          kRunScriptError);
    runFrames(c.inFrame - 1 - frames_);
    pendingFrame_ = c.inFrame;
  }
  switch (c.kind) {
    case CommandKind::Down:
      queueTouch(TouchPhase::Began, c.points);
      break;
    case CommandKind::Up:
      queueTouch(TouchPhase::Ended, c.points);
      break;
    case CommandKind::Cancel:
      queueTouch(TouchPhase::Cancelled, c.points);
      break;
    case CommandKind::Move:
      queueTouch(TouchPhase::Moved, c.points);
      break;
    case CommandKind::Back:
      queueKind(InputEvent::Kind::BackKey);
      break;
    case CommandKind::Background:
      queueKind(InputEvent::Kind::EnterBackground);
      break;
    case CommandKind::Foreground:
      queueKind(InputEvent::Kind::EnterForeground);
      break;
    case CommandKind::GlLost:
      // Takes effect at once, between the previous frame and the pending one, and not in the order
      // of the queued input.
      return loseContext(c);
    case CommandKind::HostScaleMyView:
    case CommandKind::HostAdAvailable:
    case CommandKind::HostVideoShown:
    case CommandKind::HostMessage:
      postHost(c.kind, c.text);
      break;
    default:
      return fail(c.line, lineText(c, "is not an input of one frame"), kRunScriptError);
  }
  return true;
}

bool Runner::loseContext(const Command& c) {
  // The renderer init entry again, with the same surface: GL state is made anew, the scene stays
  // as it is.
  if (!offscreen_) {
    // Counts as success, so a script with gl-lost also runs without rendering.
    engine::log("headless: gl-lost: there is no GL context in this run (--render makes one)");
    return true;
  }
  std::string error;
  if (!offscreen_->loseContext(&error))
    return fail(c.line, lineText(c, "the GL context could not be made again: " + error),
                kRunFailed);
  engine::log("headless: renderer init %dx%d: the GL context was made again", options_.width,
              options_.height);
  return true;
}

// The huge count leaves two ends: the scene changes, or the time limit is reached.
bool Runner::autoplay(const Command& c) {
  return playFrames(c, std::numeric_limits<int64_t>::max());
}

// Builds a command with no script line behind it, so that errors can be reported the same way as
// for the script's autoplay.
bool Runner::autoplayFrames(int64_t frames) {
  if (!started_ && !start()) return false;
  if (status_ != kRunOk || finished_) return false;
  Command c;
  c.kind = CommandKind::Autoplay;
  return playFrames(c, frames);
}

// Starts the run if the caller has not. Once a command has failed or finish() was called, it
// returns false without a new error event.
bool Runner::execute(const Command& c) {
  if (!started_ && !start()) return false;
  if (status_ != kRunOk || finished_) return false;
  if (c.inFrame) return queueForFrame(c);
  // Every command without a frame number first completes the pending frame, so a dump or shot
  // after "@N" lines shows the game with that input applied.
  runPendingFrame();
  Director& director = Director::instance();
  switch (c.kind) {
    case CommandKind::Session:
    case CommandKind::Store:
      // Applied by the program before the run started.
      return true;
    case CommandKind::AtFrame:
      // Asking for the frame already reached is allowed and runs nothing; only an earlier one
      // fails.
      if (c.frames < frames_)
        return fail(
            c.line,
            lineText(c, format("frame %lld has already run (%lld frames have run)",
                               static_cast<long long>(c.frames), static_cast<long long>(frames_))),
            kRunScriptError);
      runFrames(c.frames - frames_);
      return true;
    case CommandKind::Wait:
      runFrames(framesIn(c.seconds));
      return true;
    case CommandKind::At: {
      // The time is absolute: after 90 frames, `at 2` aims at frame 120 and runs 30 more, while
      // `at 1` aims at 60 and fails.
      const int64_t target = framesIn(c.seconds);
      if (target < frames_)
        return fail(
            c.line,
            lineText(c, format("%g s is earlier than the time reached, %.4f s", c.seconds, now())),
            kRunScriptError);
      runFrames(target - frames_);
      return true;
    }
    case CommandKind::Tap:
      // The points are indexed without a check, so a tap must carry at least one point and a drag
      // at least two.
      gestures_.tap(designPoint(c.points[0]));
      playGestures();
      return true;
    case CommandKind::Drag:
      gestures_.drag(designPoint(c.points[0]), designPoint(c.points[1]), framesIn(c.seconds));
      playGestures();
      return true;
    case CommandKind::Down:
    case CommandKind::Up:
    case CommandKind::Cancel:
    case CommandKind::Move: {
      TouchPhase phase = c.kind == CommandKind::Down     ? TouchPhase::Began
                         : c.kind == CommandKind::Up     ? TouchPhase::Ended
                         : c.kind == CommandKind::Cancel ? TouchPhase::Cancelled
                                                         : TouchPhase::Moved;
      queueTouch(phase, c.points);
      frame();
      return true;
    }
    case CommandKind::Back:
      queueKind(InputEvent::Kind::BackKey);
      frame();
      return true;
    case CommandKind::Background:
      queueKind(InputEvent::Kind::EnterBackground);
      frame();
      return true;
    case CommandKind::Foreground:
      queueKind(InputEvent::Kind::EnterForeground);
      frame();
      return true;
    case CommandKind::GlLost:
      return loseContext(c);
    case CommandKind::HostScaleMyView:
    case CommandKind::HostAdAvailable:
    case CommandKind::HostVideoShown:
    case CommandKind::HostMessage:
      postHost(c.kind, c.text);
      frame();
      return true;
    case CommandKind::Goto:
      return gotoScreen(c);
    case CommandKind::Autoplay:
      return autoplay(c);
    case CommandKind::Dump: {
      nlohmann::ordered_json fields;
      engine::Scene* scene = director.getRunningScene();
      // Without a running scene the tree is written as JSON null, so the event still appears.
      fields["tree"] = scene ? platform::dumpNode(*scene) : nlohmann::ordered_json();
      events_.emitOrdered("dump", fields);
      return true;
    }
    case CommandKind::Shot: {
      if (!offscreen_)
        return fail(c.line, lineText(c, "needs --render (an offscreen GL context)"),
                    kRunScriptError);
      std::string error;
      if (!offscreen_->writePng(c.text, &error))
        return fail(c.line, lineText(c, error), kRunFailed);
      events_.emit("shot", {{"file", c.text}, {"drawCalls", offscreen_->lastDrawCalls()}});
      return true;
    }
  }
  return true;
}

// After a failure the pending frame is left unrun, so nothing happens in the game after the error
// event.
int Runner::run(const std::vector<Command>& commands) {
  if (!start()) return status_;
  for (const Command& c : commands)
    if (!execute(c)) break;
  if (status_ == kRunOk) runPendingFrame();
  return status_;
}

// Safe to call twice, and a run that never started has nothing to undo.
void Runner::finish() {
  if (finished_) return;
  finished_ = true;
  if (!started_) return;
  // What the teardown does (scenes exiting, sounds stopping) is not part of the run.
  events_.setOutput(nullptr);
  events_.setKeepInMemory(false);
  // The log belongs to the caller and can outlive the runner, so it is left with a copy of the
  // final time in place of a clock that reads this object.
  events_.setClock([t = now()] { return t; });
  engine::setLogSink([](std::string_view) {});

  // Reset directly and not through endPlay(), which would send touch cancels to a director about
  // to be reset.
  play_.reset();
  beforeFrame = nullptr;
  afterFrame = nullptr;
  Director& director = Director::instance();
  // These callbacks use this runner; they are removed first so that the reset cannot call them.
  director.onSceneChanged = nullptr;
  director.onTransitionStarted = nullptr;
  director.renderHook = nullptr;
  director.reset();
  app_.reset();
  engine::HostCalls::setHandler({});
  // The cast holds because start() puts nothing but a CurlHttpClient into liveHttp_.
  if (liveHttp_) static_cast<platform::CurlHttpClient*>(liveHttp_.get())->shutdown();
  // Completions and messages still queued belong to this run, not to a later one.
  for (int round = 0; round < 16 && director.tasks().runPending() > 0; ++round) {
  }
  director.reset();
  if (store_) store_->flush();

  // Cleared before the objects go, so the table never points at a deleted service.
  engine::services() = engine::Services{};
  work_.reset();
  http_.reset();
  liveHttp_.reset();
  bridge_.reset();
  audio_.reset();
  device_.reset();
  store_.reset();
  offscreen_.reset();
  // Put back last, so log lines written during the teardown still go to the silent sink.
  engine::setLogSink(std::move(previousSink_));
}

}  // namespace headless
