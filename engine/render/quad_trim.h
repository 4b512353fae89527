// Trimmed fill: a textured quad narrowed to the part that shows its texture's visible pixels (the
// texture's visibleBounds, widened by one texel, since linear filtering reads a texel up to one
// texel away), so that transparent borders cost no fill. What lands in the framebuffer is the
// same: the part left out only ever sampled fully transparent texels, which leave the destination
// as it is under the blend functions trimmed.
//
// Only quads whose corners and texture coordinates keep the shape every image quad has are
// trimmed: a parallelogram, u running along its bottom edge and v along its left one, and one
// colour at every corner. Anything else is left as it is.
#pragma once

#include "engine/render/quad_sink.h"

namespace engine {

class Texture;

// Blend factors under which a fully transparent source leaves the destination as it is.
bool blendKeepsDestination(BlendFunc blend);

// Narrows `quad` in place. The texture's visible bounds must be known. False when the quad shows
// none of the visible pixels: nothing of it would change the framebuffer.
bool trimToVisible(const Texture& texture, BlendFunc blend, Quad& quad);

}  // namespace engine
