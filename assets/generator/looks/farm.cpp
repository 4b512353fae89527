// The farm of levels 1 and 2 (and of level 14, which returns to it): hens whole or in parts,
// eggs, the farmyard, the farmhouse and the shed.
//
//   hen:left|right        a whole hen facing that way, wing and tail drawn apart (henwing, hentail)
//   henhead:left|right    head with comb, beak and wattle, facing that way; the eye is its own
//   image henbody               the round body of a hen in parts; henchest its paler breast
//   henwing:left|right    a folded wing reaching from its root at the image's far side that way
//   hentail:left|right    three tail feathers fanning out that way from their root
//   egg                   an egg standing on its round end
//   farmyard              sky, hills, a barn and the hens' path along the bank; grass below
//   farmhouse[:DOOR]      a house with a roof, windows and its door at DOOR of the width (0.5)
//   shed                  a small red barn
#include <cmath>
#include <tuple>

#include "assets/generator/look_kit.h"
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

const Rgba kComb{0.93f, 0.36f, 0.36f, 1};
const Rgba kBeak{0.98f, 0.72f, 0.3f, 1};
const Rgba kLegs{0.96f, 0.66f, 0.32f, 1};
const Rgba kRoof{0.85f, 0.42f, 0.38f, 1};
const Rgba kBarnRed{0.86f, 0.45f, 0.4f, 1};

// Faces to the left unless the variant says "right"; a drawing made facing left is mirrored.
bool facesRight(const Ctx& c) {
  return c.s.variant == "right";
}

void eyeAt(Ctx& c, float u, float v, float r) {
  c.circ(u, v, r, Ctx::flat(kInk));
  c.circ(u - 0.3f * r * c.m / c.W, v + 0.3f * r * c.m / c.H, r * 0.35f, Ctx::flat(kWhite));
}

// Comb, beak and wattle around a head circle (pixels), facing left (mirrored by the Ctx).
void headFeatures(Ctx& c, float hu, float hv, float r) {
  const float ru = r / c.W, rv = r / c.H;
  // The comb: three round lobes along the top of the head, behind it.
  for (int i = 0; i < 3; ++i) {
    float a = 1.2f + 0.38f * i;
    c.circ(hu + std::cos(a) * ru * 0.85f - 0.15f * ru, hv + std::sin(a) * rv * 0.95f,
           r * 0.36f / c.m, Ctx::shaded(kComb, 0.1f));
  }
}

void beakAndWattle(Ctx& c, float hu, float hv, float r) {
  const float ru = r / c.W, rv = r / c.H;
  c.ell(hu - ru * 0.82f, hv - rv * 0.45f, ru * 0.2f, rv * 0.3f, Ctx::shaded(kComb, 0.1f));
  c.poly({{hu - ru * 0.8f, hv + rv * 0.12f},
          {hu - ru * 1.45f, hv - rv * 0.08f},
          {hu - ru * 0.8f, hv - rv * 0.32f}},
         Ctx::shaded(kBeak, 0.12f));
}

void foot(Ctx& c, float u, float v0, float v1) {
  const float legR = std::max(1.2f, c.m * 0.022f);
  Paint leg = Ctx::paint(kLegs);
  leg.outlineColour = darker(kLegs, 0.5f);
  c.cap(u, v0, u, v1, legR, leg);
  for (float du : {-0.06f, 0.0f, 0.06f}) c.cap(u, v1, u + du - 0.02f, v1 - 0.03f, legR, leg);
}

// A few feather scallops over a body, in a darker shade of it.
void feathers(Ctx& c, float u0, float u1, float v, int count, float r) {
  Paint line = Ctx::flat(darker(c.c1, 0.14f));
  for (int i = 0; i < count; ++i) {
    float u = u0 + (u1 - u0) * (count == 1 ? 0.5f : i / float(count - 1));
    float row = v + (i % 2) * 0.06f;
    Vec centre = c.P(u, row);
    auto arc = [&](Vec q) {
      float ring = std::fabs(sdCircle(q, centre, r)) - std::max(0.7f, r * 0.14f);
      return std::max(ring, centre.y - q.y);
    };
    c.pt.fill(arc, {centre.x - r - 2, centre.y - 2, centre.x + r + 2, centre.y + r + 2}, line);
  }
}

