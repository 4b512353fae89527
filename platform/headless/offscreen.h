// Offscreen rendering for the headless runner: an EGL pbuffer context through Mesa (surfaceless
// platform, software rasteriser where there is no GPU) with the engine's GL renderer on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace headless {

class Offscreen {
 public:
  // Where the frame is drawn: an EGL pbuffer, or a framebuffer object in a surfaceless context.
  // Auto takes the pbuffer when the display offers one.
  enum class Target { Auto, Pbuffer, Framebuffer };

  // A context of width x height pixels, current on the calling thread, with the renderer
  // initialised. Null with `error` set when no context can be made.
  static std::unique_ptr<Offscreen> create(int width, int height, std::string* error,
                                           Target target = Target::Auto);
  virtual ~Offscreen() = default;

  // Draws the director's current frame. The GL commands are handed over, not necessarily carried
  // out; finishFrame() waits for them.
  virtual void renderFrame() = 0;
  // Waits until everything drawn so far is in the framebuffer, as a buffer swap does on a device.
  // A run that draws every frame calls it after each, or the driver queues frame after frame.
  virtual void finishFrame() = 0;
  // Renders the current frame and writes it as a PNG file.
  virtual bool writePng(const std::string& path, std::string* error) = 0;
  // The GL context is lost: destroy it, make a new one and call the renderer init again (the
  // scene is untouched; textures are uploaded again on use).
  virtual bool loseContext(std::string* error) = 0;
  // Draw calls of the last rendered frame.
  virtual int lastDrawCalls() const = 0;

  // What the last frame left in the framebuffer: width x height RGBA8, top row first, alpha 255.
  virtual std::vector<uint8_t> readPixels() = 0;
  // Makes this context current again (after another GL user, e.g. SDL, took the thread).
  virtual bool makeCurrent() = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The target in use (never Auto) and the GL renderer's description.
  virtual Target target() const = 0;
  virtual std::string description() const = 0;
};

}  // namespace headless
