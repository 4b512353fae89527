/*
 * Runs the frame loop and moves the program from one scene to the next. A replacement request is
 * only stored: the outgoing scene is silenced and touches stop at once, and the swap happens late
 * in a frame, after the scheduler has finished its updates. A plain swap destroys the old scene
 * before the new one enters, while a fade keeps both alive until its time is up. Input is queued
 * the same way and handed out once per frame, before the scheduler runs.
 */
#include "engine/core/director.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/render/quad_sink.h"
#include "engine/texture/texture_cache.h"

namespace engine {

Director& Director::instance() {
  static Director* director = new Director;  // lives for the whole process
  return *director;
}

// --- view ---

void Director::setFrameSize(float width, float height) {
  // Sizes that are zero or negative are ignored, so the divisions in convertToGL and convertToUI
  // never see a zero frame size.
  if (width > 0 && height > 0) frameSize_ = {width, height};
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  if (width > 0 && height > 0) designSize_ = {width, height};
}

// Scales from surface pixels to design units and flips y. With a 2048 x 1536 frame and a 1024 x
// 768 design, the view point (512, 384) becomes (256, 576).
Vec2 Director::convertToGL(Vec2 v) const {
  return {v.x * designSize_.width / frameSize_.width,
          designSize_.height - v.y * designSize_.height / frameSize_.height};
}

Vec2 Director::convertToUI(Vec2 gl) const {
  return {gl.x * frameSize_.width / designSize_.width,
          (designSize_.height - gl.y) * frameSize_.height / designSize_.height};
}

// --- scenes ---

Ptr<TransitionFade> TransitionFade::create(float duration, Ptr<Scene> scene) {
  if (!scene) return nullptr;
  Ptr<TransitionFade> t(new TransitionFade);
  if (!t->init()) return nullptr;
  t->duration_ = duration < 0 ? 0 : duration;
  t->in_ = std::move(scene);
  return t;
}

void Director::runWithScene(Ptr<Scene> scene) {
  if (!scene || running_) return;
  setRunning(std::move(scene));
}

void Director::replaceScene(Ptr<Scene> scene) {
  if (!scene) return;
  if (!running_ && !transition_) {
    runWithScene(std::move(scene));
    return;
  }
  // applyPendingScene empties pending_ when a fade begins, so one more request can be accepted
  // while the fade runs.
  if (pending_) {
    log("replaceScene: the running scene is already on its way out; the new scene is dropped");
    return;
  }
  pending_ = std::move(scene);
  // The scene being left: the running one, or the one a fade is bringing in.
  Scene* leaving = transition_ ? transition_->in_.get() : running_.get();
  scheduler_.silence(leaving);
  touch_.setDispatchEvents(false);
  if (onWayOutStarted) onWayOutStarted(leaving);
}

Node* Director::getDrawnRoot() const {
  if (transition_) {
    // The switch falls at half time, when the black quad from visitScene is opaque, so the cut is
    // hidden. In a 2 second fade the old scene is drawn at 0.9 and the new one from 1.0.
    return transition_->elapsed_ * 2 < transition_->duration_ ? transition_->out_.get()
                                                              : transition_->in_.get();
  }
  return running_.get();
}

void Director::setRunning(Ptr<Scene> scene) {
  // Assigned before the enter calls, so code run by them already gets the new scene from
  // getRunningScene().
  running_ = std::move(scene);
  running_->onEnter();
  running_->onEnterTransitionDidFinish();
  if (onSceneChanged) onSceneChanged(running_.get());
}

void Director::applyPendingScene() {
  if (!pending_) return;
  // A request made during a fade ends that fade first, which makes its incoming scene the running
  // one and so the one to leave below.
  if (transition_) finishTransition();
  Ptr<Scene> next = std::move(pending_);
  Ptr<Scene> old = running_;
  // The fade object itself is never entered. It only holds the two scenes: the incoming one enters
  // now, while the old one stays in running_ and exits in finishTransition.
  if (auto* fade = dynamic_cast<TransitionFade*>(next.get())) {
    transition_ = Ptr<TransitionFade>(fade);
    transition_->out_ = old;
    transition_->elapsed_ = 0;
    touch_.setDispatchEvents(false);
    transition_->in_->onEnter();
    if (onTransitionStarted) onTransitionStarted(transition_->duration_, transition_->in_.get());
    if (transition_->duration_ <= 0) finishTransition();
    return;
  }
  if (old) {
    old->onExit();
    old->cleanup();
    scheduler_.unsilence(old.get());
  }
  // Both running_ and old hold a reference, so both must be cleared before the images are
  // released; otherwise the old scene would still be using its own.
  running_ = nullptr;
  old = nullptr;  // the old scene is destroyed here, before the new one enters
  // The new scene is built: images only the old one showed are released.
  TextureCache::instance().releaseUnusedImages();
  touch_.setDispatchEvents(true);
  setRunning(std::move(next));
}

void Director::finishTransition() {
  // Taken out of the member first, so that code called from here on no longer sees a fade in
  // progress. The incoming scene had its onEnter when the fade began and gets only the finishing
  // call here.
  Ptr<TransitionFade> t = std::move(transition_);
  if (t->out_) {
    t->out_->onExit();
    t->out_->cleanup();
    scheduler_.unsilence(t->out_.get());
  }
  t->out_ = nullptr;
  running_ = t->in_;
  t->in_ = nullptr;
  // The old scene is gone: images only it showed are released.
  TextureCache::instance().releaseUnusedImages();
  touch_.setDispatchEvents(true);
  running_->onEnterTransitionDidFinish();
  if (onSceneChanged) onSceneChanged(running_.get());
}

// --- frame ---

void Director::mainLoop(float dt) {
  scheduler_.beginFrame();
  // While animation is stopped, tasks and input are still handled, but time stands still and a
  // requested replacement waits.
  if (animating_) {
    totalTime_ += dt;
    ++frames_;
  }
  tasks_.runPending();
  dispatchInput();
  if (animating_) {
    scheduler_.update(dt);
    if (transition_) {
      transition_->elapsed_ += dt;
      // The tolerance absorbs rounding in the summed steps: three steps of 0.1f add up to about
      // 7e-9 less than 0.3f, and without it that fade would last a fourth frame.
      if (transition_->elapsed_ >= transition_->duration_ - 1e-7) finishTransition();
    }
    applyPendingScene();
  }
  scheduler_.endFrame();
  if (animating_ && renderHook) renderHook();
}

void Director::visitScene(QuadSink& sink) {
  Node* root = getDrawnRoot();
  if (root) root->visit(sink, AffineTransform::identity());
  if (transition_ && transition_->duration_ > 0) {
    // Black over the old scene rising to opaque at half time, then falling over the new one.
    double f = transition_->elapsed_ / transition_->duration_;
    double a = f < 0.5 ? f * 2 : (1 - f) * 2;
    // A quarter of the way through, f is 0.25 and a is 0.5, giving alpha 128; at the half it
    // reaches 255.
    uint8_t alpha = uint8_t(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5);
    Quad q;
    const Vec2 corners[4] = {{0, 0},
                             {designSize_.width, 0},
                             {0, designSize_.height},
                             {designSize_.width, designSize_.height}};
    for (int i = 0; i < 4; ++i) q.v[i] = {corners[i].x, corners[i].y, 0, 0, {0, 0, 0, alpha}};
    sink.addQuad(nullptr, BlendFunc::premultiplied(), q);
  }
}

// --- input ---

void Director::queueInput(InputEvent event) {
  input_.push_back(std::move(event));
}

Touch* Director::touchFor(int id, bool create) {
  for (auto& t : touches_)
    if (t->getID() == id) return t.get();
  if (!create) return nullptr;
  touches_.push_back(Touch::create(id));
  return touches_.back().get();
}

void Director::addKeypadLayer(Layer* layer) {
  if (std::find(keypad_.begin(), keypad_.end(), layer) == keypad_.end()) keypad_.push_back(layer);
}

void Director::removeKeypadLayer(Layer* layer) {
  keypad_.erase(std::remove(keypad_.begin(), keypad_.end(), layer), keypad_.end());
}

void Director::dispatchInput() {
  if (input_.empty()) return;
  // Handlers may queue new events; after the swap these land in input_ and wait for the next frame
  // instead of growing the list being walked.
  inputNow_.swap(input_);
  for (InputEvent& e : inputNow_) {
    switch (e.kind) {
      case InputEvent::Kind::Touch: {
        touchSet_.clear();
        for (const auto& p : e.points) {
          // Only a Began creates a touch, so moves and ends with an unknown id are skipped.
          Touch* t = touchFor(p.id, e.phase == TouchPhase::Began);
          if (!t) continue;
          if (e.phase == TouchPhase::Began)
            t->setStart(p.view);
          else
            t->setTouchInfo(p.view);
          touchSet_.push_back(t);
        }
        if (!touchSet_.empty()) touch_.dispatch(e.phase, touchSet_);
        // Finished touches are dropped only after dispatch, so handlers can still read them.
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
          for (const auto& p : e.points)
            touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                          [&](const Ptr<Touch>& t) { return t->getID() == p.id; }),
                           touches_.end());
        }
        break;
      }
      case InputEvent::Kind::BackKey: {
        if (isWayOutUnderWay()) break;
        // Most recently enabled first; a handler may change the list (e.g. replace the scene).
        std::vector<Ptr<Layer>> layers(keypad_.rbegin(), keypad_.rend());
        for (auto& layer : layers)
          if (std::find(keypad_.begin(), keypad_.end(), layer.get()) != keypad_.end() &&
              !isLeaving(layer.get()))
            layer->keyBackClicked();
        break;
      }
      case InputEvent::Kind::EnterBackground:
        if (Application* app = Application::instance()) app->applicationDidEnterBackground();
        break;
      case InputEvent::Kind::EnterForeground:
        if (Application* app = Application::instance()) app->applicationWillEnterForeground();
        break;
    }
  }
  inputNow_.clear();
}

void Director::reset() {
  if (transition_) finishTransition();
  pending_ = nullptr;
  if (running_) {
    Ptr<Scene> old = std::move(running_);
    old->onExit();
    old->cleanup();
  }
  // A replacement dropped above had already silenced its scene, and applyPendingScene will not run
  // to undo that.
  scheduler_.unsilenceAll();
  touch_.setDispatchEvents(true);
  TextureCache::instance().releaseUnusedImages();
  touch_.removeAllDelegates();
  keypad_.clear();
  // Tasks posted for the old run (completions, host callbacks) run now rather than in the next.
  for (int pass = 0; pass < 8 && tasks_.runPending() > 0; ++pass) {
  }
  touches_.clear();
  input_.clear();
  animating_ = true;
  totalTime_ = 0;
  frames_ = 0;
}

}  // namespace engine