// A whole hen facing left: round body, head on a short neck, comb, beak, wattle, eye, legs and
// feet. Its wing and tail are drawn apart and sit over the body's lower middle and back.
void lookHen(Ctx& c) {
  c.mirrored = facesRight(c);
  foot(c, 0.44f, 0.2f, 0.06f);
  foot(c, 0.6f, 0.2f, 0.06f);
  const float hr = 0.16f * c.m;
  const float hu = 0.3f, hv = 0.7f;
  headFeatures(c, hu, hv, hr);
  Vec body = c.P(0.56f, 0.42f), head = c.P(hu, hv), rump = c.P(0.76f, 0.52f);
  auto hen = [&](Vec q) {
    float d = sdEllipse(q, body, 0.33f * c.W, 0.26f * c.H);
    d = sdSmoothUnion(d, sdCircle(q, rump, 0.15f * c.m), 0.05f * c.m);
    return sdSmoothUnion(d, sdCircle(q, head, hr), 0.09f * c.m);
  };
  c.shape(hen, Ctx::shaded(lighter(c.c1, 0.05f), 0.12f));
  c.ell(0.4f, 0.45f, 0.12f, 0.12f, Ctx::flat(withAlpha(lighter(c.c1, 0.5f), 0.6f)));
  feathers(c, 0.5f, 0.72f, 0.27f, 3, 0.05f * c.m);
  c.ell(0.26f, 0.77f, 0.05f, 0.03f, shine(0.5f));
  beakAndWattle(c, hu, hv, hr);
  eyeAt(c, hu - 0.02f, hv + 0.03f, 0.034f);
  c.circ(hu + 0.05f, hv - 0.05f, 0.03f, Ctx::flat(withAlpha(kPink, 0.7f)));
}

void lookHenHead(Ctx& c) {
  c.mirrored = facesRight(c);
  const float r = 0.31f * c.m;
  const float hu = 0.56f, hv = 0.5f;
  headFeatures(c, hu, hv, r);
  c.pt.circle(c.X(hu), c.Y(hv), r, Ctx::shaded(lighter(c.c1, 0.05f), 0.1f));
  c.ell(hu - 0.08f, hv + 0.14f, 0.08f, 0.05f, shine(0.45f));
  beakAndWattle(c, hu, hv, r);
  c.circ(hu + 0.04f, hv - 0.16f, 0.06f, Ctx::flat(withAlpha(kPink, 0.7f)));
}

void lookHenBody(Ctx& c) {
  float ow = c.pt.outlineWidth();
  c.ell(0.5f, 0.5f, 0.5f - ow / c.W, 0.5f - ow / c.H, Ctx::shaded(lighter(c.c1, 0.04f), 0.12f));
  feathers(c, 0.3f, 0.7f, 0.22f, 4, 0.06f * c.W);
  c.ell(0.38f, 0.72f, 0.16f, 0.08f, shine(0.4f));
}

void lookHenChest(Ctx& c) {
  float ow = c.pt.outlineWidth();
  c.ell(0.5f, 0.5f, 0.5f - ow / c.W, 0.5f - ow / c.H, Ctx::shaded(lighter(c.c1, 0.12f), 0.08f));
  feathers(c, 0.35f, 0.65f, 0.3f, 3, 0.07f * c.W);
}

// A folded wing from its root at the left, its feather tips at the right (mirrored for "left").
void lookHenWing(Ctx& c) {
  c.mirrored = c.s.variant == "left";
  Rgba w = c.c1;
  Vec root = c.P(0.36f, 0.55f);
  auto wing = [&](Vec q) {
    float d = sdEllipse(q, root, 0.34f * c.W, 0.4f * c.H);
    for (int i = 0; i < 3; ++i) {
      Vec tip = c.P(0.62f + 0.12f * i, 0.5f - 0.08f * i);
      d = sdSmoothUnion(d, sdEllipse(q, tip, 0.2f * c.W, 0.17f * c.H), 0.04f * c.m);
    }
    return d;
  };
  c.shape(wing, Ctx::shaded(w, 0.12f));
  Paint line = Ctx::flat(darker(w, 0.22f));
  c.cap(0.42f, 0.45f, 0.7f, 0.42f, std::max(0.7f, c.m * 0.03f), line);
  c.cap(0.44f, 0.6f, 0.78f, 0.56f, std::max(0.7f, c.m * 0.03f), line);
  c.ell(0.32f, 0.72f, 0.15f, 0.1f, shine(0.35f));
}

// Three tail feathers from their root at the left, fanning up and out to the right.
void lookHenTail(Ctx& c) {
  c.mirrored = c.s.variant == "left";
  Vec root = c.P(0.08f, 0.45f);
  const float angles[] = {-0.9f, -0.45f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    float a = angles[i];
    float len = (0.42f - 0.04f * i) * c.W;
    float dir = c.mirrored ? -1.0f : 1.0f;
    Vec centre{root.x + dir * std::cos(a) * len, root.y + std::sin(a) * len};
    Rgba col = i == 1 ? c.c1 : darker(c.c1, 0.08f);
    c.shape([&](Vec q) { return sdEllipseTurned(q, centre, len, 0.17f * c.H, dir * a); },
            Ctx::shaded(lighter(col, 0.04f), 0.1f));
  }
}

