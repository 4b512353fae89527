// The play-through of level 13 (truck wash): plays the level to the end through touches alone,
// looking only at what is on the screen.
//
// Like a child it picks the tools in an order of its own (drawn from the random seed), taking
// whichever one shines at full brightness: it rubs the soap over the muddy truck until the mud is
// gone, sprays the shower over the foam until the towel lights up, wipes each drop it sees with
// the towel, carries the wheel onto the bare hub and the panel onto the open trolley. It holds a
// tool with one finger and steers it by watching where the tool is, a little each frame.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase13_WashPlayThrough();

}  // namespace autoplay
