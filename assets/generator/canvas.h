// A small software rasteriser for the placeholder art: shapes are signed distance functions
// (negative inside, in pixels), filled with one pixel of anti-aliasing and an inner outline.
// Pixel coordinates: origin top-left, y down; pixel (x, y) is sampled at its centre.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "assets/generator/colour.h"

namespace assetgen {

struct Vec {
  float x = 0, y = 0;
};

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Composites `colour` (straight alpha) with the given coverage over the pixel.
  void blend(int x, int y, const Rgba& colour, float coverage);
  // Premultiplied value of a pixel.
  Rgba pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Straight-alpha RGBA rows, 8 bits per channel.
  std::vector<uint8_t> toRgba8() const;

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;  // premultiplied
};

// PNG bytes of the canvas: RGBA 8-bit, fixed compression settings, no time or text chunks.
std::vector<uint8_t> encodePng(const Canvas& canvas);

// ---- distance functions ----

inline float sdCircle(Vec p, Vec c, float r) {
  return std::hypot(p.x - c.x, p.y - c.y) - r;
}

inline float sdEllipse(Vec p, Vec c, float rx, float ry) {
  // Gradient-normalised approximation; exact enough for one pixel of edge.
  float x = (p.x - c.x) / rx, y = (p.y - c.y) / ry;
  float k0 = std::sqrt(x * x + y * y);
  float k1 = std::sqrt(x * x / (rx * rx) + y * y / (ry * ry));
  if (k1 < 1e-6f) return -std::min(rx, ry);
  return k0 * (k0 - 1.0f) / k1;
}

inline float sdRoundRect(Vec p, float x0, float y0, float x1, float y1, float r) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

inline float sdSegment(Vec p, Vec a, Vec b, float r) {
  float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
  float len2 = bx * bx + by * by;
  float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - bx * h, py - by * h) - r;
}

float sdPolygon(Vec p, const std::vector<Vec>& poly);

inline float sdUnion(float a, float b) {
  return std::min(a, b);
}
inline float sdSubtract(float a, float b) {
  return std::max(a, -b);
}

// ---- painting ----

struct Box {
  float x0, y0, x1, y1;
};

struct Paint {
  Rgba fill;
  std::optional<Rgba> fillBottom;  // vertical gradient from `fill` (top) to this (bottom)
  float gradientTop = 0, gradientBottom = 0;  // gradient span; equal values: the shape's box
  float outline = -1;                         // outline width; < 0: the painter's default
  std::optional<Rgba> outlineColour;          // default: a darker `fill`
};

class Painter {
 public:
  Painter(Canvas& canvas, float outlineWidth) : canvas_(canvas), outline_(outlineWidth) {}

  Canvas& canvas() { return canvas_; }
  float outlineWidth() const { return outline_; }
  float width() const { return static_cast<float>(canvas_.width()); }
  float height() const { return static_cast<float>(canvas_.height()); }

  template <class Sdf>
  void fill(const Sdf& sdf, Box box, const Paint& paint) {
    float ow = paint.outline < 0 ? outline_ : paint.outline;
    Rgba edge = paint.outlineColour ? *paint.outlineColour : darker(paint.fill, 0.62f);
    float gy0 = paint.gradientTop, gy1 = paint.gradientBottom;
    if (gy0 == gy1) gy0 = box.y0, gy1 = box.y1;
    int x0 = std::max(0, static_cast<int>(std::floor(box.x0 - 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(box.y0 - 1)));
    int x1 = std::min(canvas_.width(), static_cast<int>(std::ceil(box.x1 + 1)));
    int y1 = std::min(canvas_.height(), static_cast<int>(std::ceil(box.y1 + 1)));
    for (int y = y0; y < y1; ++y) {
      Rgba inner = paint.fill;
      if (paint.fillBottom) {
        float t = gy1 > gy0 ? std::clamp((y + 0.5f - gy0) / (gy1 - gy0), 0.0f, 1.0f) : 0.0f;
        inner = mix(paint.fill, *paint.fillBottom, t);
      }
      for (int x = x0; x < x1; ++x) {
        float d = sdf(Vec{x + 0.5f, y + 0.5f});
        float outer = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (outer <= 0) continue;
        float core = ow > 0 ? std::clamp(0.5f - (d + ow), 0.0f, 1.0f) : outer;
        if (core > 0) canvas_.blend(x, y, inner, core);
        if (outer > core) {
          // The outline ring; blended over the core so that the two meet without a seam.
          float ring = (outer - core) / (1.0f - core + 1e-6f);
          canvas_.blend(x, y, edge, std::clamp(ring, 0.0f, 1.0f));
        }
      }
    }
  }

  void circle(float cx, float cy, float r, const Paint& paint);
  void ellipse(float cx, float cy, float rx, float ry, const Paint& paint);
  void roundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint);
  void capsule(Vec a, Vec b, float r, const Paint& paint);
  void polygon(const std::vector<Vec>& points, const Paint& paint);

 private:
  Canvas& canvas_;
  float outline_;
};

}  // namespace assetgen
