// What every look is drawn with: the drawing context of one image (normalised coordinates over the
// canvas, the row's colours and parameters), the palette the whole pack shares, deterministic
// decoration noise and a few region helpers, and the table a set of looks adds itself to.
//
// A set of looks lives in assets/generator/looks/, one file per area of the game, and adds its
// rows to the table through a function declared in assets/generator/look_sets.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/generator/canvas.h"
#include "assets/generator/colour.h"
#include "assets/generator/manifest.h"

namespace assetgen {

inline constexpr float kPi = 3.14159265358979f;

inline const Rgba kInk{0.17f, 0.17f, 0.24f, 1};
inline const Rgba kWhite{0.98f, 0.98f, 0.98f, 1};
inline const Rgba kSkin{0.965f, 0.827f, 0.702f, 1};
inline const Rgba kBark{0.69f, 0.5f, 0.33f, 1};
inline const Rgba kDenim{0.5f, 0.62f, 0.82f, 1};
inline const Rgba kLeaf{0.62f, 0.85f, 0.6f, 1};
inline const Rgba kPink{0.97f, 0.7f, 0.75f, 1};
inline const Rgba kGlass{0.78f, 0.9f, 0.98f, 1};

// Deterministic decoration noise.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state & 0xffffff) / 16777216.0f;
  }
};

// Drawing context of one image: normalised coordinates u (0..1 across) and v (0..1 up from the
// bottom) map to pixels.
struct Ctx {
  Painter& pt;
  const ImageSpec& s;
  float W, H, m;
  Rgba c1;  // the row's main colour; second() gives colour2 or a look's own default
  // Set by a look that faces both ways: u runs from the right edge, so one drawing serves both.
  bool mirrored = false;

  float X(float u) const { return (mirrored ? 1 - u : u) * W; }
  float Y(float v) const { return (1 - v) * H; }
  Vec P(float u, float v) const { return {X(u), Y(v)}; }
  Rgba second(const Rgba& fallback) const { return s.colour2 ? *s.colour2 : fallback; }
  float param(size_t i, float fallback) const {
    return i < s.params.size() ? s.params[i] : fallback;
  }

  static Paint paint(const Rgba& c) {
    Paint p;
    p.fill = c;
    return p;
  }
  static Paint flat(const Rgba& c) {
    Paint p;
    p.fill = c;
    p.outline = 0;
    return p;
  }
  static Paint shaded(const Rgba& top, float amount = 0.12f) {
    Paint p;
    p.fill = top;
    p.fillBottom = darker(top, amount);
    return p;
  }
  // Rounded box in normalised coordinates (v0 < v1), radius in pixels.
  void box(float u0, float v0, float u1, float v1, float r, const Paint& p) {
    pt.roundRect(std::min(X(u0), X(u1)), Y(v1), std::max(X(u0), X(u1)), Y(v0), r, p);
  }
  // Ellipse about (u, v) with radii given as fractions of the width and height.
  void ell(float u, float v, float ru, float rv, const Paint& p) {
    pt.ellipse(X(u), Y(v), ru * W, rv * H, p);
  }
  // Circle about (u, v), radius as a fraction of the smaller side.
  void circ(float u, float v, float r, const Paint& p) { pt.circle(X(u), Y(v), r * m, p); }
  // Fills a distance function of pixel points over the whole canvas.
  template <class Sdf>
  void shape(const Sdf& sdf, const Paint& p) {
    pt.fill(sdf, {0, 0, W, H}, p);
  }
  void cap(float u0, float v0, float u1, float v1, float r, const Paint& p) {
    pt.capsule(P(u0, v0), P(u1, v1), r, p);
  }
  void poly(std::initializer_list<std::pair<float, float>> uv, const Paint& p) {
    std::vector<Vec> pts;
    for (auto [u, v] : uv) pts.push_back(P(u, v));
    pt.polygon(pts, p);
  }
};

// Smooth union of two distances: the shapes melt into each other over about k pixels.
inline float sdSmoothUnion(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

// Ellipse turned by `angle` radians (clockwise on the page, y down).
inline float sdEllipseTurned(Vec p, Vec c, float rx, float ry, float angle) {
  float ca = std::cos(angle), sa = std::sin(angle);
  float dx = p.x - c.x, dy = p.y - c.y;
  return sdEllipse({dx * ca + dy * sa, -dx * sa + dy * ca}, {0, 0}, rx, ry);
}

// A soft white shine (no outline), the light from the top left on round things.
inline Paint shine(float alpha = 0.45f) {
  Paint p;
  p.fill = withAlpha(kWhite, alpha);
  p.outline = 0;
  return p;
}

// Fills everything below the curve y = top(x) (pixel coordinates, y down).
template <class Top>
void regionBelow(Ctx& c, const Top& top, const Paint& paint) {
  float minTop = c.H;
  for (int x = 0; x <= static_cast<int>(c.W); ++x) minTop = std::min(minTop, top(float(x)) - 1);
  auto sdf = [&](Vec p) {
    float t = top(p.x);
    float slope = (top(p.x + 1) - top(p.x - 1)) * 0.5f;
    return (t - p.y) / std::sqrt(1 + slope * slope);
  };
  c.pt.fill(sdf, {0, minTop, c.W, c.H}, paint);
}

// Radial soft spot (particle textures): alpha falls from the centre to the radius.
inline void softSpot(Ctx& c, float cx, float cy, float r, const Rgba& colour, float power) {
  for (int y = 0; y < c.s.height; ++y) {
    for (int x = 0; x < c.s.width; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      if (d >= 1) continue;
      c.pt.canvas().blend(x, y, colour, std::pow(1 - d, power));
    }
  }
}

inline float wave(float u, float seed) {
  return 0.6f * std::sin(2 * kPi * (1.3f * u + seed)) +
         0.4f * std::sin(2 * kPi * (3.1f * u + seed * 2.7f));
}

enum class LabelStyle { Corner, Centre, None };

struct Look {
  void (*draw)(Ctx&);
  LabelStyle label;
  bool outline;
};

using LookTable = std::map<std::string, Look>;

}  // namespace assetgen