void lookEgg(Ctx& c) {
  float ow = c.pt.outlineWidth();
  Vec centre = c.P(0.5f, 0.44f);
  const float rx = 0.5f * c.W - ow, ry = 0.44f * c.H - ow;
  auto egg = [&](Vec q) {
    // Narrower towards the top: the half-width shrinks with the height.
    float t = std::clamp((centre.y - q.y) / (ry * 1.25f), -1.0f, 1.0f);
    float k = 1.0f - 0.22f * std::max(0.0f, t);
    return sdEllipse({centre.x + (q.x - centre.x) / k, q.y}, centre, rx,
                     q.y < centre.y ? ry * 1.25f : ry);
  };
  c.shape(egg, Ctx::shaded(c.c1, 0.1f));
  c.ell(0.36f, 0.66f, 0.1f, 0.12f, shine(0.6f));
  Noise n(static_cast<uint32_t>(c.s.width * 3 + c.s.height));
  if (c.s.colour2) {
    for (int i = 0; i < 4; ++i)
      c.circ(0.3f + 0.4f * n.next(), 0.2f + 0.5f * n.next(), 0.03f, Ctx::flat(*c.s.colour2));
  }
}

// ---- the farmyard

void barn(Ctx& c, float u0, float u1, float v0, float v1) {
  float mid = (u0 + u1) * 0.5f, wall = v0 + (v1 - v0) * 0.62f;
  c.poly({{u0 - 0.01f, wall}, {mid, v1}, {u1 + 0.01f, wall}}, Ctx::shaded(kRoof, 0.1f));
  c.box(u0, v0, u1, wall, 2, Ctx::shaded(kBarnRed, 0.1f));
  Paint trim = Ctx::paint(kWhite);
  float dw = (u1 - u0) * 0.22f;
  c.box(mid - dw, v0, mid + dw, v0 + (wall - v0) * 0.72f, 2, Ctx::paint(darker(kBarnRed, 0.2f)));
  float t = std::max(1.5f, c.m * 0.006f);
  c.cap(mid - dw, v0 + 0.005f, mid + dw, v0 + (wall - v0) * 0.7f, t, trim);
  c.cap(mid + dw, v0 + 0.005f, mid - dw, v0 + (wall - v0) * 0.7f, t, trim);
  c.circ(mid, wall + (v1 - wall) * 0.35f, 0.025f, Ctx::paint(kGlass));
}

void lookFarmyard(Ctx& c) {
  Paint sky = Ctx::flat(c.c1);
  sky.fillBottom = lighter(c.c1, 0.55f);
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  for (auto [u, v, r] :
       {std::tuple{0.16f, 0.9f, 0.035f}, {0.55f, 0.84f, 0.03f}, {0.86f, 0.92f, 0.028f}}) {
    Paint cloud = Ctx::flat(withAlpha(kWhite, 0.85f));
    Vec a = c.P(u, v);
    float rr = r * c.W;
    c.shape(
        [&](Vec q) {
          return sdSmoothUnion(
              sdSmoothUnion(sdCircle(q, a, rr),
                            sdCircle(q, {a.x + rr * 1.2f, a.y + rr * 0.35f}, rr * 0.75f), 6),
              sdCircle(q, {a.x - rr * 1.1f, a.y + rr * 0.4f}, rr * 0.65f), 6);
        },
        cloud);
  }
  Rgba grass = c.second(Rgba{0.7f, 0.87f, 0.55f, 1});
  regionBelow(
      c, [&](float x) { return c.Y(0.8f) + 0.03f * c.H * wave(x / c.W, 0.3f); },
      Ctx::shaded(lighter(grass, 0.25f), 0.06f));
  barn(c, 0.05f, 0.24f, 0.66f, 0.93f);
  // A tree behind the bank on the right.
  c.box(0.83f, 0.66f, 0.85f, 0.82f, 3, Ctx::shaded(kBark, 0.1f));
  Vec crown = c.P(0.84f, 0.86f);
  float cr = 0.055f * c.W;
  c.shape(
      [&](Vec q) {
        float d = sdCircle(q, crown, cr);
        d = sdSmoothUnion(d, sdCircle(q, {crown.x - cr * 0.8f, crown.y + cr * 0.45f}, cr * 0.75f),
                          6);
        return sdSmoothUnion(d, sdCircle(q, {crown.x + cr * 0.85f, crown.y + cr * 0.4f}, cr * 0.7f),
                             6);
      },
      Ctx::shaded(lighter(kLeaf, 0.05f), 0.12f));
  for (auto [du, dv] : {std::pair{-0.02f, 0.02f}, {0.015f, -0.01f}, {0.025f, 0.03f}})
    c.circ(0.84f + du, 0.86f + dv, 0.008f, Ctx::flat(darker(kLeaf, 0.15f)));
  // The fence along the hens' path.
  Paint wood = Ctx::shaded(Rgba{0.88f, 0.72f, 0.52f, 1}, 0.1f);
  c.box(0.0f, 0.73f, 1.0f, 0.745f, 3, wood);
  for (float u = 0.03f; u < 1.0f; u += 0.075f) c.box(u, 0.68f, u + 0.016f, 0.77f, 3, wood);
  // The bank the hens walk on, and the yard in front of it.
  regionBelow(
      c, [&](float x) { return c.Y(0.69f) + 0.006f * c.H * std::sin(x * 0.02f); },
      Ctx::shaded(Rgba{0.86f, 0.76f, 0.56f, 1}, 0.04f));
  regionBelow(
      c, [&](float x) { return c.Y(0.655f) + 0.006f * c.H * std::sin(x * 0.017f + 1); },
      Ctx::shaded(grass, 0.12f));
  Noise n(23);
  for (int i = 0; i < 40; ++i) {
    float u = n.next(), v = 0.05f + 0.55f * n.next();
    Rgba tuft = darker(grass, 0.15f);
    c.cap(u - 0.004f, v, u - 0.008f, v + 0.018f, 1.6f, Ctx::flat(tuft));
    c.cap(u + 0.004f, v, u + 0.008f, v + 0.02f, 1.6f, Ctx::flat(tuft));
  }
  for (int i = 0; i < 12; ++i) {
    float u = n.next(), v = 0.08f + 0.5f * n.next();
    Rgba petal = i % 2 ? Rgba{1, 0.95f, 0.6f, 1} : Rgba{0.98f, 0.8f, 0.86f, 1};
    for (int k = 0; k < 5; ++k) {
      float a = k * 2 * kPi / 5;
      c.circ(u + std::cos(a) * 0.006f, v + std::sin(a) * 0.008f, 0.006f, Ctx::flat(petal));
    }
    c.circ(u, v, 0.004f, Ctx::flat(Rgba{0.98f, 0.7f, 0.3f, 1}));
  }
}

