// Hidden fill: the part of a quad that lies under an opaque quad drawn after it in the same frame
// cannot be seen, so leaving it out gives the same framebuffer for less fill.
//
// An occluder is the part of a quad that replaces every pixel it covers whatever lies beneath: an
// axis-aligned rectangle with full alpha and one colour at every corner, under a blend that then
// keeps nothing of the destination ((ONE or SRC_ALPHA, ONE_MINUS_SRC_ALPHA) or (ONE, ZERO)),
// filled with its vertex colour or showing the texture's largest rectangle of opaque pixels
// (Texture::opaqueBounds; the whole quad for a wholly opaque texture, otherwise that rectangle
// less one texel on each side, since linear filtering reads a texel up to one texel away).
//
// A quad wholly under a later occluder is left out. A quad that a later occluder covers in part
// is cut into the pieces around the covered part (at most four: the bands below and above it, the
// strips left and right of it), each with the texture coordinates of the quad at its corners, so
// every pixel outside the occluder is drawn exactly once, when the quad may be cut: upright, one
// colour, the texture coordinates every image quad has (u along its bottom edge, v along its left
// one), and drawn one texel to a pixel with texel centres on pixel centres (drawsTexelPerPixel).
// A piece's interpolated texture coordinates then differ from the whole quad's by far less than
// a texel's thousandth, and every pixel samples the texel it sampled before, so the frame is the
// same byte for byte; a scaled picture's pixels blend neighbouring texels, and there a rounding
// of the interpolation could change a pixel by one step. The screen's edge counts as covered: an
// occluder that reaches it reaches beyond it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/quad_sink.h"

namespace engine {

class Texture;

struct Occluder {
  int index;             // the quad's place in the frame's order
  float x0, y0, x1, y1;  // what it covers in design space; unbounded where it reaches the edge
};

// Occluders that cover less than this share of the screen are not worth their tests, and a cut
// is made only where it saves at least this share.
constexpr float kOccluderMinShare = 1.0f / 32.0f;

// Whether the quad has an occluder large enough to count (set in `out`, index left to the
// caller), on a screen of `width` x `height` design units. `texture` is the image drawn (not an
// atlas page), or null for a quad of vertex colours.
bool occluderOf(const Texture* texture, BlendFunc blend, const Quad& quad, float width,
                float height, Occluder& out);

// Whether a quad drawn from a texture of `texelsWide` x `texelsHigh` (the atlas page's, for an
// image on one) onto a surface of `pixelsPerUnit` surface pixels a design unit is upright, of one
// colour, and maps one texel to one pixel with texel centres on pixel centres: a quad that may be
// cut.
bool drawsTexelPerPixel(const Quad& quad, int texelsWide, int texelsHigh, float pixelsPerUnitX,
                        float pixelsPerUnitY);

// What can be seen of the frame's quads: `out` gets, quad by quad in order, the quad itself, the
// pieces of it that no later occluder covers, or nothing; sources[j] is the index of the quad that
// out[j] comes from. `occluders` in the frame's order; cuttable[i] says whether quad i may be cut.
// Returns the number of quads left out or cut.
size_t cullHidden(std::span<const Quad> quads, std::span<const uint8_t> cuttable,
                  std::span<const Occluder> occluders, float width, float height,
                  std::vector<Quad>& out, std::vector<int>& sources);

}  // namespace engine
