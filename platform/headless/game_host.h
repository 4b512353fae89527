// The game hosted by the headless runner: GameApp, the game's screens and host callbacks
// (installGame) and a host bridge that writes each call the game makes to the host as a `host`
// event {call, arg}.
#pragma once

#include "platform/headless/program.h"

namespace headless {

Program gameProgram();

}  // namespace headless
