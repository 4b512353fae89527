/*
 * Holds image pixels that are either given at once or decoded from a file on demand. pixels
 * decodes while loaded_ is false; releasePixels frees the buffer and clears the flag, so the next
 * pixels call decodes again.
 */
#include "engine/texture/texture.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/texture/png.h"

namespace engine {

Ptr<Texture> Texture::fromPixels(int width, int height, std::vector<uint8_t> rgba,
                                 std::string name) {
  Ptr<Texture> t(new Texture);
  t->width_ = width;
  t->height_ = height;
  // Makes the buffer match the size: 2 x 2 needs 16 bytes, so a shorter one is padded with zeros
  // and a longer one cut.
  rgba.resize(size_t(width) * size_t(height) * 4);
  t->rgba_ = std::move(rgba);
  t->name_ = std::move(name);
  t->loaded_ = true;
  return t;
}

Ptr<Texture> Texture::fromFile(int width, int height, std::string path, std::string name) {
  Ptr<Texture> t(new Texture);
  t->width_ = width;
  t->height_ = height;
  t->path_ = std::move(path);
  t->name_ = std::move(name);
  return t;
}

Texture::~Texture() = default;

const std::vector<uint8_t>& Texture::pixels() {
  if (loaded_) return rgba_;
  loaded_ = true;
  std::string error = "cannot read file";
  if (auto bytes = readFileBytes(path_)) {
    if (auto img = decodePng(bytes->data(), bytes->size(), &error)) {
      if (img->width == width_ && img->height == height_) {
        rgba_ = std::move(img->rgba);
        return rgba_;
      }
      error = "size changed since the header was read";
    }
  }
  log("image could not be decoded: %s (%s)", name_.c_str(), error.c_str());
  rgba_.assign(size_t(width_) * size_t(height_) * 4, 0);
  // Blocks releasePixels, so loaded_ stays true and the broken file is neither read nor logged
  // again.
  decodeFailed_ = true;
  return rgba_;
}

void Texture::releasePixels() {
  if (!loaded_ || path_.empty() || decodeFailed_) return;
  // clear would keep the capacity, which pixelBytes counts; the swap frees it.
  std::vector<uint8_t>().swap(rgba_);
  loaded_ = false;
}

}  // namespace engine
