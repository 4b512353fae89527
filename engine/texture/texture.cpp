#include "engine/texture/texture.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/services/services.h"
#include "engine/texture/png.h"

namespace engine {

// One decode of a file texture: what the decode leaves for the engine thread. Written by whoever
// runs the decode (a worker, or the engine thread itself), read after the job's wait().
struct Texture::Decode {
  std::vector<uint8_t> rgba;
  PixelBounds bounds, opaque;
  std::string error;
  bool ok = false;

  // Reads and decodes the file; the same on every thread.
  void run(const std::string& path, int width, int height) {
    error = "cannot read file";
    if (auto bytes = readFileBytes(path)) {
      if (auto img = decodePng(bytes->data(), bytes->size(), &error)) {
        if (img->width == width && img->height == height) {
          bounds = visiblePixelBounds(width, height, img->rgba.data());
          opaque = opaquePixelBounds(width, height, img->rgba.data());
          rgba = std::move(img->rgba);
          ok = true;
          return;
        }
        error = "size changed since the header was read";
      }
    }
  }
};

Texture::PixelBounds visiblePixelBounds(int width, int height, const uint8_t* rgba) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      if (row[size_t(x) * 4 + 3] != 0) {
        first = x;
        break;
      }
    if (first < 0) continue;
    for (int x = width - 1; x >= first; --x)
      if (row[size_t(x) * 4 + 3] != 0) {
        last = x;
        break;
      }
    x0 = std::min(x0, first), x1 = std::max(x1, last);
    y0 = std::min(y0, y), y1 = y;
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Texture::PixelBounds opaquePixelBounds(int width, int height, const uint8_t* rgba) {
  // Row by row, the run of opaque pixels ending at each column is a histogram; the largest
  // rectangle under it, found with a stack of rising bars, is the largest ending at that row.
  if (width <= 0 || height <= 0) return {};
  // Most backgrounds are opaque throughout: one pass that stops at the first translucent pixel.
  const size_t count = size_t(width) * size_t(height);
  size_t first = 0;
  while (first < count && rgba[first * 4 + 3] == 255) ++first;
  if (first == count) return {0, 0, width, height};
  std::vector<int> run(size_t(width) + 1, 0);  // one bar of height 0 past the end closes the row
  std::vector<int> stack;
  stack.reserve(size_t(width) + 1);
  Texture::PixelBounds best;
  long bestArea = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x)
      run[size_t(x)] = row[size_t(x) * 4 + 3] == 255 ? run[size_t(x)] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= width; ++x) {
      while (!stack.empty() && run[size_t(stack.back())] >= run[size_t(x)]) {
        const int h = run[size_t(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (long(h) * (x - left) > bestArea) {
          bestArea = long(h) * (x - left);
          best = {left, y - h + 1, x - left, h};
        }
      }
      stack.push_back(x);
    }
  }
  return best;
}

Ptr<Texture> Texture::fromPixels(int width, int height, std::vector<uint8_t> rgba,
                                 std::string name) {
  Ptr<Texture> t(new Texture);
  t->width_ = width;
  t->height_ = height;
  rgba.resize(size_t(width) * size_t(height) * 4);
  t->rgba_ = std::move(rgba);
  t->name_ = std::move(name);
  t->loaded_ = true;
  t->bounds_ = visiblePixelBounds(width, height, t->rgba_.data());
  t->opaque_ = opaquePixelBounds(width, height, t->rgba_.data());
  t->boundsKnown_ = true;
  return t;
}

Ptr<Texture> Texture::fromFile(int width, int height, std::string path, std::string name,
                               std::string etc1Path, bool etc1ColourOnly) {
  Ptr<Texture> t(new Texture);
  t->width_ = width;
  t->height_ = height;
  t->path_ = std::move(path);
  t->name_ = std::move(name);
  t->etc1Path_ = std::move(etc1Path);
  t->etc1ColourOnly_ = etc1ColourOnly && t->hasEtc1Companion();
  if (t->hasEtc1Companion() && !t->etc1ColourOnly_) {
    // Opaque: every pixel is visible. (Were it not, the whole picture is still a safe bound.)
    t->bounds_ = {0, 0, width, height};
    t->boundsKnown_ = true;
  }
  return t;
}

Texture::PixelBounds etc1VisibleBlocks(int width, int height, const Texture::PixelBounds& b) {
  if (b.width <= 0 || b.height <= 0) return {};
  const int left = b.x & ~3, top = b.y & ~3;
  const int right = std::min(width, (b.x + b.width + 3) & ~3);
  const int bottom = std::min(height, (b.y + b.height + 3) & ~3);
  return {left, top, right - left, bottom - top};
}

std::optional<Etc1Image> Texture::readEtc1(int width, int height) {
  if (etc1Path_.empty() || etc1Failed_) return std::nullopt;
  std::string error = "cannot read file";
  if (std::optional<std::vector<uint8_t>> bytes = readFileBytes(etc1Path_)) {
    if (std::optional<Etc1Image> image = parsePkm(bytes->data(), bytes->size(), &error)) {
      if (image->width == width && image->height == height) return image;
      error = "its size is not the picture's";
    }
  }
  log("ETC1 companion not used: %s (%s)", name_.c_str(), error.c_str());
  etc1Failed_ = true;
  return std::nullopt;
}

Texture::~Texture() = default;

void Texture::prefetch() {
  if (loaded_ || pending_ || path_.empty()) return;
  // An opaque picture's blocks are uploaded as they are.
  if (hasEtc1Companion() && !etc1ColourOnly_ && etc1Uploads_ && !etc1Failed_) return;
  BackgroundWork* work = services().work;
  if (!work) return;
  auto decode = std::make_shared<Decode>();
  // The work holds the decode, not the texture: a texture released meanwhile loses nothing.
  pendingJob_ =
      work->run([decode, path = path_, w = width_, h = height_]() { decode->run(path, w, h); });
  pending_ = std::move(decode);
}

bool Texture::pixelsReady() const {
  return loaded_ || (pendingJob_ && pendingJob_->finished());
}

void Texture::takeDecode(Decode& decode) {
  if (decode.ok) {
    rgba_ = std::move(decode.rgba);
    bounds_ = decode.bounds;
    opaque_ = decode.opaque;
    boundsKnown_ = true;
    return;
  }
  log("image could not be decoded: %s (%s)", name_.c_str(), decode.error.c_str());
  rgba_.assign(size_t(width_) * size_t(height_) * 4, 0);
  bounds_ = {};
  opaque_ = {};
  boundsKnown_ = true;
  decodeFailed_ = true;
}

const std::vector<uint8_t>& Texture::pixels() {
  if (loaded_) return rgba_;
  loaded_ = true;
  std::shared_ptr<Decode> decode = std::move(pending_);
  if (decode) {
    std::shared_ptr<BackgroundWork::Job> job = std::move(pendingJob_);
    job->wait();
  } else {
    decode = std::make_shared<Decode>();
    decode->run(path_, width_, height_);
  }
  takeDecode(*decode);
  return rgba_;
}

void Texture::releasePixels() {
  if (!loaded_ || path_.empty() || decodeFailed_) return;
  // clear would keep the capacity, which pixelBytes counts; the swap frees it.
  std::vector<uint8_t>().swap(rgba_);
  loaded_ = false;
}

}  // namespace engine
