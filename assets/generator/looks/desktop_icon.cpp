// The desktop package's application icon (not part of the game's pack; its own manifest is
// platform/desktop/package/icon.tsv):
//   appicon   a rounded tile: morning sky (colour 1) with a smiling sun, green hills (colour 2) and
//             the red barn of the farm, a white hen in front; readable from 16 to 256 pixels
#include <algorithm>
#include <cmath>

#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

void lookAppIcon(Ctx& c) {
  const Rgba sky = c.c1, grass = c.second(Rgba{0.55f, 0.8f, 0.45f, 1});
  const float corner = c.m * 0.18f;
  const float inset = std::max(1.0f, c.m * 0.02f);
  // Everything is drawn inside the tile's rounded outline: the tile's shape clips each layer.
  auto tile = [&](Vec q) {
    const float x0 = inset + corner, x1 = c.W - inset - corner;
    const float y0 = inset + corner, y1 = c.H - inset - corner;
    const float qx = std::max(x0 - q.x, q.x - x1), qy = std::max(y0 - q.y, q.y - y1);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           corner;
  };
  const Box whole{0, 0, c.W, c.H};
  Paint skyPaint = Ctx::flat(lighter(sky, 0.25f));
  skyPaint.fillBottom = sky;
  c.pt.fill(tile, whole, skyPaint);

  // The sun, high on the left, with short rays.
  const Vec sun = c.P(0.3f, 0.72f);
  const float r = c.m * 0.13f;
  const Paint ray = Ctx::flat(Rgba{0.99f, 0.8f, 0.35f, 1});
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    c.pt.capsule({sun.x + std::cos(a) * r * 1.3f, sun.y + std::sin(a) * r * 1.3f},
                 {sun.x + std::cos(a) * r * 1.7f, sun.y + std::sin(a) * r * 1.7f},
                 std::max(0.6f, r * 0.12f), ray);
  }
  c.pt.circle(sun.x, sun.y, r, Ctx::shaded(Rgba{1.0f, 0.86f, 0.4f, 1}, 0.08f));
  const float eye = std::max(0.6f, r * 0.1f);
  c.pt.circle(sun.x - r * 0.35f, sun.y - r * 0.12f, eye, Ctx::flat(kInk));
  c.pt.circle(sun.x + r * 0.35f, sun.y - r * 0.12f, eye, Ctx::flat(kInk));
  auto smile = [&](Vec q) {
    return std::max(std::fabs(sdCircle(q, sun, r * 0.55f)) - r * 0.06f, sun.y + r * 0.15f - q.y);
  };
  c.pt.fill(smile, {sun.x - r, sun.y, sun.x + r, sun.y + r}, Ctx::flat(kInk));

  // Two hills, the far one paler; both clipped by the tile.
  auto hill = [&](float crest, float amp, float phase) {
    return [&, crest, amp, phase](Vec q) {
      const float u = q.x / c.W;
      const float top = c.Y(crest + amp * std::sin(2 * kPi * (0.8f * u + phase)));
      return std::max(top - q.y, tile(q));
    };
  };
  c.pt.fill(hill(0.42f, 0.05f, 0.1f), whole, Ctx::shaded(lighter(grass, 0.15f), 0.08f));

  // The barn on the far hill: red walls, a dark roof, a white cross on its door.
  const Rgba red{0.88f, 0.36f, 0.33f, 1};
  c.box(0.56f, 0.3f, 0.84f, 0.52f, c.m * 0.015f, Ctx::shaded(red, 0.1f));
  c.poly({{0.53f, 0.51f}, {0.7f, 0.64f}, {0.87f, 0.51f}}, Ctx::paint(Rgba{0.55f, 0.3f, 0.3f, 1}));
  c.box(0.65f, 0.3f, 0.75f, 0.44f, 0, Ctx::paint(lighter(red, 0.25f)));
  const float bar = std::max(0.6f, c.m * 0.008f);
  c.cap(0.655f, 0.305f, 0.745f, 0.435f, bar, Ctx::flat(kWhite));
  c.cap(0.745f, 0.305f, 0.655f, 0.435f, bar, Ctx::flat(kWhite));

  c.pt.fill(hill(0.27f, 0.04f, 0.55f), whole, Ctx::shaded(grass, 0.1f));

  // A white hen in the grass, facing right: tail feathers, round body, folded wing, head with a
  // red comb and a yellow beak.
  const Vec body = c.P(0.34f, 0.22f);
  const float br = c.m * 0.12f;
  const Rgba feather = darker(kWhite, 0.06f);
  c.pt.polygon({{body.x - br * 0.6f, body.y - br * 0.2f},
                {body.x - br * 1.2f, body.y - br * 0.95f},
                {body.x - br * 0.95f, body.y + br * 0.2f}},
               Ctx::paint(feather));
  c.pt.circle(body.x, body.y, br, Ctx::shaded(kWhite, 0.1f));
  const Vec wing = {body.x - br * 0.1f, body.y + br * 0.1f};
  c.shape([&](Vec q) { return sdEllipseTurned(q, wing, br * 0.5f, br * 0.28f, -0.35f); },
          Ctx::paint(darker(kWhite, 0.1f)));
  const Vec head = {body.x + br * 0.75f, body.y - br * 0.85f};
  const float hr = br * 0.5f;
  c.pt.circle(head.x - hr * 0.2f, head.y - hr * 1.0f, hr * 0.38f, Ctx::paint(red));
  c.pt.circle(head.x, head.y, hr, Ctx::shaded(kWhite, 0.08f));
  c.pt.polygon({{head.x + hr * 0.85f, head.y - hr * 0.2f},
                {head.x + hr * 1.6f, head.y + hr * 0.1f},
                {head.x + hr * 0.85f, head.y + hr * 0.4f}},
               Ctx::paint(Rgba{0.98f, 0.75f, 0.3f, 1}));
  c.pt.circle(head.x + hr * 0.3f, head.y - hr * 0.15f, std::max(0.6f, hr * 0.16f), Ctx::flat(kInk));

  // One ink border round the tile over the layers' own edges, so that they meet it cleanly.
  const float border = std::max(1.0f, c.pt.outlineWidth());
  auto ring = [&](Vec q) { return std::max(tile(q), -(tile(q) + border)); };
  c.pt.fill(ring, whole, Ctx::flat(darker(grass, 0.62f)));
}

}  // namespace

void addDesktopIconLooks(LookTable& t) {
  addLooks(t, {{"appicon", {lookAppIcon, LabelStyle::None, true}}});
}

}  // namespace assetgen
