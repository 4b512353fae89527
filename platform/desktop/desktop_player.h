// The desktop player: an SDL2 window with a GL ES 2.0 context, the real clock, mouse, touch and
// keys as input, and the engine's frame loop.
//
// The game steps in fixed frames of 1/60 s, as in the headless runner. Each turn of the loop
// polls SDL, then runs the frames the real clock owes (at most kMaxCatchUpFrames; time beyond
// that is dropped, so after a stall the game goes on slower instead of jumping), and draws once
// after the last of them; when no frame is owed it waits for the next one or for an event. Input
// polled in a turn reaches the game in the first frame that turn runs. So a session is a pure
// function of its seed, its settings store and the input of each frame, which --record writes
// down and the runner plays again.
//
// Start-up follows the host shell of the phone: the window and GL surface are made, the services
// installed, then the renderer-init entry is called with the drawable size. Its first call sets
// the director's frame size, initialises the renderer, makes the application through the factory
// and runs it; a later call (the GL context was made again) only initialises the renderer again,
// so the scene carries on untouched.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/application.h"
#include "platform/desktop/options.h"

namespace platform {
class EventLog;
}

namespace desktop {

// `events` is the session's event stream (--events), or null; the game's host bridge writes
// its calls there.
using AppFactory = std::function<std::unique_ptr<engine::Application>(const PlayerOptions&,
                                                                      platform::EventLog* events)>;

constexpr int kMaxCatchUpFrames = 6;

// Runs until the window is closed (or --quit-after); returns the exit status: 0, 1 when there
// is no display or no GL ES 2 context or a file cannot be written, 2 when the --inject file is
// wrong. `processStart` is when the program started, for the
// start-up time that is logged with the first frame.
int runDesktopPlayer(const PlayerOptions& options, const AppFactory& makeApp,
                     std::chrono::steady_clock::time_point processStart);

// True when an SDL video driver has something to open: $DISPLAY or $WAYLAND_DISPLAY is set, or
// a driver was chosen explicitly with $SDL_VIDEODRIVER.
bool displayAvailable();

// The message printed when there is no display, and its last lines, which point to the headless
// attract mode (also printed when SDL cannot open the display it was given).
const char* noDisplayMessage();
const char* headlessHint();

}  // namespace desktop
