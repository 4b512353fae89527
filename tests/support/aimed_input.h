// Random input aimed as a child aims: most touches start on a picture of the screen (a piece, an
// animal, a tool, a food), where it is seen on top, the rest anywhere. Taps, drags onto other
// pictures or anywhere, drags that run off the screen's edge, two fingers at once, cancelled
// touches and trips to the background; back keys and lost GL contexts only when the mix asks for
// them.
//
// AimedInput writes one gesture at a time as runner script lines, aimed at what a ScreenView of
// the running screen shows at that moment; every finger it puts down is lifted or cancelled within
// the same gesture, so whatever plays next starts with no finger down. playAimed() drives a game
// session with it for a stretch of virtual time and keeps every line it played, so that a failure
// can be replayed with the headless runner. A monkey gives the mix back keys and lost contexts,
// lets its fingers press buttons too, and plays on whatever screens come.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/director.h"
#include "levels/autoplay/screen_view.h"
#include "platform/headless/scene_dump.h"
#include "support/game_session.h"

namespace pmtest {

// Chances of each gesture, in parts of 100; what is left over are taps.
struct AimedInputMix {
  int drags = 28;
  int edgeDrags = 10;   // a drag whose finger runs off the screen's edge, then lifts or cancels
  int twoFingers = 16;  // a second finger comes down, and lifts, while the first one drags
  int cancels = 8;      // a finger goes down, maybe moves, and the system cancels it
  int trips = 5;        // to the background and back, sometimes with a finger down
  int buttons = 3;      // a tap on an image button that shows (the settings gear, the sound)
  int backKeys = 0;
  int glLost = 0;
  // Parts of 100 of the touches that start on a picture.
  int aimed = 85;
  // Fingers come down on image buttons only in the button taps above, and never on the buttons
  // that leave the screen: the run stays on its screen.
  bool avoidButtons = true;
  std::vector<std::string> exits{"Setting_level-menu.png"};
  // The touch ids of the two fingers are this one and the next. A run that hands the screen back
  // and forth with a play-through uses ids the play-through does not.
  int firstFinger = 1;
  // A picture larger than this share of the screen is scenery (sky, meadow), not something to aim
  // at.
  float largestPicture = 0.3f;
};

class AimedInput {
 public:
  explicit AimedInput(uint32_t seed, AimedInputMix mix = {}) : rng_(seed), mix_(mix) {}

  // The script lines of one gesture and the pause after it.
  std::string next(const autoplay::ScreenView& view) {
    view_ = &view;
    out_.clear();
    int k = uniform(0, 99);
    if ((k -= mix_.drags) < 0)
      drag();
    else if ((k -= mix_.edgeDrags) < 0)
      edgeDrag();
    else if ((k -= mix_.twoFingers) < 0)
      twoFingers();
    else if ((k -= mix_.cancels) < 0)
      cancelled();
    else if ((k -= mix_.trips) < 0)
      trip();
    else if ((k -= mix_.buttons) < 0)
      pressAButton();
    else if ((k -= mix_.backKeys) < 0)
      line("back");
    else if ((k -= mix_.glLost) < 0)
      line("gl-lost");
    else
      tap();
    wait(real(0.0, 0.4));
    view_ = nullptr;
    return out_;
  }

  // A point where a finger may come down: on a picture most of the time.
  engine::Vec2 start() {
    if (uniform(0, 99) < mix_.aimed)
      if (const engine::Vec2* p = onAPicture()) return *p;
    return anywhere();
  }

 private:
  using Vec2 = engine::Vec2;

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool chance(int percent) { return uniform(0, 99) < percent; }

  bool onAButton(Vec2 p) const {
    if (!mix_.avoidButtons) return false;
    for (const autoplay::Shown& b : view_->buttons())
      if (autoplay::ScreenView::isThere(b) && b.box.containsPoint(p)) return true;
    return false;
  }

  // A random point where a random picture is seen (drawn on top, not clear there), not under a
  // button; null when none is found.
  const Vec2* onAPicture() {
    const float screenArea = autoplay::kScreen.size.width * autoplay::kScreen.size.height;
    std::vector<const autoplay::Shown*> pictures;
    for (const autoplay::Shown& s : view_->all()) {
      if (!autoplay::ScreenView::isThere(s)) continue;
      const engine::Rect part = autoplay::onScreenPart(s.box);
      if (part.size.width < 2 || part.size.height < 2) continue;
      if (s.box.size.width * s.box.size.height > mix_.largestPicture * screenArea) continue;
      pictures.push_back(&s);
    }
    for (int attempt = 0; attempt < 24 && !pictures.empty(); ++attempt) {
      const autoplay::Shown& s = *pictures[size_t(uniform(0, int(pictures.size()) - 1))];
      const engine::Rect r = autoplay::onScreenPart(s.box);
      const Vec2 p(float(real(r.minX(), r.maxX())), float(real(r.minY(), r.maxY())));
      if (view_->isVisibleAt(s, p) && !onAButton(p)) {
        picked_ = p;
        return &picked_;
      }
    }
    return nullptr;
  }
  Vec2 anywhere() {
    for (;;) {
      const Vec2 p(float(real(1, 1023)), float(real(1, 767)));
      if (!onAButton(p)) return p;
    }
  }
  // Where a drag goes: onto another picture (a target, often) or anywhere.
  Vec2 destination() {
    if (chance(60))
      if (const Vec2* p = onAPicture()) return *p;
    return Vec2(float(real(1, 1023)), float(real(1, 767)));
  }
  // A point up to 40 units beyond one of the four edges.
  Vec2 offTheEdge() {
    const float beyond = float(real(0, 40));
    switch (uniform(0, 3)) {
      case 0:
        return {-beyond, float(real(0, 768))};
      case 1:
        return {1024 + beyond, float(real(0, 768))};
      case 2:
        return {float(real(0, 1024)), -beyond};
      default:
        return {float(real(0, 1024)), 768 + beyond};
    }
  }

