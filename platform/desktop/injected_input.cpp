/*
 * Turns the text of an injection script into a list of events in frame order. parseInjectedInput
 * walks the text line by line, takes words off the front of a view of the line with nextWord, and
 * converts them with number and whole, which accept a word only if all of it parses. The first bad
 * line ends the walk; the result then holds an error naming that line and no events, so a caller
 * gets the full list or nothing.
 */
#include "platform/desktop/injected_input.h"

#include <SDL_keyboard.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace desktop {
namespace {

// Carriage returns count as blanks, so a file with CRLF line ends parses the same.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Takes the next word off the front of rest and leaves rest trimmed: "5 key-down Left Shift" gives
// "5" and leaves "key-down Left Shift". At the end of the line the word comes back empty, which
// number and whole reject, so a missing argument needs no check of its own.
std::string_view nextWord(std::string_view& rest) {
  rest = trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
  return word;
}

std::optional<double> number(std::string_view s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The parse must use up the whole word, so "12px" fails. from_chars also reads "inf" and "nan",
  // which isfinite turns away.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::optional<int64_t> whole(std::string_view s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

InjectedInput parseInjectedInput(std::string_view text) {
  using Kind = InjectedEvent::Kind;
  static const std::map<std::string_view, Kind> kKinds = {
      {"mouse-down", Kind::MouseDown},   {"mouse-move", Kind::MouseMove},
      {"mouse-up", Kind::MouseUp},       {"finger-down", Kind::FingerDown},
      {"finger-move", Kind::FingerMove}, {"finger-up", Kind::FingerUp},
      {"key-down", Kind::KeyDown},       {"key-up", Kind::KeyUp},
      {"window", Kind::Window},          {"quit", Kind::Quit},
  };
  static const std::map<std::string_view, InjectedEvent::WindowChange> kWindow = {
      {"minimized", InjectedEvent::WindowChange::Minimized},
      {"restored", InjectedEvent::WindowChange::Restored},
      {"focus-lost", InjectedEvent::WindowChange::FocusLost},
      {"focus-gained", InjectedEvent::WindowChange::FocusGained},
  };

  InjectedInput out;
  int lineNo = 0;
  int64_t lastFrame = 1;
  while (!text.empty() && out.error.empty()) {
    size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    std::string_view rest = trim(raw);
    if (rest.empty() || rest.front() == '#') continue;
    auto fail = [&](const std::string& problem) {
      out.error = "line " + std::to_string(lineNo) + ": " + problem;
    };
    InjectedEvent e;
    e.line = lineNo;
    std::string_view frameWord = nextWord(rest);
    std::optional<int64_t> frame = whole(frameWord);
    if (!frame || *frame < 1) {
      fail("'" + std::string(frameWord) + "' is not a frame number (1 or more)");
      break;
    }
    // An equal frame passes, so several events can share a frame; they keep their order from the
    // file.
    if (*frame < lastFrame) {
      fail("frame " + std::to_string(*frame) + " comes after frame " + std::to_string(lastFrame));
      break;
    }
    lastFrame = e.frame = *frame;
    std::string_view what = nextWord(rest);
    auto kind = kKinds.find(what);
    if (kind == kKinds.end()) {
      fail("unknown event '" + std::string(what) + "'");
      break;
    }
    e.kind = kind->second;
    const std::string name(what);
    switch (e.kind) {
      case Kind::MouseDown:
      case Kind::MouseMove:
      case Kind::MouseUp:
      case Kind::FingerDown:
      case Kind::FingerMove:
      case Kind::FingerUp: {
        bool finger =
            e.kind == Kind::FingerDown || e.kind == Kind::FingerMove || e.kind == Kind::FingerUp;
        if (finger) {
          std::optional<int64_t> id = whole(nextWord(rest));
          if (!id) {
            fail(name + ": needs a finger number, then X Y");
            break;
          }
          e.finger = *id;
        }
        std::optional<double> x = number(nextWord(rest));
        std::optional<double> y = number(nextWord(rest));
        // Words left over after Y are an error too.
        if (!x || !y || !rest.empty()) {
          fail(name + ": needs " + (finger ? "F X Y" : "X Y"));
          break;
        }
        e.x = static_cast<float>(*x);
        e.y = static_cast<float>(*y);
        break;
      }
      case Kind::KeyDown:
      case Kind::KeyUp: {
        // The key name is the whole rest of the line, not one word, so that "Left Shift" stays
        // together.
        std::string keyName(rest);
        SDL_Keycode key = keyName.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(keyName.c_str());
        if (key == SDLK_UNKNOWN) {
          fail(name + ": no key named '" + keyName + "'");
          break;
        }
        e.key = key;
        break;
      }
      case Kind::Window: {
        auto change = kWindow.find(rest);
        if (change == kWindow.end()) {
          fail("window: expected minimized, restored, focus-lost or focus-gained, got '" +
               std::string(rest) + "'");
          break;
        }
        e.window = change->second;
        break;
      }
      case Kind::Quit:
        if (!rest.empty()) fail("quit: takes no argument");
        break;
    }
    // A break after fail leaves just the switch, so the error is tested again to keep a
    // half-filled event out of the list.
    if (out.error.empty()) out.events.push_back(e);
  }
  if (!out.error.empty()) out.events.clear();
  return out;
}

}  // namespace desktop
