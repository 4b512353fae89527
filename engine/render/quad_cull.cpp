#include "engine/render/quad_cull.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/texture/texture.h"

namespace engine {

namespace {

constexpr uint32_t kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
constexpr int kMostPieces = 8;  // pieces one quad may be cut into, over all its occluders

bool blendReplaces(BlendFunc blend) {
  return (blend.dst == kOneMinusSrcAlpha && (blend.src == kOne || blend.src == kSrcAlpha)) ||
         (blend.dst == kZero && blend.src == kOne);
}

struct Box {
  float x0, y0, x1, y1;
  float area() const { return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0; }
};

Box boxOf(const Quad& q) {
  Box b{q.v[0].x, q.v[0].y, q.v[0].x, q.v[0].y};
  for (int i = 1; i < 4; ++i) {
    b.x0 = std::min(b.x0, q.v[i].x), b.x1 = std::max(b.x1, q.v[i].x);
    b.y0 = std::min(b.y0, q.v[i].y), b.y1 = std::max(b.y1, q.v[i].y);
  }
  return b;
}

Box clipped(Box b, float width, float height) {
  return {std::max(b.x0, 0.0f), std::max(b.y0, 0.0f), std::min(b.x1, width),
          std::min(b.y1, height)};
}

// Corners bottom-left, bottom-right, top-left, top-right of an upright rectangle, one colour, u
// along the bottom edge and v along the left one.
bool isUprightImageQuad(const Quad& q) {
  const QuadVertex &bl = q.v[0], &br = q.v[1], &tl = q.v[2], &tr = q.v[3];
  return bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x && bl.x != br.x &&
         bl.y != tl.y && bl.color == br.color && bl.color == tl.color && bl.color == tr.color &&
         bl.v == br.v && tl.v == tr.v && bl.u == tl.u && br.u == tr.u;
}

// The piece of an upright image quad between x = xa..xb and y = ya..yb (within the quad). An edge
// of the quad itself keeps its own coordinates; a new edge gets the quad's texture coordinate
// there.
Quad pieceOf(const Quad& q, float xa, float xb, float ya, float yb) {
  const QuadVertex &bl = q.v[0], &br = q.v[1], &tl = q.v[2];
  const auto uAt = [&](float x) {
    if (x == bl.x) return bl.u;
    if (x == br.x) return br.u;
    return bl.u + (br.u - bl.u) * ((x - bl.x) / (br.x - bl.x));
  };
  const auto vAt = [&](float y) {
    if (y == bl.y) return bl.v;
    if (y == tl.y) return tl.v;
    return bl.v + (tl.v - bl.v) * ((y - bl.y) / (tl.y - bl.y));
  };
  // Keep the quad's orientation: its bottom-left corner may be at any corner of its box.
  const bool flipX = bl.x > br.x, flipY = bl.y > tl.y;
  const float left = flipX ? xb : xa, right = flipX ? xa : xb;
  const float bottom = flipY ? yb : ya, top = flipY ? ya : yb;
  Quad p = q;
  const float xs[4] = {left, right, left, right}, ys[4] = {bottom, bottom, top, top};
  for (int i = 0; i < 4; ++i) {
    p.v[i].x = xs[i], p.v[i].y = ys[i];
    p.v[i].u = uAt(xs[i]), p.v[i].v = vAt(ys[i]);
  }
  return p;
}

// Replaces pieces[i] by its parts outside `o` (an upright image quad that `o` covers in part).
void cutAround(std::vector<Quad>& pieces, size_t i, const Box& o) {
  const Quad q = pieces[i];
  const Box b = boxOf(q);
  const Box in{std::max(b.x0, o.x0), std::max(b.y0, o.y0), std::min(b.x1, o.x1),
               std::min(b.y1, o.y1)};
  Quad parts[4];
  int n = 0;
  if (in.y0 > b.y0) parts[n++] = pieceOf(q, b.x0, b.x1, b.y0, in.y0);
  if (in.y1 < b.y1) parts[n++] = pieceOf(q, b.x0, b.x1, in.y1, b.y1);
  if (in.x0 > b.x0) parts[n++] = pieceOf(q, b.x0, in.x0, in.y0, in.y1);
  if (in.x1 < b.x1) parts[n++] = pieceOf(q, in.x1, b.x1, in.y0, in.y1);
  pieces.erase(pieces.begin() + long(i));
  pieces.insert(pieces.begin() + long(i), parts, parts + n);
}

}  // namespace

bool occluderOf(const Texture* texture, BlendFunc blend, const Quad& q, float width, float height,
                Occluder& out) {
  if (!blendReplaces(blend)) return false;
  for (const QuadVertex& v : q.v)
    if (v.color.a != 255) return false;
  const QuadVertex &bl = q.v[0], &br = q.v[1], &tl = q.v[2], &tr = q.v[3];
  if (!(bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x)) return false;
  Box b = boxOf(q);
  if (texture && !texture->isOpaque()) {
    // The opaque rectangle less a texel each side, mapped through the quad's texture coordinates.
    const Texture::PixelBounds& r = texture->opaqueBounds();
    if (r.width < 3 || r.height < 3 || !isUprightImageQuad(q)) return false;
    const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    const float u0 = float(r.x + 1) / w, u1 = float(r.x + r.width - 1) / w;
    const float v0 = float(r.y + 1) / h, v1 = float(r.y + r.height - 1) / h;
    const auto xAt = [&](float u) { return bl.x + (br.x - bl.x) * ((u - bl.u) / (br.u - bl.u)); };
    const auto yAt = [&](float v) { return bl.y + (tl.y - bl.y) * ((v - bl.v) / (tl.v - bl.v)); };
    const float xa = xAt(u0), xb = xAt(u1), ya = yAt(v0), yb = yAt(v1);
    // Only within the quad: its texture coordinates may show part of the image.
    b = {std::max(b.x0, std::min(xa, xb)), std::max(b.y0, std::min(ya, yb)),
         std::min(b.x1, std::max(xa, xb)), std::min(b.y1, std::max(ya, yb))};
  }
  const Box on = clipped(b, width, height);
  if (on.area() < kOccluderMinShare * width * height) return false;
  out = {0, on.x0 <= 0 ? -kUnbounded : on.x0, on.y0 <= 0 ? -kUnbounded : on.y0,
         on.x1 >= width ? kUnbounded : on.x1, on.y1 >= height ? kUnbounded : on.y1};
  return true;
}

bool drawsTexelPerPixel(const Quad& q, int texelsWide, int texelsHigh, float pixelsPerUnitX,
                        float pixelsPerUnitY) {
  if (!isUprightImageQuad(q)) return false;
  const QuadVertex &bl = q.v[0], &br = q.v[1], &tl = q.v[2];
  // Along each axis: as many texels as pixels, and the texel coordinate at a pixel edge whole.
  const auto oneToOne = [](float p0, float p1, float t0, float t1) {
    constexpr double kSlack = 1e-3;  // of a texel
    const double pixels = double(p1) - double(p0), texels = double(t1) - double(t0);
    if (std::fabs(std::fabs(pixels) - std::fabs(texels)) > kSlack) return false;
    const double offset = double(t0) - double(p0) * (texels / pixels);
    return std::fabs(offset - std::round(offset)) <= kSlack;
  };
  return oneToOne(bl.x * pixelsPerUnitX, br.x * pixelsPerUnitX, bl.u * float(texelsWide),
                  br.u * float(texelsWide)) &&
         oneToOne(bl.y * pixelsPerUnitY, tl.y * pixelsPerUnitY, bl.v * float(texelsHigh),
                  tl.v * float(texelsHigh));
}

size_t cullHidden(std::span<const Quad> quads, std::span<const uint8_t> cuttable,
                  std::span<const Occluder> occluders, float width, float height,
                  std::vector<Quad>& out, std::vector<int>& sources) {
  out.clear();
  sources.clear();
  size_t changed = 0;
  size_t first = 0;  // the first occluder after the quad
  std::vector<Quad> pieces;
  const float minCut = kOccluderMinShare * width * height;
  for (size_t i = 0; i < quads.size(); ++i) {
    while (first < occluders.size() && occluders[first].index <= int(i)) ++first;
    const Quad& q = quads[i];
    if (first == occluders.size()) {
      out.push_back(q);
      sources.push_back(int(i));
      continue;
    }
    pieces.assign(1, q);
    const bool mayCut = i < cuttable.size() && cuttable[i];
    bool touched = false;
    for (size_t k = first; k < occluders.size() && !pieces.empty(); ++k) {
      const Box o{occluders[k].x0, occluders[k].y0, occluders[k].x1, occluders[k].y1};
      for (size_t p = 0; p < pieces.size();) {
        const Box b = boxOf(pieces[p]);
        if (b.x0 >= o.x0 && b.x1 <= o.x1 && b.y0 >= o.y0 && b.y1 <= o.y1) {
          pieces.erase(pieces.begin() + long(p));
          touched = true;
          continue;
        }
        const Box in = clipped({std::max(b.x0, o.x0), std::max(b.y0, o.y0), std::min(b.x1, o.x1),
                                std::min(b.y1, o.y1)},
                               width, height);
        if (mayCut && in.area() >= minCut && pieces.size() + 3 <= kMostPieces) {
          const size_t before = pieces.size();
          cutAround(pieces, p, o);
          touched = true;
          p += pieces.size() + 1 - before;
          continue;
        }
        ++p;
      }
    }
    if (touched) ++changed;
    for (const Quad& piece : pieces) {
      out.push_back(piece);
      sources.push_back(int(i));
    }
  }
  return changed;
}

}  // namespace engine
