// What drawable nodes emit while the scene graph is visited: textured, coloured quads in design
// space. The GL renderer batches consecutive quads that share texture and blend state; tests can
// collect them without a GL context.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"

namespace engine {

class Texture;

// GL blend factors, as the GL enums (GL_ONE = 1, GL_SRC_ALPHA = 0x302, ...). Textures hold
// premultiplied alpha, so the normal blend is (ONE, ONE_MINUS_SRC_ALPHA).
struct BlendFunc {
  uint32_t src = 1;       // GL_ONE
  uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
  static constexpr BlendFunc premultiplied() { return {1, 0x0303}; }
  static constexpr BlendFunc additive() { return {1, 1}; }
  constexpr bool operator==(const BlendFunc&) const = default;
};

struct QuadVertex {
  float x, y;     // design space
  float u, v;     // texture coordinates, 0..1
  Color4B color;  // premultiplied tint and opacity
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
  QuadVertex v[4];
};

class QuadSink {
 public:
  virtual ~QuadSink() = default;
  // `texture` may be null: the quad is filled with its vertex colours.
  virtual void addQuad(Texture* texture, BlendFunc blend, const Quad& quad) = 0;
};

}  // namespace engine
