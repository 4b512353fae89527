#include "assets/generator/etc1.h"

#if PM_WITH_ETC1
#include <android/ETC1/etc1.h>
#endif

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace assetgen {

bool etc1EncoderBuiltIn() {
  return PM_WITH_ETC1 != 0;
}

std::string etc1CompanionName(std::string_view pngName) {
  constexpr std::string_view kPng = ".png";
  if (pngName.size() <= kPng.size() || pngName.substr(pngName.size() - kPng.size()) != kPng)
    return {};
  return std::string(pngName.substr(0, pngName.size() - kPng.size())) + ".pkm";
}

std::string etc1ColourCompanionName(std::string_view pngName) {
  std::string name = etc1CompanionName(pngName);
  if (name.empty()) return name;
  return name.substr(0, name.size() - 4) + ".colour.pkm";
}

bool wantsEtc1ColourCompanion(const Canvas& canvas) {
  if (!etc1EncoderBuiltIn()) return false;
  if (canvas.width() < kEtc1MinSide && canvas.height() < kEtc1MinSide) return false;
  int x0 = canvas.width(), y0 = canvas.height(), x1 = -1, y1 = -1;
  bool opaque = true;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const float a = canvas.pixel(x, y).a * 255.0f;
      if (a < 254.5f) opaque = false;
      if (a >= 0.5f) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
    }
  if (opaque || x1 < 0) return false;
  return 4 * int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) >=
         int64_t(canvas.width()) * int64_t(canvas.height());
}

bool wantsEtc1Companion(const Canvas& canvas) {
  if (!etc1EncoderBuiltIn()) return false;
  if (canvas.width() < kEtc1MinSide && canvas.height() < kEtc1MinSide) return false;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      // The value the PNG stores: alpha rounded to 8 bits.
      if (canvas.pixel(x, y).a * 255.0f < 254.5f) return false;
  return true;
}

std::vector<uint8_t> encodePkm(int width, int height, const std::vector<uint8_t>& rgba) {
#if !PM_WITH_ETC1
  (void)width, (void)height, (void)rgba;
  throw std::runtime_error("ETC1: this generator was built without libETC1");
#else
  if (width <= 0 || height <= 0 || width > 0xfffc || height > 0xfffc ||
      rgba.size() != size_t(width) * size_t(height) * 4)
    throw std::runtime_error("ETC1: bad picture size");
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  const etc1_uint32 dataSize = etc1_get_encoded_data_size(etc1_uint32(width), etc1_uint32(height));
  std::vector<uint8_t> out(ETC_PKM_HEADER_SIZE + dataSize);
  etc1_pkm_format_header(out.data(), etc1_uint32(width), etc1_uint32(height));
  if (etc1_encode_image(rgb.data(), etc1_uint32(width), etc1_uint32(height), 3,
                        etc1_uint32(width) * 3, out.data() + ETC_PKM_HEADER_SIZE) != 0)
    throw std::runtime_error("ETC1 encoding failed");
  return out;
#endif
}

std::optional<std::vector<uint8_t>> etc1ColourCompanion(const Canvas& canvas) {
  if (!wantsEtc1ColourCompanion(canvas)) return std::nullopt;
  std::vector<uint8_t> rgba = canvas.toRgba8();
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
  }
  return encodePkm(canvas.width(), canvas.height(), rgba);
}

std::optional<std::vector<uint8_t>> etc1Companion(const Canvas& canvas) {
  if (!wantsEtc1Companion(canvas)) return std::nullopt;
  return encodePkm(canvas.width(), canvas.height(), canvas.toRgba8());
}

}  // namespace assetgen
