// Colours of the placeholder art: straight (not premultiplied) RGBA in 0..1.
#pragma once

#include <optional>
#include <string_view>

namespace assetgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// "#rgb", "#rrggbb", "#rrggbbaa" or one of the palette names (sky, grass, water, ...).
std::optional<Rgba> parseColour(std::string_view text);

Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba darker(const Rgba& c, float amount);   // towards a dark navy
Rgba lighter(const Rgba& c, float amount);  // towards white
Rgba withAlpha(const Rgba& c, float alpha);

}  // namespace assetgen