// A house filling its image: roof, walls, a door in the middle, two windows.
void lookFarmhouse(Ctx& c) {
  Rgba wall = c.c1, roof = c.second(kRoof);
  const float door = c.param(0, 0.5f);
  c.box(0.7f, 0.62f, 0.8f, 0.95f, 2, Ctx::shaded(Rgba{0.75f, 0.55f, 0.45f, 1}, 0.1f));
  c.box(0.1f, 0.02f, 0.9f, 0.6f, 3, Ctx::shaded(wall, 0.1f));
  c.poly({{0.02f, 0.56f}, {0.5f, 0.98f}, {0.98f, 0.56f}}, Ctx::shaded(roof, 0.12f));
  c.box(door - 0.11f, 0.02f, door + 0.11f, 0.44f, c.m * 0.04f,
        Ctx::shaded(Rgba{0.7f, 0.48f, 0.32f, 1}, 0.1f));
  c.circ(door + 0.07f, 0.22f, 0.015f, Ctx::flat(kInk));
  for (float u : {door < 0.5f ? 0.56f : 0.16f, door < 0.5f ? 0.74f : 0.66f}) {
    c.box(u, 0.28f, u + 0.14f, 0.48f, 2, Ctx::paint(kGlass));
    c.cap(u + 0.07f, 0.28f, u + 0.07f, 0.48f, 1.2f, Ctx::flat(darker(kGlass, 0.4f)));
    c.cap(u, 0.38f, u + 0.14f, 0.38f, 1.2f, Ctx::flat(darker(kGlass, 0.4f)));
  }
  c.circ(door < 0.5f ? 0.64f : 0.5f, 0.7f, 0.05f, Ctx::paint(kGlass));
}

void lookShed(Ctx& c) {
  barn(c, 0.08f, 0.92f, 0.02f, 0.98f);
}

}  // namespace

void addFarmLooks(LookTable& t) {
  addLooks(t, {
                  {"hen", {lookHen, LabelStyle::None, true}},
                  {"henhead", {lookHenHead, LabelStyle::None, true}},
                  {"henbody", {lookHenBody, LabelStyle::None, true}},
                  {"henchest", {lookHenChest, LabelStyle::None, true}},
                  {"henwing", {lookHenWing, LabelStyle::None, true}},
                  {"hentail", {lookHenTail, LabelStyle::None, true}},
                  {"egg", {lookEgg, LabelStyle::None, true}},
                  {"farmyard", {lookFarmyard, LabelStyle::None, true}},
                  {"farmhouse", {lookFarmhouse, LabelStyle::None, true}},
                  {"shed", {lookShed, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
