/*
 * Keeps an image as premultiplied float pixels, draws shapes into it and turns the result into PNG
 * bytes. The Painter shape methods hand a distance function and a bounding box to Painter::fill,
 * which calls Canvas::blend for covered pixels. Because blend composites over what is already
 * there, drawing order decides what ends up on top. encodePng takes the 8-bit straight-alpha copy
 * from toRgba8 and lets libpng append the encoded stream to a vector in memory.
 */
#include "assets/generator/canvas.h"

#include <png.h>

#include <stdexcept>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

void Canvas::blend(int x, int y, const Rgba& colour, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  // Source-over on premultiplied values: white at coverage 0.5 on an empty pixel stores 0.5 in all
  // four channels, and toRgba8 later divides colour by alpha to get full white back.
  Rgba& dst = pixels_[static_cast<size_t>(y) * width_ + x];
  dst.r = colour.r * a + dst.r * (1 - a);
  dst.g = colour.g * a + dst.g * (1 - a);
  dst.b = colour.b * a + dst.b * (1 - a);
  dst.a = a + dst.a * (1 - a);
}

std::vector<uint8_t> Canvas::toRgba8() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    uint8_t alpha = byte(p.a);
    // An alpha that rounds to 0 gives a fully zero pixel, which also keeps p.a == 0 out of the
    // divisions below.
    if (alpha == 0) {
      out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
      continue;
    }
    out[i * 4 + 0] = byte(p.r / p.a);
    out[i * 4 + 1] = byte(p.g / p.a);
    out[i * 4 + 2] = byte(p.b / p.a);
    out[i * 4 + 3] = alpha;
  }
  return out;
}

namespace {

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing to flush in memory, but with a null callback libpng would use its stdio flush and treat
// the vector pointer as a FILE*.
void pngFlush(png_structp) {}

// Rows are set up before the setjmp point so that nothing with a destructor is created after it.
bool writePng(const std::vector<png_bytep>& rows, int width, int height,
              std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error jumps back to this setjmp with a non-zero result, so failures in the calls
  // below also end in this cleanup.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, pngWrite, pngFlush);
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> encodePng(const Canvas& canvas) {
  std::vector<uint8_t> rgba = canvas.toRgba8();
  std::vector<png_bytep> rows(static_cast<size_t>(canvas.height()));
  for (int y = 0; y < canvas.height(); ++y) {
    // The rows point into `rgba`, which therefore has to outlive the writePng call.
    rows[static_cast<size_t>(y)] = rgba.data() + static_cast<size_t>(y) * canvas.width() * 4;
  }
  std::vector<uint8_t> out;
  out.reserve(rgba.size() / 8 + 1024);
  if (!writePng(rows, canvas.width(), canvas.height(), &out)) {
    throw std::runtime_error("PNG encoding failed");
  }
  return out;
}

float sdPolygon(Vec p, const std::vector<Vec>& v) {
  // With fewer than three points the huge distance puts every pixel outside, so fill draws
  // nothing.
  if (v.size() < 3) return 1e9f;
  float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = p.x - v[i].x, wy = p.y - v[i].y;
    float len2 = ex * ex + ey * ey;
    // Two equal neighbouring points make a zero-length edge; h = 0 then measures to that point
    // instead of dividing by zero.
    float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    float bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    // The sign flips for each edge crossed to the right of p, so winding direction doesn't matter.
    // Using >= at one end and < at the other counts a shared vertex once. In a square from 0 to
    // 10, (5, 5) crosses only the right edge and yields -5.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = ex * wy> ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

void Painter::circle(float cx, float cy, float r, const Paint& paint) {
  fill([&](Vec p) { return sdCircle(p, {cx, cy}, r); }, {cx - r, cy - r, cx + r, cy + r}, paint);
}

void Painter::ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
  fill(
      [&](Vec p) {
        return sdEllipse(p, {cx, cy}, rx, ry);
      },
      {cx - rx, cy - ry, cx + rx, cy + ry}, paint);
}

void Painter::roundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint) {
  // Limits the radius to half the shorter side, so a 10 by 4 box asked for radius 5 gets 2.
  radius = std::min({radius, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
  fill([&](Vec p) { return sdRoundRect(p, x0, y0, x1, y1, radius); }, {x0, y0, x1, y1}, paint);
}

void Painter::capsule(Vec a, Vec b, float r, const Paint& paint) {
  Box box{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
          std::max(a.y, b.y) + r};
  fill([&](Vec p) { return sdSegment(p, a, b, r); }, box, paint);
}

void Painter::polygon(const std::vector<Vec>& points, const Paint& paint) {
  if (points.empty()) return;
  // Starts from the first point, since zeros would stretch the box to the origin and shift the
  // default gradient span.
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Vec& v : points) {
    box.x0 = std::min(box.x0, v.x), box.y0 = std::min(box.y0, v.y);
    box.x1 = std::max(box.x1, v.x), box.y1 = std::max(box.y1, v.y);
  }
  fill([&](Vec p) { return sdPolygon(p, points); }, box, paint);
}

}  // namespace assetgen
