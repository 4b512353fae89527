// The host application shell's calls into the game, by the names the host gives them:
//
//   "ScaleMyView"            with its text: the view scale (view_scale.h)
//   "isAdColonyAdAvailable"  a video ad has become available
//   "AdColonyVideoShown"     a video ad has been shown
//   "message"                with one JSON text: dispatched by the message bridge of the services
//
// A platform hands every call to engine::HostCalls::deliver on the engine thread;
// installHostCallbacks() makes handleHostCall the handler.
#pragma once

#include <string_view>

// A video ad has become available: a message box, and "isAdColonyAdAvailable" = true.
void isAdColonyAdAvailable();
// A video ad has been shown: a message box, and "isAdColonyAdAvailable" = false.
void AdColonyVideoShown();

// Runs the call; false for a name that is none of the above. Engine thread.
bool handleHostCall(std::string_view name, std::string_view text);

void installHostCallbacks();
