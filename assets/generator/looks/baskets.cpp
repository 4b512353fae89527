// Woven baskets in two images, a back and a front, that stand one over the other: what is put in
// between (eggs, carrots) sits in the basket's opening, behind its front rim.
//
//   wovenbasket:back:RIM:RY   the far half of the rim and the dark inside
//   wovenbasket:front:RIM:RY  the woven body and the near half of the rim
//   wovenbasket:RIM:RY        the whole basket in one image
//
// RIM is the height of the rim's middle above the image's bottom and RY the rim's half height,
// both in pixels; the two images of one basket share them and their bottom line. The rim is 10 %
// of the half width wide: the opening is the inner 90 % of the image's width (less the outline).
#include <cmath>
#include <stdexcept>

#include "assets/generator/look_kit.h"
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

struct Rim {
  Vec centre;
  float outerX, outerY, innerX, innerY;
};

Rim rimOf(const Ctx& c) {
  const float ow = c.pt.outlineWidth();
  const float height = c.param(0, c.H * 0.9f), ry = c.param(1, c.W * 0.08f);
  Rim r;
  r.centre = {c.W * 0.5f, c.H - height};
  r.outerX = c.W * 0.5f - ow;
  r.outerY = ry;
  const float band = r.outerX * 0.1f;
  r.innerX = r.outerX - band;
  r.innerY = ry - band * 0.45f;
  return r;
}

void lookBasketBack(Ctx& c) {
  Rim r = rimOf(c);
  Rgba straw = c.c1;
  c.pt.ellipse(r.centre.x, r.centre.y, r.outerX, r.outerY, Ctx::shaded(lighter(straw, 0.1f), 0.1f));
  // The inside: the far wall, darker towards the bottom, with its weave.
  Paint inside = Ctx::paint(darker(straw, 0.35f));
  inside.fillBottom = darker(straw, 0.55f);
  c.pt.ellipse(r.centre.x, r.centre.y, r.innerX, r.innerY, inside);
  Paint strand = Ctx::flat(withAlpha(darker(straw, 0.5f), 0.6f));
  for (int i = -4; i <= 4; ++i) {
    float x = r.centre.x + i * r.innerX * 0.2f;
    c.pt.fill(
        [&](Vec q) {
          return std::max(std::fabs(q.x - x) - 1.0f,
                          sdEllipse(q, r.centre, r.innerX * 0.97f, r.innerY * 0.9f));
        },
        {x - 3, r.centre.y - r.innerY, x + 3, r.centre.y + r.innerY}, strand);
  }
}

void lookBasketFront(Ctx& c) {
  Rim r = rimOf(c);
  Rgba straw = c.c1, light = c.second(lighter(straw, 0.2f));
  const float bottom = c.H - c.pt.outlineWidth() * 0.5f;
  const float halfBottom = r.outerX * 0.8f;
  auto body = [&](Vec q) {
    float side = sdPolygon(q, {{r.centre.x - r.outerX, r.centre.y},
                               {r.centre.x + r.outerX, r.centre.y},
                               {r.centre.x + halfBottom, bottom},
                               {r.centre.x - halfBottom, bottom}});
    float lower = std::max(sdEllipse(q, r.centre, r.outerX, r.outerY), r.centre.y - q.y);
    float shape = sdUnion(side, lower);
    return sdSubtract(shape, sdEllipse(q, r.centre, r.innerX, r.innerY));
  };
  c.shape(body, Ctx::shaded(straw, 0.18f));
  // The weave: rows of rounded strands, every other row shifted by half a strand.
  const float rowH = std::max(8.0f, c.H * 0.06f), strandW = std::max(12.0f, c.W * 0.09f);
  Paint strand = Ctx::paint(lighter(straw, 0.12f));
  strand.outline = std::max(1.0f, c.pt.outlineWidth() * 0.5f);
  strand.outlineColour = darker(straw, 0.3f);
  int row = 0;
  for (float y = bottom - rowH * 0.5f; y > r.centre.y + r.outerY * 0.6f; y -= rowH, ++row) {
    for (float x = -strandW * (row % 2) * 0.5f; x < c.W + strandW; x += strandW) {
      float x0 = x + 1.5f, x1 = x + strandW - 1.5f;
      c.pt.fill(
          [&](Vec q) {
            return std::max(body(q) + 2.0f, sdRoundRect(q, x0, y - rowH * 0.5f + 1, x1,
                                                        y + rowH * 0.5f - 1, rowH * 0.4f));
          },
          {x0 - 2, y - rowH, x1 + 2, y + rowH}, strand);
    }
  }
  // The near half of the rim: a thick plaited band.
  auto band = [&](Vec q) {
    float ring = sdSubtract(sdEllipse(q, r.centre, r.outerX, r.outerY),
                            sdEllipse(q, r.centre, r.innerX, r.innerY));
    return std::max(ring, r.centre.y - q.y);
  };
  c.pt.fill(band, {0, r.centre.y - 2, c.W, r.centre.y + r.outerY + 2}, Ctx::shaded(light, 0.12f));
  Paint twist = Ctx::flat(withAlpha(darker(straw, 0.3f), 0.8f));
  for (int i = 1; i < 14; ++i) {
    float a = kPi * i / 14;
    float mx = (r.outerX + r.innerX) * 0.5f, my = (r.outerY + r.innerY) * 0.5f;
    Vec p{r.centre.x - std::cos(a) * mx, r.centre.y + std::sin(a) * my};
    float t = (r.outerX - r.innerX) * 0.35f;
    c.pt.capsule({p.x - t, p.y - t * 0.6f}, {p.x + t, p.y + t * 0.6f}, 1.0f, twist);
  }
}

void lookWovenBasket(Ctx& c) {
  if (c.s.variant == "back")
    lookBasketBack(c);
  else if (c.s.variant == "front")
    lookBasketFront(c);
  else if (c.s.variant.empty())
    lookBasketBack(c), lookBasketFront(c);
  else
    throw std::invalid_argument("wovenbasket takes :back, :front or nothing (the whole basket)");
}

}  // namespace

void addBasketLooks(LookTable& t) {
  addLooks(t, {{"wovenbasket", {lookWovenBasket, LabelStyle::None, true}}});
}

}  // namespace assetgen
