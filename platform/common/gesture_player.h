// The gestures of a play-through (engine::PlayContext), played into the director one input event
// per frame: the runner's and the web page's autoplay.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/director.h"

namespace platform {

// Plays queued gestures one input event per frame (see engine::PlayContext for their timing).
class GesturePlayer {
 public:
  void tap(engine::Vec2 point);
  void drag(engine::Vec2 from, engine::Vec2 to, int64_t moveFrames);
  void pause(int64_t frames);
  void back();
  // One touch event for the next frame, ahead of the gesture queue's own event.
  void touch(engine::TouchPhase phase, int id, engine::Vec2 point);
  bool idle() const { return queue_.empty(); }

  // Queues the next frame's input into the director.
  void feed(engine::Director& director);
  // Drops the queue and queues a cancel for every touch still down.
  void cancelAll(engine::Director& director);

 private:
  struct Gesture {
    enum class Kind { Tap, Drag, Pause, Back } kind;
    engine::Vec2 from, to;
    int64_t frames = 0;
  };
  void send(engine::Director& director, engine::TouchPhase phase, int id, engine::Vec2 point);

  std::deque<Gesture> queue_;
  int64_t step_ = 0;  // frames of the front gesture already played
  struct Raw {
    engine::TouchPhase phase;
    int id;
    engine::Vec2 point;
  };
  std::vector<Raw> raw_;
  std::map<int, engine::Vec2> down_;  // touches down and their last point
};

}  // namespace platform
