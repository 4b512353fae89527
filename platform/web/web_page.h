// The game in a browser tab: a WebGL 1 context on the page's canvas, the page's input, and the
// engine's frame loop against requestAnimationFrame.
//
// Frames. The game steps in fixed frames of 1/60 s, as the desktop player does: each animation
// frame of the browser runs the frames the real clock owes (at most kMaxCatchUpFrames; time beyond
// that is dropped, so a tab that comes back after a pause goes on where it was) and draws once,
// after the last of them. Input that arrived since the last animation frame reaches the game in
// the first frame that runs.
//
// Input. Touch events (every finger) and the mouse (one finger) go through the desktop's
// platform::InputMapper, so touch ids are the desktop's: the lowest id not in use. Escape and
// Backspace are the back key; the page's visibility is the background and the foreground; a lost
// WebGL context stops the drawing and its restoration calls the renderer-init entry again, as a
// phone's new surface does.
//
// The canvas fills the window; its drawing buffer is its CSS size times the device pixel ratio,
// and design space is stretched onto it (exact fit).
//
// Page hooks, for the page's script and for tests (window.pellowmarn in index.html): the running
// screen's play-through (the runner's `autoplay`), a new scene of a screen class (its `goto`), the
// event log in the runner's JSON events,
// the frame count, holding the loop at a given frame, and the time of the game's own work per
// drawn frame (update plus render submission).
#pragma once

#include <cstdint>
#include <string>

#include "platform/web/web_services.h"

namespace web {

constexpr int kMaxCatchUpFrames = 6;

struct PageStart {
  PageOptions options;
  // Keep the events for the page hook (the `events` URL parameter).
  bool keepEvents = false;
  // Play every screen that has a play-through, one after another (the `autoplay` URL parameter).
  bool autoplayAll = false;
  // The loop runs no frame beyond this one until the page hook releases it (0: it runs freely).
  int64_t holdAt = 0;
  // Milliseconds since the page began loading (performance.now()) when main() ran.
  double pageTimeAtMain = 0;
};

// Starts the game on the page's canvas ("#canvas") and hands the loop to the browser. False, with
// a log line, when there is no WebGL context or the renderer cannot start.
bool startPage(const PageStart& start);

}  // namespace web
