// The headless runner: starts the application as the host would, then plays a script against it
// on a virtual clock, writing what happens to an platform::EventLog.
//
// Time. Every frame is exactly 1/60 s; the clock is the number of frames run times 1/60 and the
// events of a frame carry the time at its end. The application starts at t = 0, before any frame.
// `wait S` runs round(S * 60) frames; `at T` runs frames until round(T * 60) frames have run.
//
// Input. Points are in design units (origin bottom-left) and reach the engine in view coordinates
// of the --size surface. A command that hands something to the game runs the frame in which the
// game gets it: down, up, cancel, move, back, background, foreground and the host callbacks run
// one frame each, goto runs the frame at whose end the new scene takes over; tap runs two (down,
// then up), drag round(S * 60) + 2 (down, one move per frame with the last at the end point, up).
// Host callbacks reach the game through the engine thread's task queue, as a host's would.
// gl-lost, dump and shot take no time. An input line "@N ..." runs the frames before frame N and
// queues its input; frame N itself runs before the next line that is not for frame N (or at the
// end of run()), so that every input of a recorded frame reaches the game in that one frame.
//
// A run is a pure function of its script, its options and its seed: nothing reads the wall clock,
// and HTTP requests are answered at once with a connection failure (unless liveHttp is set).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/services/user_defaults.h"
#include "platform/common/event_log.h"
#include "platform/common/gesture_player.h"
#include "platform/headless/script.h"

namespace engine {
class AudioEngine;
class BackgroundWork;
class Device;
class HttpClient;
class MessageBridge;
class UserDefaults;
}  // namespace engine

namespace headless {

class Offscreen;

struct RunnerOptions {
  uint64_t seed = 1;
  std::string language = "en";
  // The directory of the persisted settings; empty keeps them in memory for this run only.
  std::string storeDir;
  // The asset root; empty leaves it as it is.
  std::string assetsDir;
  int width = 1024, height = 768;
  bool render = false;
  // Draws every frame, as a device does, not only for `shot` (implies render).
  bool drawEveryFrame = false;
  // Draws every picture from its PNG even where the GL takes ETC1, as the browser does.
  bool withoutEtc1 = false;
  std::string analyticsHost;
  bool analytics = true;
  // What the settings store holds when the run starts (a script's `store` lines), written before
  // the application starts and not reported as store events.
  std::vector<std::pair<std::string, engine::StoreValue>> storeAtStart;
  // Hands HTTP requests to the real client (libcurl) as well as recording them. Answers then come
  // when the network gives them, so the run is no longer repeatable.
  bool liveHttp = false;
};

using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;

// Exit statuses of a run.
enum RunStatus : int {
  kRunOk = 0,
  kRunFailed = 1,       // a file, the GL context: the run could not go on
  kRunScriptError = 2,  // the command line or the script is wrong
};

class Runner {
 public:
  Runner(RunnerOptions options, platform::EventLog& events, ApplicationFactory factory);
  // Ends the run without writing further events (see finish()).
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Library load and renderer init at t = 0: the services, the surface size, the seed, the asset
  // root, the GL context when rendering, then the application is made and run. False, with an
  // error event for line 0, when that cannot be done.
  bool start();
  // Runs one command. False, with an error event for its line, when it fails; the run stops.
  bool execute(const Command& command);
  // start(), then the commands in order until one fails; returns the exit status.
  int run(const std::vector<Command>& commands);
  // Runs the frame that "@N" lines queued input for, if it has not run yet (run() does this after
  // the last command; a caller of execute() does it when it wants that frame run).
  void runPendingFrame();
  // Tears the application and the services down; later events are not written.
  void finish();

  int status() const { return status_; }
  // The text of the error event that ended the run, or empty.
  const std::string& lastError() const { return lastError_; }
  double now() const { return double(frames_) * kFrameSeconds; }
  int64_t frames() const { return frames_; }
  void runFrames(int64_t n);
  const RunnerOptions& options() const { return options_; }

  // Plays the running screen's play-through for at most `frames` frames, fewer when the scene
  // changes first. The play-through is kept while its screen runs, so a later call, or the
  // autoplay command, goes on where this one stopped. False, with an error event, when there is no
  // play-through or it is still running after kAutoplayLimitSeconds.
  bool autoplayFrames(int64_t frames);
  // True once the scene has changed since the play-through last started (or none has started).
  bool autoplayFinished() const { return !play_; }

  // The offscreen GL context of a rendering run, or null.
  Offscreen* offscreen() const { return offscreen_.get(); }
  // Called just before and just after each frame's update (the director's main loop), e.g. by
  // measurements. They must not change the game.
  std::function<void()> beforeFrame;
  std::function<void()> afterFrame;

  // A play-through that has not handed its screen over after this long fails.
  static constexpr double kAutoplayLimitSeconds = 600.0;

 private:
  class Play;

  void frame();
  bool fail(int line, const std::string& text, int status);
  void playGestures();
  void queueTouch(engine::TouchPhase phase, const std::vector<ScriptPoint>& points);
  void queueKind(engine::InputEvent::Kind kind);
  void postHost(CommandKind kind, std::string text);
  bool autoplay(const Command& command);
  bool queueForFrame(const Command& command);
  bool loseContext(const Command& command);
  // Plays the current play-through (made for the running screen when there is none) until the
  // scene changes or `frames` frames have run.
  bool playFrames(const Command& command, int64_t frames);
  void endPlay();
  bool gotoScreen(const Command& command);

  RunnerOptions options_;
  platform::EventLog& events_;
  ApplicationFactory factory_;
  int64_t frames_ = 0;
  int64_t pendingFrame_ = 0;  // the frame "@N" lines have queued input for, not run yet
  int status_ = kRunOk;
  std::string lastError_;
  bool started_ = false;
  bool finished_ = false;
  uint64_t sceneChanges_ = 0;
  platform::GesturePlayer gestures_;
  struct ActivePlay;
  std::unique_ptr<ActivePlay> play_;

  engine::LogSink previousSink_;
  std::unique_ptr<engine::UserDefaults> store_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<engine::HttpClient> liveHttp_;
  std::unique_ptr<engine::HttpClient> http_;
  std::unique_ptr<engine::MessageBridge> bridge_;
  std::unique_ptr<engine::Device> device_;
  std::unique_ptr<engine::BackgroundWork> work_;
  std::unique_ptr<Offscreen> offscreen_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace headless