  static std::string point(Vec2 p) {
    char s[48];
    std::snprintf(s, sizeof s, "%.1f %.1f", double(p.x), double(p.y));
    return s;
  }
  std::string touch(int finger, Vec2 p) const {
    return std::to_string(mix_.firstFinger + finger - 1) + " " + point(p);
  }
  void line(const std::string& text) { out_ += text + "\n"; }
  void wait(double seconds) {
    char s[32];
    std::snprintf(s, sizeof s, "wait %.2f", seconds);
    line(s);
  }
  // Moves of one finger from `from` to `to`, one every frame.
  void slide(int id, Vec2 from, Vec2 to, int frames) {
    for (int i = 1; i <= frames; ++i)
      line("move " + touch(id, from + (to - from) * (float(i) / float(frames))));
  }

  void tap() {
    const Vec2 at = start();
    line("down " + touch(1, at));
    line("up " + touch(1, at));
  }

  // Down, a move every frame, up at the end: a drag of 0.1 to 0.9 s.
  void drag() {
    const Vec2 from = start(), to = destination();
    line("down " + touch(1, from));
    slide(1, from, to, uniform(6, 54));
    line("up " + touch(1, to));
  }

  void edgeDrag() {
    const Vec2 from = start(), to = offTheEdge();
    line("down " + touch(1, from));
    slide(1, from, to, uniform(4, 40));
    line((chance(50) ? "up " : "cancel ") + touch(1, to));
  }

  // Finger 1 takes something and drags; meanwhile finger 2 comes down elsewhere, maybe moves,
  // and lifts, before or after finger 1 lifts or is cancelled.
  void twoFingers() {
    const Vec2 a = start(), aTo = chance(30) ? offTheEdge() : destination();
    const Vec2 b = start(), bTo = chance(50) ? b : destination();
    const int aFrames = uniform(8, 40), bDownAt = uniform(1, aFrames - 1);
    const int bFrames = uniform(1, 20);
    const bool bLiftsFirst = chance(65), aCancelled = chance(20);
    line("down " + touch(1, a));
    Vec2 aAt = a, bAt = b;
    bool bDown = false, bDone = false;
    for (int f = 1; f <= aFrames; ++f) {
      aAt = a + (aTo - a) * (float(f) / float(aFrames));
      if (f == bDownAt) {
        line("down " + touch(2, b));
        bDown = true;
        continue;
      }
      if (bDown && !bDone) {
        const int bf = f - bDownAt;
        if (bf <= bFrames) {
          bAt = b + (bTo - b) * (float(bf) / float(bFrames));
          line("move " + touch(1, aAt) + " " + touch(2, bAt));
          continue;
        }
        if (bLiftsFirst) {
          line("up " + touch(2, bAt));
          bDone = true;
          continue;
        }
      }
      line("move " + touch(1, aAt));
    }
    line((aCancelled ? "cancel " : "up ") + touch(1, aAt));
    if (!bDone) {
      slide(2, bAt, bTo, uniform(0, 10));
      line("up " + touch(2, bTo));
    }
  }

  // A tap where a button that does not leave the screen is seen; a plain tap when none shows.
  void pressAButton() {
    std::vector<Vec2> points;
    for (const autoplay::Shown& b : view_->buttons()) {
      if (std::find(mix_.exits.begin(), mix_.exits.end(), b.image) != mix_.exits.end()) continue;
      if (const std::optional<Vec2> p = view_->aimAt(b)) points.push_back(*p);
    }
    if (points.empty()) return tap();
    const Vec2 at = points[size_t(uniform(0, int(points.size()) - 1))];
    line("down " + touch(1, at));
    line("up " + touch(1, at));
  }

  void cancelled() {
    const Vec2 from = start(), to = destination();
    line("down " + touch(1, from));
    const int frames = uniform(0, 30);
    slide(1, from, to, frames);
    line("cancel " + touch(1, frames ? to : from));
  }

  // To the background and back. A finger held when the game goes away is cancelled first, as
  // the system does.
  void trip() {
    if (chance(40)) {
      const Vec2 from = start(), to = destination();
      line("down " + touch(1, from));
      slide(1, from, to, uniform(1, 15));
      line("cancel " + touch(1, to));
    }
    line("background");
    wait(real(0.1, 1.0));
    line("foreground");
  }

  std::mt19937 rng_;
  AimedInputMix mix_;
  const autoplay::ScreenView* view_ = nullptr;
  std::string out_;
  Vec2 picked_;
};

// How long playAimed() goes on: while the screen it started on runs (a liveness run, which must
// not leave its level), or for all of its time whatever screens come (a monkey).
enum class AimedRun { OnTheScreen, WhateverComes };

// Plays aimed input, each gesture aimed at what the running screen shows then, for `seconds` of
// virtual time. Every line played is added to `played`.
inline ::testing::AssertionResult playAimed(GameSession& session, AimedInput& input, double seconds,
                                            std::string& played,
                                            AimedRun run = AimedRun::OnTheScreen) {
  engine::Director& director = engine::Director::instance();
  const std::string screen = headless::screenClassOf(director.getRunningScene());
  const double until = session.now() + seconds;
  while (session.now() < until && (run == AimedRun::WhateverComes ||
                                   headless::screenClassOf(director.getRunningScene()) == screen)) {
    const autoplay::ScreenView view(director.getRunningScene());
    const std::string lines = input.next(view);
    played += lines;
    if (::testing::AssertionResult ok = session.run(lines); !ok) return ok;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pmtest
