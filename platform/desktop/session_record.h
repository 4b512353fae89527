// A desktop session written as a headless runner script, so that
// `pellowmarn-headless --script FILE` plays it again frame for frame.
//
// The script opens with comments and a `session seed N lang CODE size WxH` line (the seed, the
// language the game was told and the drawable size at the start) and a `store KEY TYPE VALUE`
// line for each value the settings store held at the start, then has one line per input in
// the frame the game got it: "@N down 1 X Y", "@N move ...", "@N up ...", "@N cancel ...",
// "@N back", "@N background", "@N foreground", "@N gl-lost", and ends with "at-frame N", the last
// frame run. Every line is handed to the sink as soon as it is known, so that a session that ends
// in a crash still leaves the record of everything up to it.
//
// Touch points are written in design units, as the game read them, with the digits that give the
// float back. The runner hands them to the engine in view coordinates of the recorded size, and
// the game reads them back in design units: at 1024 x 768 that is the same float to the last bit;
// at other sizes, and after the window was resized, a reading that no view float of the recorded
// size gives back comes back a float step away (a few in a thousand at 800 x 600).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/director.h"
#include "engine/services/user_defaults.h"

namespace desktop {

// The shortest decimal that the runner's script parser reads back as exactly `v`.
std::string scriptNumber(float v);

class SessionRecorder {
 public:
  using Sink = std::function<void(std::string_view line)>;

  // `sink` gets each line without its newline.
  explicit SessionRecorder(Sink sink) : sink_(std::move(sink)) {}

  using StoreValues = std::vector<std::pair<std::string, engine::StoreValue>>;

  // The comments, the session line and the store's values at the start; the size is the surface
  // the replay maps touches through. A value no script line can carry (a string with a line
  // break or blanks at its ends, a key with blanks) gets a comment instead.
  void begin(uint64_t seed, const std::string& language, int width, int height,
             const std::vector<std::string>& comments, const StoreValues& store = {});
  // One input that reaches the game in `frame`; touch points are given as the game reads them,
  // in design units.
  void input(int64_t frame, const engine::InputEvent& event,
             const std::vector<engine::Vec2>& designPoints);
  // The GL context was lost and made again before `frame` ran.
  void glLost(int64_t frame);
  // The session ended after `frames` frames.
  void end(int64_t frames);

  bool begun() const { return begun_; }

 private:
  std::function<void(std::string_view)> sink_;
  bool begun_ = false;
  bool ended_ = false;
};

}  // namespace desktop
