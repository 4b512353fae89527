/*
 * Saves the current GL framebuffer as a PNG and finds an unused file name for such images.
 * writeFramebufferPng reads the pixels, has readbackToImage rework them in place and passes them
 * to the PNG writer; nextScreenshotName touches no GL and leaves the test for taken names to its
 * caller.
 */
#include "platform/desktop/screenshot.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "engine/texture/png.h"

namespace desktop {

std::string nextScreenshotName(const std::function<bool(const std::string&)>& exists) {
  for (unsigned n = 1;; ++n) {
    std::string name = "pellowmarn-" + std::to_string(n) + ".png";
    if (!exists(name)) return name;
  }
}

void readbackToImage(std::vector<uint8_t>& rgba, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  // Swaps rows from the outside in, so no second image buffer is needed: with height 5, rows 0 and
  // 4, then 1 and 3, change places and row 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(rgba.begin() + static_cast<ptrdiff_t>(top * row),
                     rgba.begin() + static_cast<ptrdiff_t>((top + 1) * row),
                     rgba.begin() + static_cast<ptrdiff_t>(bottom * row));
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool writeFramebufferPng(const std::string& path, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "empty framebuffer";
    return false;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Drains errors recorded earlier, so that the check after glReadPixels does not blame it for
  // them.
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "glReadPixels failed (GL error " + std::to_string(e) + ")";
    return false;
  }
  readbackToImage(rgba, width, height);
  if (!engine::writePngFile(path, width, height, rgba.data())) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace desktop
