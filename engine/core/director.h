// The director: the running scene, the frame, the design resolution and the engine thread's
// task queue.
//
// One frame (mainLoop): run posted tasks; dispatch queued input; the scheduler (actions, updates,
// timers); apply a pending scene replacement (the old scene exits and is cleaned up); render.
//
// The way out. A scene replacement is the running screen's way out, and it starts when the request
// is accepted, not when it takes effect. From then on the outgoing scene is silent: the scheduler
// runs none of its timers and per-frame updates, its actions still move its pictures (through a
// fade as well) but an action that calls code or plays a sound does nothing (callbacksAllowed() in
// engine/actions/action.h), no touch or back key reaches it, and a second request made while the
// first is pending is dropped with a log line. So a screen that is being left can start no sound
// that outlives it and cannot leave twice. The code after the request, in the same call, still
// runs in the old scene.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/task_queue.h"
#include "engine/core/scheduler.h"
#include "engine/scene/scene.h"
#include "engine/touch/touch.h"

namespace engine {

class Layer;
class QuadSink;

enum class ResolutionPolicy { ExactFit };

// Input as data: queued by the platform, dispatched at the start of the next frame.
struct InputEvent {
  enum class Kind { Touch, BackKey, EnterBackground, EnterForeground };
  struct Point {
    int id;
    Vec2 view;  // surface pixels, y down
  };
  Kind kind = Kind::Touch;
  TouchPhase phase = TouchPhase::Began;
  std::vector<Point> points;
};

// Fades the old scene to black, then the new one in from black.
class TransitionFade : public Scene {
 public:
  static Ptr<TransitionFade> create(float duration, Ptr<Scene> scene);
  float getDuration() const { return duration_; }
  Scene* inScene() const { return in_.get(); }
  const char* typeName() const override { return "TransitionFade"; }

 private:
  friend class Director;
  TransitionFade() = default;
  float duration_ = 0;
  double elapsed_ = 0;
  Ptr<Scene> in_;
  Ptr<Scene> out_;
};

class Director {
 public:
  static Director& instance();

  // --- view ---
  // Surface size in pixels.
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The design size (1024 x 768): what screens lay themselves out in.
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 convertToGL(Vec2 view) const;
  Vec2 convertToUI(Vec2 gl) const;

  // --- scenes ---
  // The first scene: it enters at once.
  void runWithScene(Ptr<Scene> scene);
  // Takes effect at the end of the current frame; the code after the call still runs in the old
  // scene. A TransitionFade runs its fade first. The request starts the way out of the scene it
  // replaces (above); while one is pending, a further request is dropped with a log line. During a
  // fade, the request is the incoming scene's way out: the fade ends at once when it takes effect.
  void replaceScene(Ptr<Scene> scene);
  // Whether a way out is under way: a replacement is pending or a fade is running.
  bool isWayOutUnderWay() const { return pending_ != nullptr || transition_ != nullptr; }
  // Whether the node belongs to a scene whose way out has started.
  bool isLeaving(const Node* node) const { return scheduler_.isSilenced(node); }
  // The running scene. During a fade it stays the old scene until the fade ends; the incoming
  // scene has entered by then and is reachable through the transition.
  Scene* getRunningScene() const { return running_.get(); }
  // The node that is drawn: the running scene or the transition.
  Node* getDrawnRoot() const;
  bool isInTransition() const { return transition_ != nullptr; }

  // Called after each scene change with the scene that became the running scene.
  std::function<void(Scene*)> onSceneChanged;
  // Called when a fade transition starts: duration and the incoming scene.
  std::function<void(float, Scene*)> onTransitionStarted;
  // Called when a way out starts (a replacement is accepted), with the scene being left.
  std::function<void(Scene*)> onWayOutStarted;

  // --- frame ---
  void mainLoop(float dt);
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  double getTotalTime() const { return totalTime_; }
  uint64_t getTotalFrames() const { return frames_; }
  float getAnimationInterval() const { return 1.0f / 60.0f; }

  // Renders the drawn root into the sink (the renderer calls this).
  void visitScene(QuadSink& sink);
  // Set by the platform: draws a frame (step 5 of the loop). Null when there is no GL context.
  std::function<void()> renderHook;

  // --- input ---
  void queueInput(InputEvent event);
  TouchDispatcher& getTouchDispatcher() { return touch_; }
  // Layers with the back key enabled, in enabling order.
  void addKeypadLayer(Layer* layer);
  void removeKeypadLayer(Layer* layer);

  // --- services ---
  Scheduler& getScheduler() { return scheduler_; }
  ActionManager& getActionManager() { return scheduler_.actionManager(); }
  TaskQueue& tasks() { return tasks_; }

  // Ends the running scene (exit and cleanup) and forgets all state; used at shutdown and by tests.
  void reset();

 private:
  Director() = default;
  void dispatchInput();
  void applyPendingScene();
  void setRunning(Ptr<Scene> scene);
  void finishTransition();
  Touch* touchFor(int id, bool create);

  Size frameSize_{1024, 768};
  Size designSize_{1024, 768};
  Ptr<Scene> running_;
  Ptr<Scene> pending_;
  Ptr<TransitionFade> transition_;
  bool animating_ = true;
  double totalTime_ = 0;
  uint64_t frames_ = 0;

  Scheduler scheduler_;
  TaskQueue tasks_;
  TouchDispatcher touch_;
  std::vector<InputEvent> input_;
  std::vector<InputEvent> inputNow_;
  std::vector<Ptr<Touch>> touches_;
  std::vector<Layer*> keypad_;
  TouchSet touchSet_;
};

}  // namespace engine
