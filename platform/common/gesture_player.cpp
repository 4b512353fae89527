/*
 * Turns queued taps, drags, pauses and back presses into director input, one step for each call of
 * feed(). The queueing methods only append; feed() plays the front gesture, with step_ counting
 * the calls already spent on it, and pops it after its last step. Raw touches bypass the queue and
 * all go out at the start of the next feed(). Both paths share send(), which keeps down_ in step
 * with what the director was told, so that cancelAll() knows which touches to cancel.
 */
#include "platform/common/gesture_player.h"

#include <algorithm>

namespace platform {

using engine::Director;
using engine::InputEvent;
using engine::TouchPhase;
using engine::Vec2;

void GesturePlayer::tap(Vec2 point) {
  queue_.push_back({Gesture::Kind::Tap, point, point, 0});
}

void GesturePlayer::drag(Vec2 from, Vec2 to, int64_t moveFrames) {
  // With 0 frames the drag would go straight from Began to Ended and never send a Moved to its end
  // point, hence at least 1.
  queue_.push_back({Gesture::Kind::Drag, from, to, std::max<int64_t>(1, moveFrames)});
}

void GesturePlayer::pause(int64_t frames) {
  if (frames > 0) queue_.push_back({Gesture::Kind::Pause, {}, {}, frames});
}

void GesturePlayer::back() {
  queue_.push_back({Gesture::Kind::Back, {}, {}, 0});
}

void GesturePlayer::touch(TouchPhase phase, int id, Vec2 point) {
  raw_.push_back({phase, id, point});
}

void GesturePlayer::send(Director& director, TouchPhase phase, int id, Vec2 point) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.phase = phase;
  e.points.push_back({id, director.convertToUI(point)});
  director.queueInput(std::move(e));
  if (phase == TouchPhase::Began || phase == TouchPhase::Moved)
    down_[id] = point;
  else
    down_.erase(id);
}

void GesturePlayer::feed(Director& director) {
  for (const Raw& r : raw_) send(director, r.phase, r.id, r.point);
  raw_.clear();
  if (queue_.empty()) return;
  const Gesture& g = queue_.front();
  bool done = false;
  switch (g.kind) {
    case Gesture::Kind::Tap:
      if (step_ == 0) {
        send(director, TouchPhase::Began, 1, g.from);
      } else {
        send(director, TouchPhase::Ended, 1, g.from);
        done = true;
      }
      break;
    case Gesture::Kind::Drag:
      if (step_ == 0) {
        send(director, TouchPhase::Began, 1, g.from);
      } else if (step_ < g.frames) {
        // With 4 frames, step 0 begins, steps 1 to 3 move to 1/4, 1/2 and 3/4 of the way, step 4
        // moves to the exact end and step 5 lifts: six calls.
        double f = double(step_) / double(g.frames);
        send(director, TouchPhase::Moved, 1,
             {float(g.from.x + (double(g.to.x) - g.from.x) * f),
              float(g.from.y + (double(g.to.y) - g.from.y) * f)});
      } else if (step_ == g.frames) {
        send(director, TouchPhase::Moved, 1, g.to);
      } else {
        send(director, TouchPhase::Ended, 1, g.to);
        done = true;
      }
      break;
    case Gesture::Kind::Pause:
      done = step_ + 1 >= g.frames;
      break;
    case Gesture::Kind::Back: {
      InputEvent e;
      e.kind = InputEvent::Kind::BackKey;
      director.queueInput(std::move(e));
      done = true;
      break;
    }
  }
  if (done) {
    // This destroys the gesture that g refers to, so it has to come after the switch.
    queue_.pop_front();
    step_ = 0;
  } else {
    ++step_;
  }
}

void GesturePlayer::cancelAll(Director& director) {
  queue_.clear();
  raw_.clear();
  step_ = 0;
  if (down_.empty()) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.phase = TouchPhase::Cancelled;
  for (const auto& [id, point] : down_) e.points.push_back({id, director.convertToUI(point)});
  director.queueInput(std::move(e));
  down_.clear();
}

}  // namespace platform
