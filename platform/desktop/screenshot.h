// Screenshots of the desktop player: the back buffer after a frame is drawn, as a PNG file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

// "pellowmarn-<n>.png" with the smallest n >= 1 for which `exists` says no, so that earlier
// screenshots are never overwritten.
std::string nextScreenshotName(const std::function<bool(const std::string&)>& exists);

// What glReadPixels gives (RGBA8, bottom row first) into what a PNG holds (top row first), with
// alpha forced to opaque: the window shows the frame as if it were opaque whatever alpha the
// blending left behind. `rgba` must hold width * height * 4 bytes.
void readbackToImage(std::vector<uint8_t>& rgba, int width, int height);

// Reads the current GL framebuffer (width x height) and writes it as a PNG. False, with `error`
// set, when the pixels cannot be read or the file cannot be written. Needs a current GL context.
bool writeFramebufferPng(const std::string& path, int width, int height, std::string* error);

}  // namespace desktop
