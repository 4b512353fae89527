// Offscreen rendering for the headless runner: an EGL pbuffer context through Mesa (surfaceless
// platform, software rasteriser where there is no GPU) with the engine's GL renderer on it.
#pragma once

#include <memory>
#include <string>

namespace headless {

class Offscreen {
 public:
  // A context of width x height pixels, current on the calling thread, with the renderer
  // initialised. Null with `error` set when no context can be made.
  static std::unique_ptr<Offscreen> create(int width, int height, std::string* error);
  virtual ~Offscreen() = default;

  // Draws the director's current frame.
  virtual void renderFrame() = 0;
  // Renders the current frame and writes it as a PNG file.
  virtual bool writePng(const std::string& path, std::string* error) = 0;
  // The GL context is lost: destroy it, make a new one and call the renderer init again (the
  // scene is untouched; textures are uploaded again on use).
  virtual bool loseContext(std::string* error) = 0;
  // Draw calls of the last rendered frame.
  virtual int lastDrawCalls() const = 0;
};

}  // namespace headless
