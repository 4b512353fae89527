/*
 * Turns a session's start state, inputs and context losses into script lines, pushed one at a time
 * into the sink. begin has to come first: until then input, glLost and end write nothing, and
 * after end the recorder stays silent. Coordinates and stored floats go through scriptNumber,
 * which checks that its text parses back to the same float.
 */
#include "platform/desktop/session_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace desktop {

using engine::InputEvent;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// What the runner reads from a number in a script: a double, handed on as a float.
bool readsBackAs(const std::string& text, float v) {
  double d = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  // Rounding twice, from decimal to double and then to float, can land beside the float that the
  // shortest text stands for, hence this check. NaN is unequal to itself and so fails it.
  return ec == std::errc() && end == text.data() + text.size() && static_cast<float>(d) == v;
}

}  // namespace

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
                            const std::vector<std::string>& comments, const StoreValues& store) {
  if (begun_) return;
  begun_ = true;
  for (const std::string& c : comments) sink_("# " + c);
  std::string line = "session seed " + std::to_string(seed);
  // A blank or line break in the language would break up the session line, so such a code is left
  // out, as is an empty one.
  if (!language.empty() && language.find_first_of(" \t\r\n") == std::string::npos)
    line += " lang " + language;
  line += " size " + std::to_string(width) + "x" + std::to_string(height);
  sink_(line);
  for (const auto& [key, value] : store) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    bool keyFits =
        !key.empty() && key.front() != '#' && std::none_of(key.begin(), key.end(), blank);
    std::string text;
    // Booleans and integers always fit; only a float that is not finite or an unsuitable string
    // clears this.
    bool valueFits = true;
    if (const bool* b = std::get_if<bool>(&value)) text = *b ? "true" : "false";
    if (const int32_t* i = std::get_if<int32_t>(&value)) text = std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
      text = scriptNumber(*f);
      valueFits = std::isfinite(*f);
    }
    if (const std::string* t = std::get_if<std::string>(&value)) {
      text = *t;
      // Inner blanks are fine, as in "a b". The empty test must come first, because front() and
      // back() need at least one character.
      valueFits = text.find_first_of("\r\n") == std::string::npos &&
                  (text.empty() || (!blank(text.front()) && !blank(text.back())));
    }
    if (keyFits && valueFits)
      sink_("store " + key + " " + engine::storeTypeName(value) + " " + text);
    else
      sink_("# the store's value of " + std::string(keyFits ? key : "a key with blanks") +
            " cannot be written as a line; the replay starts without it");
  }
}

void SessionRecorder::input(int64_t frame, const InputEvent& event,
                            const std::vector<Vec2>& designPoints) {
  if (!begun_ || ended_) return;
  std::string line = "@" + std::to_string(frame) + " ";
  switch (event.kind) {
    case InputEvent::Kind::Touch: {
      // Returning here drops the line begun above, so a touch without points leaves no trace.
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
      // Ids come from the event and coordinates from designPoints, paired by index; a surplus in
      // either list is ignored. Two fingers give, for example, "@12 move 1 300 400 2 512 80".
      for (size_t i = 0; i < event.points.size() && i < designPoints.size(); ++i) {
        const Vec2 p = designPoints[i];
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
  // A session that ran no frame gets no closing line but still counts as ended.
  if (frames > 0) sink_("at-frame " + std::to_string(frames));
}

}  // namespace desktop
