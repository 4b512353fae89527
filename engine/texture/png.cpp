#include "engine/texture/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine {

std::optional<std::pair<int, int>> pngSize(const uint8_t* data, size_t size) {
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 24 || std::memcmp(data, kSig, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto be32 = [](const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  uint32_t w = be32(data + 16), h = be32(data + 20);
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return std::nullopt;
  return std::make_pair(int(w), int(h));
}

namespace {

// Deflate packs at most 1032 bytes into one, so a file shorter than this cannot hold the image its
// header announces. Refusing it before decoding saves allocating the whole image for nothing (a
// 200-byte file could otherwise claim 256 MiB of pixels). The bound uses the data as stored (bit
// depth and channels of the colour type), so it never refuses a real image.
bool canHoldImage(const uint8_t* data, size_t size, int width, int height) {
  if (size < 33) return false;  // not even the whole header chunk
  // Channels per colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA.
  static const unsigned kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const unsigned depth = data[24], type = data[25];
  if (type > 6 || kChannels[type] == 0) return true;  // libpng refuses it
  const unsigned channels = kChannels[type];
  const uint64_t rowBytes = 1 + (uint64_t(width) * channels * depth + 7) / 8;
  return rowBytes * uint64_t(height) <= (uint64_t(size) + 64) * 1032;
}

void premultiply(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    if (a == 255) continue;
    rgba[i] = uint8_t((rgba[i] * a + 127) / 255);
    rgba[i + 1] = uint8_t((rgba[i + 1] * a + 127) / 255);
    rgba[i + 2] = uint8_t((rgba[i + 2] * a + 127) / 255);
  }
}

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->pos) png_error(png, "image data ends early");
  std::memcpy(out, reader->data + reader->pos, length);
  reader->pos += length;
}

void reportError(png_structp png, png_const_charp message) {
  auto* why = static_cast<std::string*>(png_get_error_ptr(png));
  *why = message;
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// 16-bit images go through libpng's row interface: its simplified interface mixes the rows of
// interlaced 16-bit images when it scales them to 8 bits, and takes 16-bit samples without
// gamma information for linear ones. Here, as for 8-bit images, samples without gamma
// information are taken as sRGB, and a gAMA or sRGB chunk is converted to sRGB. `rgba` is sized
// for the image already; the error text is left in `why`. Everything that owns memory lives
// outside the part that libpng may leave by its error jump.
bool decodeRows(const uint8_t* data, size_t size, int width, int height, uint8_t* rgba,
                std::string& why) {
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = rgba + y * size_t(width) * 4;
  MemoryReader reader{data, size, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, reportError, ignoreWarning);
  if (!png) {
    why = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    why = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, readFromMemory);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != png_uint_32(width) ||
      png_get_image_height(png, info) != png_uint_32(height))
    png_error(png, "image size changed while reading");
  double fileGamma = 0;
  if (!png_get_gAMA(png, info, &fileGamma) || fileGamma <= 0) fileGamma = PNG_DEFAULT_sRGB;
  png_set_gamma(png, PNG_DEFAULT_sRGB, fileGamma);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != png_size_t(width) * 4) png_error(png, "unexpected row layout");
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Image> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::optional<std::pair<int, int>> header = pngSize(data, size);
  if (!header) return fail("not a PNG image or bad size");
  if (!canHoldImage(data, size, header->first, header->second))
    return fail("image data too short for the size in the header");
  const unsigned depth = data[24];
  if (depth == 16) {
    Image out;
    out.width = header->first;
    out.height = header->second;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    std::string why;
    if (!decodeRows(data, size, out.width, out.height, out.rgba.data(), why))
      return fail(why.c_str());
    premultiply(out.rgba);
    return out;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) return fail(img.message);
  if (img.width > kMaxImageSide || img.height > kMaxImageSide) {
    png_image_free(&img);
    return fail("image too large");
  }
  img.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = int(img.width);
  out.height = int(img.height);
  out.rgba.resize(size_t(PNG_IMAGE_SIZE(img)));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string why = img.message;
    png_image_free(&img);
    if (error) *error = why;
    return std::nullopt;
  }
  premultiply(out.rgba);
  return out;
}

std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgba) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(width);
  img.height = png_uint_32(height);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(img, size, 0, rgba, 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgba) {
  std::vector<uint8_t> bytes = encodePng(width, height, rgba);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace engine
