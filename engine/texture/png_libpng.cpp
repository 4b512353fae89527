// The PNG library of the native platforms: libpng decodes for decodePng and encodes screenshots.
#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/texture/png.h"
#include "engine/texture/png_decoder.h"

namespace engine {
namespace {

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

bool decodePngPixels(const uint8_t* data, size_t size, int width, int height,
                     std::vector<uint8_t>& rgba, std::string& why) {
  rgba.resize(size_t(width) * size_t(height) * 4);
  const unsigned depth = data[24];
  if (depth == 16) return decodeRows(data, size, width, height, rgba.data(), why);
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    why = img.message;
    return false;
  }
  if (img.width != png_uint_32(width) || img.height != png_uint_32(height)) {
    png_image_free(&img);
    why = "image size changed while reading";
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
    why = img.message;
    png_image_free(&img);
    return false;
  }
  return true;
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
