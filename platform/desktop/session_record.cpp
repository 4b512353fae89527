#include "platform/desktop/session_record.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace desktop {

using engine::InputEvent;
using engine::TouchPhase;
using engine::Vec2;

Vec2 SurfaceMapping::toView(Vec2 gl) const {
  return {gl.x * surface.width / design.width,
          (design.height - gl.y) * surface.height / design.height};
}

Vec2 SurfaceMapping::toDesign(Vec2 v) const {
  return {v.x * design.width / surface.width, design.height - v.y * design.height / surface.height};
}

namespace {

constexpr int kSearchSteps = 64;

// The float near `seen` whose round trip through the mapping gives `seen`, one axis at a time.
template <class RoundTrip>
float axisPointFor(float seen, RoundTrip roundTrip) {
  if (roundTrip(seen) == seen) return seen;
  float up = seen, down = seen;
  for (int i = 0; i < kSearchSteps; ++i) {
    up = std::nextafter(up, INFINITY);
    if (roundTrip(up) == seen) return up;
    down = std::nextafter(down, -INFINITY);
    if (roundTrip(down) == seen) return down;
  }
  return seen;
}

// What the runner reads from a number in a script: a double, handed on as a float.
bool readsBackAs(const std::string& text, float v) {
  double d = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  return ec == std::errc() && end == text.data() + text.size() && static_cast<float>(d) == v;
}

}  // namespace

Vec2 replayPointFor(Vec2 seen, const SurfaceMapping& replay) {
  float x = axisPointFor(seen.x, [&](float g) { return replay.toDesign(replay.toView({g, 0})).x; });
  float y = axisPointFor(seen.y, [&](float g) { return replay.toDesign(replay.toView({0, g})).y; });
  return {x, y};
}

std::string scriptNumber(float v) {
  if (v == 0) return "0";  // also -0, which scripts do not write
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string text(buf, r.ptr);
  if (readsBackAs(text, v)) return text;
  // The float's exact value as a double always reads back.
  r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v));
  return std::string(buf, r.ptr);
}

void SessionRecorder::begin(uint64_t seed, const std::string& language, int width, int height,
                            const std::vector<std::string>& comments) {
  if (begun_) return;
  begun_ = true;
  replay_.surface = {static_cast<float>(width), static_cast<float>(height)};
  for (const std::string& c : comments) sink_("# " + c);
  std::string line = "session seed " + std::to_string(seed);
  if (!language.empty() && language.find_first_of(" \t\r\n") == std::string::npos)
    line += " lang " + language;
  line += " size " + std::to_string(width) + "x" + std::to_string(height);
  sink_(line);
}

void SessionRecorder::input(int64_t frame, const InputEvent& event,
                            const std::vector<Vec2>& designPoints) {
  if (!begun_ || ended_) return;
  std::string line = "@" + std::to_string(frame) + " ";
  switch (event.kind) {
    case InputEvent::Kind::Touch: {
      if (event.points.empty()) return;
      switch (event.phase) {
        case TouchPhase::Began:
          line += "down";
          break;
        case TouchPhase::Moved:
          line += "move";
          break;
        case TouchPhase::Ended:
          line += "up";
          break;
        case TouchPhase::Cancelled:
          line += "cancel";
          break;
      }
      for (size_t i = 0; i < event.points.size() && i < designPoints.size(); ++i) {
        Vec2 p = replayPointFor(designPoints[i], replay_);
        line += " " + std::to_string(event.points[i].id) + " " + scriptNumber(p.x) + " " +
                scriptNumber(p.y);
      }
      break;
    }
    case InputEvent::Kind::BackKey:
      line += "back";
      break;
    case InputEvent::Kind::EnterBackground:
      line += "background";
      break;
    case InputEvent::Kind::EnterForeground:
      line += "foreground";
      break;
  }
  sink_(line);
}

void SessionRecorder::glLost(int64_t frame) {
  if (!begun_ || ended_) return;
  sink_("@" + std::to_string(frame) + " gl-lost");
}

void SessionRecorder::end(int64_t frames) {
  if (!begun_ || ended_) return;
  ended_ = true;
  if (frames > 0) sink_("at-frame " + std::to_string(frames));
}

}  // namespace desktop
