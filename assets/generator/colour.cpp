/*
 * Turns colour text from a palette name or hex digits into straight-alpha floats, and derives
 * related colours from them. parseColour reports unusable text as nullopt, while darker and
 * lighter are both a clamped mix towards a fixed colour.
 */
#include "assets/generator/colour.h"

#include <algorithm>
#include <array>
#include <utility>

namespace assetgen {
namespace {

// Names are compared exactly, so they are case-sensitive, unlike the hex digits.
constexpr std::array<std::pair<std::string_view, unsigned>, 24> kPalette{{
    {"sky", 0xbfe3f7},    {"cloud", 0xf4f9fd},  {"grass", 0xa8dc8a},     {"leaf", 0x9ed89a},
    {"hill", 0xb5dfa0},   {"water", 0x9fd3ea},  {"deepwater", 0x6fb4d8}, {"sand", 0xf2dfa7},
    {"wood", 0xd9a877},   {"bark", 0xb07f55},   {"red", 0xf4a3a3},       {"pink", 0xf7c3d0},
    {"orange", 0xf8c27a}, {"yellow", 0xfbe38e}, {"purple", 0xcdb8ec},    {"blue", 0xa9c8f0},
    {"white", 0xfafafa},  {"grey", 0xc8c8d0},   {"skin", 0xf6d3b3},      {"shirt", 0x8fb8e8},
    {"denim", 0x7f9fd0},  {"dark", 0x3a3a4c},   {"night", 0x7d86c7},     {"black", 0x202028},
}};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Rgba fromRgb(unsigned rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

}  // namespace

std::optional<Rgba> parseColour(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    for (const auto& [name, rgb] : kPalette) {
      if (name == text) return fromRgb(rgb);
    }
    return std::nullopt;
  }
  std::string_view hex = text.substr(1);
  // Checking all digits first keeps hexDigit's -1 out of the arithmetic below.
  for (char c : hex) {
    if (hexDigit(c) < 0) return std::nullopt;
  }
  auto byteAt = [&](size_t i) { return (hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])) / 255.0f; };
  if (hex.size() == 3) {
    // One digit divided by 15 equals that digit doubled: "#f80" gives green 8/15, the same as
    // 0x88/255 from "#ff8800".
    return Rgba{hexDigit(hex[0]) / 15.0f, hexDigit(hex[1]) / 15.0f, hexDigit(hex[2]) / 15.0f, 1.0f};
  }
  if (hex.size() == 6) return Rgba{byteAt(0), byteAt(2), byteAt(4), 1.0f};
  if (hex.size() == 8) return Rgba{byteAt(0), byteAt(2), byteAt(4), byteAt(6)};
  return std::nullopt;
}

// t is not clamped here, so values outside 0..1 extrapolate; darker and lighter clamp before
// calling.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba darker(const Rgba& c, float amount) {
  // Taking alpha from `c` leaves transparency unchanged by the mix. White darkened by 0.62 gets
  // red 1 - 0.89 * 0.62, about 0.45.
  Rgba navy{0.11f, 0.11f, 0.18f, c.a};
  return mix(c, navy, std::clamp(amount, 0.0f, 1.0f));
}

Rgba lighter(const Rgba& c, float amount) {
  Rgba white{1, 1, 1, c.a};
  return mix(c, white, std::clamp(amount, 0.0f, 1.0f));
}

// Replaces the alpha rather than scaling the existing one.
Rgba withAlpha(const Rgba& c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

}  // namespace assetgen
