// The JNI platform without the JNI: what the host shell's entry points do to the engine.
//
// The JNI layer (jni_entry.cpp) turns each native method into one call here; everything that needs
// a Java VM (the host bridge, the message box, the sound) comes in through Backends, so this part
// is tested without a VM.
//
// Threads. The host draws on its GL thread, and that thread is the engine thread: rendererInit(),
// resize() and render() run there, and the engine thread is whichever thread last called one of
// them. Every other entry may be called on any thread:
//   - touches and the back key are posted to the engine thread's task queue; the task queues the
//     input, which the frame that runs the task dispatches;
//   - the host callbacks (ScaleMyView, the two video-ad callbacks, a message-bridge text) are
//     posted the same way and run at the start of the next frame;
//   - pause and resume run at once when called on the engine thread (a host that stops drawing
//     right after its pause, as GLSurfaceView does, queues them onto its GL thread, and the music
//     must stop now, not when drawing resumes); from any other thread they are posted. A pause
//     while in the background, or a resume while in the foreground, does nothing.
//
// GL. On a phone the host owns the GL context and makes it current on its GL thread before it calls
// the renderer-init entry. Every renderer call here is made only while a GL context is current
// (eglGetCurrentContext() != EGL_NO_CONTEXT): without one the game runs in full, frames advance,
// and nothing is drawn. That is how the JNI host test runs the library on a JVM without a display.
//
// The first renderer init sets the frame size, initialises the renderer (with a context), installs
// the services (settings file, HTTP client, message bridge, the device and audio of the backends),
// makes the application and runs it. A later renderer init means the GL context was lost and made
// again: the renderer forgets every cached GL state, builds its shader program and buffers again
// and uploads each texture again on its next use (the engine's whole come-to-foreground rebuild of
// GL state); no scene is made and the game goes on where it was.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/services/audio_engine.h"
#include "engine/services/device.h"
#include "engine/services/http.h"
#include "engine/services/message_bridge.h"
#include "engine/services/user_defaults.h"
#include "engine/touch/touch.h"
#include "platform/android/frame_clock.h"

namespace android_platform {

// Whether the game sends analytics hits, and to which host (empty: the game's own).
struct AnalyticsSetting {
  std::string host;
  bool enabled = true;
};

// What the JNI layer provides.
struct Backends {
  // The application, made once by the first renderer init after the services are installed, with
  // the analytics settings the host gave (setAnalytics).
  std::function<std::unique_ptr<engine::Application>(const AnalyticsSetting& analytics)>
      makeApplication;
  // The device: the native message box, and the device language, which is `language` when the
  // host set one (setDeviceLanguage) and otherwise the device's own. Null: no device.
  std::function<std::unique_ptr<engine::Device>(const std::string& language)> makeDevice;
  // The audio engine. Null: the game is silent.
  std::function<std::unique_ptr<engine::AudioEngine>()> makeAudio;
};

// One touch in view coordinates: surface pixels, origin top-left, y down.
struct TouchPoint {
  int id;
  float x, y;
};

class AndroidHost {
 public:
  // The Android key code of the back key.
  static constexpr int kKeyBack = 4;

  explicit AndroidHost(Backends backends);
  // Ends the scene and the application and removes the services (tests; the library keeps its
  // host for the life of the process).
  ~AndroidHost();
  AndroidHost(const AndroidHost&) = delete;
  AndroidHost& operator=(const AndroidHost&) = delete;

  // --- settings: any thread, before the first renderer init (later changes are not used) ---
  // The directory of the settings file (default: the current directory).
  void setStorageDir(std::string directory);
  // The directory of the asset pack (default: the engine's, "assets" in the current directory).
  void setAssetDir(std::string directory);
  // The device language code the game is told; empty asks the device.
  void setDeviceLanguage(std::string code);
  // Whether the game sends its analytics hits, and to which host (empty: the game's own).
  void setAnalytics(bool enabled, std::string host);
  // The random seed (default: from the clock, a new one on every launch).
  void setRandomSeed(uint64_t seed);
  // Test only: every frame advances exactly this many seconds instead of the real time since the
  // previous frame; 0 goes back to the real clock. Any thread, at any time.
  void setFixedStep(float seconds);

  // --- the engine (GL) thread ---
  // The renderer-init entry (onSurfaceCreated), with the surface size in pixels.
  void rendererInit(int width, int height);
  // The surface changed size (onSurfaceChanged).
  void resize(int width, int height);
  // One frame (onDrawFrame). Before the first renderer init it does nothing.
  void render();

  // --- any thread ---
  // One touch event carrying the given touches. An empty set or a point that is not finite is
  // logged and dropped.
  void touches(engine::TouchPhase phase, std::vector<TouchPoint> points);
  // True when the key is handled (the back key); other keys are left to the host.
  bool keyDown(int keyCode);
  void pause();
  void resume();
  // The callbacks of the host's bridge class, delivered on the engine thread.
  void scaleMyView(std::string text);
  void adColonyAdAvailable();
  void adColonyVideoShown();
  void message(std::string json);

  // True once the first renderer init has made the application.
  bool launched() const { return launched_.load(); }
  bool onEngineThread() const;

 private:
  struct Settings {
    std::string storageDir = ".";
    std::string assetDir;
    std::string deviceLanguage;
    bool analytics = true;
    std::string analyticsHost;
    std::optional<uint64_t> seed;
  };

  void startServices();
  void lifecycle(bool foreground);
  void markEngineThread();

  Backends backends_;
  mutable std::mutex settingsMutex_;
  Settings settings_;
  FrameClock clock_;
  std::atomic<std::thread::id> engineThread_{};
  std::atomic<bool> launched_{false};
  bool renderBeforeInitLogged_ = false;
  bool inBackground_ = false;  // engine thread

  std::unique_ptr<engine::UserDefaults> store_;
  std::unique_ptr<engine::HttpClient> http_;
  std::unique_ptr<engine::MessageBridge> bridge_;
  std::unique_ptr<engine::Device> device_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<engine::Application> app_;
};

// True when a GL context is current on the calling thread.
bool glContextCurrent();

}  // namespace android_platform
